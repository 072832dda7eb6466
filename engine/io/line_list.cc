#include "engine/io/line_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/io/file_io.h"
#include "engine/io/replacing_file.h"
#include "engine/simd/line_ends.h"
#include "engine/threads/split_work.h"

namespace velmora {
namespace {

constexpr size_t kChunkSize = size_t{1} << 20;

// Steps over one line end after a line: one CR, then one LF.
const char* SkipLineEnd(const char* p) {
  if (*p == '\r') ++p;
  if (*p == '\n') ++p;
  return p;
}

// The content of a file cut into lines: a line runs to the next CR, LF or 0x00, and one CR and
// then one LF after it end it; a 0x00 ends the content. A large content is cut in two pieces at a
// line start near its middle (the start that follows the first line end there, which is where a
// single scan from the front starts a line too), and each piece is scanned on its own thread.
class LineSplitter {
 public:
  LineSplitter(char* content, size_t size) : limit_(content + size + 1) {
    bounds_[0] = content;
    bounds_[2] = content + size;
    bounds_[1] =
        size >= kSplitMinBytes ? SkipLineEnd(FindLineEnd(content + size / 2, limit_)) : bounds_[2];
  }

  // The first piece's lines go straight into the slots, which are reserved for about as many
  // lines as the content's first bytes promise, so no pass counts the lines first. The second
  // piece's are kept as places in the content meanwhile, in half a slot's room each, and become
  // slots behind the first's.
  LineList::SlotVector Slots() {
    LineList::SlotVector slots;
    SpanVector second_piece;
    const char* content_ended[2] = {nullptr, nullptr};
    ForEachPiece([&](int piece) {
      if (piece == 0) {
        ReserveAbout(slots, EstimatedLines(bounds_[0], bounds_[2]));
        content_ended[0] = Scan(0, [&slots](char* line, size_t length) {
          slots.push_back(LineList::Slot{line, static_cast<uint32_t>(length), LineList::kStale});
        });
      } else {
        ReserveAbout(second_piece, EstimatedLines(bounds_[1], bounds_[2]));
        content_ended[1] = Scan(1, [&second_piece, this](char* line, size_t length) {
          const auto offset = static_cast<uint32_t>(line - bounds_[0]);
          second_piece.push_back(LineSpan{offset, static_cast<uint32_t>(length)});
        });
      }
    });
    // A 0x00 in the first piece ends the content there: the second piece's lines do not count.
    if (content_ended[0] == nullptr) Append(second_piece, slots);
    nul_ = content_ended[0] != nullptr ? content_ended[0] : content_ended[1];
    return slots;
  }

  // The 0x00 that ended the content, once Slots() is done; null when the content ran to its end.
  const char* nul() const { return nul_; }

 private:
  static constexpr size_t kSplitMinBytes = size_t{1} << 20;

  // A line of the second piece: where it starts in the content, and its size. The content is
  // at most LineList::kMaxFileSize bytes.
  struct LineSpan {
    uint32_t offset;
    uint32_t size;
  };
  using SpanVector = std::vector<LineSpan, LargeArrayAllocator<LineSpan>>;

  template <class Vector>
  static void ReserveAbout(Vector& lines, size_t estimate) {
    try {
      lines.reserve(estimate);
    } catch (const std::bad_alloc&) {
      // A promise too large to keep (the first bytes were no sample of the rest): the list grows
      // as the lines come.
    }
  }

  // Makes slots of the lines of from behind those of to, half of them on a helper thread.
  void Append(const SpanVector& from, LineList::SlotVector& to) const {
    if (from.empty()) return;
    size_t kept = to.size();
    to.resize(kept + from.size());  // left unwritten: the loop below touches it first
    LineList::Slot* end = to.data() + kept;
    char* content = const_cast<char*>(bounds_[0]);
    SplitWork(static_cast<int32_t>(from.size()), [&](int32_t begin, int32_t stop, int) {
      for (int32_t k = begin; k < stop; ++k) {
        end[k] = LineList::Slot{content + from[k].offset, from[k].size, LineList::kStale};
      }
    });
  }

  template <class Piece>
  void ForEachPiece(Piece&& piece) {
    SplitWork(
        2,
        [&](int32_t begin, int32_t end, int) {
          for (int32_t k = begin; k < end; ++k) piece(k);
        },
        bounds_[1] < bounds_[2] ? 2 : 3);
  }

  // About how many lines begin between from and to, judged by the line ends in the first 64 KB:
  // a little more, so that a content of even lines needs no second allocation.
  static size_t EstimatedLines(const char* from, const char* to) {
    constexpr size_t kSample = size_t{1} << 16;
    size_t size = static_cast<size_t>(to - from);
    size_t sample = std::min(size, kSample);
    if (sample == 0) return 0;
    // A CR LF ends one line: its CR is not counted. The content is read one byte past the sample at
    // most, which its end's 0x00 allows.
    size_t ends = 1;
    for (size_t k = 0; k < sample; ++k)
      ends += from[k] == '\n' || (from[k] == '\r' && from[k + 1] != '\n');
    size_t estimate = ends * size / sample;  // below 2^17 * 2^31
    return estimate + estimate / 8 + 16;
  }

