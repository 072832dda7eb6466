#include "engine/line_list.h"

#include <cstring>

#include "engine/file_io.h"

namespace velmora {
namespace {

constexpr size_t kChunkSize = size_t{1} << 20;

// Length of the line that starts at p: up to the next CR, LF or 0x00. strcspn stops at the
// terminating 0x00 that ReadWholeFile puts after the content, and it scans many bytes per step.
size_t LineLength(const char* p) { return std::strcspn(p, "\r\n"); }

// Steps over one line end after a line: one CR, then one LF.
const char* SkipLineEnd(const char* p) {
  if (*p == '\r') ++p;
  if (*p == '\n') ++p;
  return p;
}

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
  slots_.push_back(Slot{storage, static_cast<uint32_t>(s.size()), kStale, 0});
}

void LineList::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  file_bytes_.reset();
  chunks_.clear();
  chunk_next_ = nullptr;
  chunk_free_ = 0;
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
  char* begin = content.bytes.get();

  // Counting first lets the slots take exactly the memory they need.
  size_t count = 0;
  for (const char* p = begin; *p != '\0'; p = SkipLineEnd(p + LineLength(p))) ++count;

  std::vector<Slot> slots;
  try {
    slots.reserve(count);
  } catch (const std::bad_alloc&) {
    throw FileError(FileError::Kind::kTooLarge, path, ENOMEM);
  }
  for (char* p = begin; *p != '\0';) {
    size_t length = LineLength(p);
    slots.push_back(Slot{p, static_cast<uint32_t>(length), kStale, 0});
    p = const_cast<char*>(SkipLineEnd(p + length));
  }

  Clear();
  slots_ = std::move(slots);
  file_bytes_ = std::move(content.bytes);
}

void LineList::SaveFile(const std::string& path, FileSystem& fs) const {
  ReplacingFile file(fs, path);
  for (const Slot& slot : slots_) {
    file.Append({slot.data, slot.size});
    file.Append("\r\n");
  }
  file.Commit();
}

}  // namespace velmora