  // Where the scan of a piece stands: the start of its current line, and what a CR, LF or 0x00
  // found at `end` does. Every one of them either ends the current line or belongs to the end
  // just stepped over.
  template <class Found>
  struct PieceScan {
    const char* line;
    const char* stop;         // the piece's end
    const char* content_end;  // the content's end
    Found& found;

    // Returns false when the scan is over: the piece is done or the content ended.
    bool LineEndAt(const char* end) {
      if (end < line) return true;
      if (line >= stop) return false;
      if (*line == '\0') return false;
      found(const_cast<char*>(line), static_cast<size_t>(end - line));
      if (*end == '\0') {
        line = end;
        return false;
      }
      line = SkipLineEnd(end);
      return true;
    }
    // Once the scan is over: the 0x00 that ended the content inside the piece, or null.
    const char* ContentEnd() const {
      return line < stop && *line == '\0' && line < content_end ? line : nullptr;
    }
  };

  // Calls found(line, length) for the lines that start in the piece; returns the 0x00 that ended
  // the content inside it, or null. The bytes are read once (line_ends.h).
  template <class Found>
  const char* Scan(int piece, Found&& found) const {
    PieceScan<Found> scan{bounds_[piece], bounds_[piece + 1], bounds_[2], found};
    if (!ForEachLineEnd(scan.line, limit_,
                        [&scan](const char* end) { return scan.LineEndAt(end); })) {
      return scan.ContentEnd();
    }
    return nullptr;
  }

  const char* limit_;
  const char* bounds_[3];
  const char* nul_ = nullptr;
};

}  // namespace

void LineList::Put(int32_t i, std::string_view s) {
  CheckIndex(i);
  Slot& slot = slots_[i];
  if (s.size() <= slot.size) {
    if (!s.empty()) std::memmove(slot.data, s.data(), s.size());
  } else {
    char* storage = Allocate(s.size());
    std::memcpy(storage, s.data(), s.size());
    slot.data = storage;
  }
  slot.size = static_cast<uint32_t>(s.size());
  slot.cached = kStale;
}

void LineList::Add(std::string_view s) {
  char* storage = Allocate(s.size());
  if (!s.empty()) std::memcpy(storage, s.data(), s.size());
  slots_.push_back(Slot{storage, static_cast<uint32_t>(s.size()), kStale});
}

void LineList::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  file_bytes_ = LargeArray<char>();
  chunks_.clear();
  chunk_next_ = nullptr;
  chunk_free_ = 0;
  text_after_nul_.reset();
}

char* LineList::Allocate(size_t size) {
  // A large line gets a chunk to itself; small ones share the current chunk.
  if (size > kChunkSize / 4) return chunks_.emplace_back(new char[size]).get();
  if (chunk_free_ < size) {
    chunk_next_ = chunks_.emplace_back(new char[kChunkSize]).get();
    chunk_free_ = kChunkSize;
  }
  char* storage = chunk_next_;
  chunk_next_ += size;
  chunk_free_ -= size;
  return storage;
}

void LineList::LoadFile(const std::string& path, FileSystem& fs) {
  FileContent content = ReadWholeFile(fs, path, kMaxFileSize);
  SlotVector slots;
  const char* nul = nullptr;
  try {
    LineSplitter splitter(content.bytes.data(), content.size);
    slots = splitter.Slots();
    nul = splitter.nul();
  } catch (const std::bad_alloc&) {
    throw FileError(FileError::Kind::kTooLarge, path, ENOMEM);
  }
  Clear();
  slots_ = std::move(slots);
  text_after_nul_ = FindTextAfterNul(content, nul);
  file_bytes_ = std::move(content.bytes);
}

// Only a file that holds a 0x00 is looked at again, from that byte on.
std::optional<LineList::TextAfterNul> LineList::FindTextAfterNul(const FileContent& content,
                                                                 const char* nul) const {
  if (nul == nullptr) return std::nullopt;
  const char* start = content.bytes.data();
  const char* end = start + content.size;
  if (std::all_of(nul, end, [](char c) { return c == '\0'; })) return std::nullopt;
  // A 0x00 inside a line ends that line, the last loaded; at a line's start it is on the next.
  bool line_start = nul == start || nul[-1] == '\r' || nul[-1] == '\n';
  return TextAfterNul{Count() + (line_start ? 1 : 0), nul - start + 1};
}

void LineList::SaveFile(const std::string& path, FileSystem& fs) const {
  ReplacingFile file(fs, path, 0666);
  AppendTo(file);
  file.Finish();
  CommitReplacements(fs, {&file});
}

void LineList::AppendTo(ReplacingFile& file) const {
  for (const Slot& slot : slots_) {
    file.Append({slot.data, slot.size});
    file.Append("\r\n");
  }
}

}  // namespace velmora
