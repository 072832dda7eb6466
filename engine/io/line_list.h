// LineList: an ordered list of byte-string lines held in one buffer.
//
// LoadFile reads a dictionary with one read and keeps every line as a view into that buffer, so
// loading allocates nothing per line. A line written back no longer than it is overwrites its own
// bytes in place; a longer one, and every added line, gets storage of its own in the list. The
// list never sorts itself: lines stay where they are put until a sort over Slots() rearranges them.
//
//   LineList lines;
//   lines.LoadFile("/dic/main.txt");             // "a\r\nb" -> two lines
//   std::string_view first = lines.Get(0);       // valid until line 0 changes or the list does
//   lines.Put(0, "x");
//   lines.SaveFile("/dic/out.txt");              // "x\r\nb\r\n"
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file_error.h"
#include "engine/io/file_io.h"
#include "engine/io/file_system.h"
#include "engine/io/large_array.h"
#include "engine/text/errors.h"

namespace velmora {

class ReplacingFile;

class LineList {
 public:
  // One line: its bytes, and what the phases keep about them. The entry check leaves the size of
  // the line's key there for the sort, the sort the key's rank, the passes after it the markers
  // the line may hold. Every change to the line marks what was kept as stale. Sixteen bytes: the
  // sort moves slots, and a few million of them must stay small.
  struct Slot {
    char* data;
    uint32_t size;
    uint32_t cached;  // kStale, or what a phase made of the line
  };
  static constexpr uint32_t kStale = 0xFFFFFFFF;
  using SlotVector = std::vector<Slot, LargeArrayAllocator<Slot>>;

  // The largest file LoadFile takes: byte positions are signed 32-bit numbers.
  static constexpr size_t kMaxFileSize = 0x7FFFFFFF;

  LineList() = default;
  LineList(const LineList&) = delete;
  LineList& operator=(const LineList&) = delete;

  int32_t Count() const { return static_cast<int32_t>(slots_.size()); }

  // A view of line i. Throws IndexError when i lies outside 0 .. Count() - 1.
  std::string_view Get(int32_t i) const {
    CheckIndex(i);
    return {slots_[i].data, slots_[i].size};
  }

  // Line i becomes s (s may view any line of this list). Throws IndexError like Get.
  void Put(int32_t i, std::string_view s);

  void Add(std::string_view s);
  void Clear();

  // Replaces the content by the lines of the file: CR LF, CR and LF each end a line, a 0x00 byte
  // ends the content. The list changes only after the whole file was read. Throws FileError.
  void LoadFile(const std::string& path, FileSystem& fs = FileSystem::Host());

  // Where the file LoadFile read last holds a 0x00 that ended its content while bytes other than
  // 0x00 follow it, so that text of the file was left out: the line the 0x00 stands on and its
  // byte in the file, both counted from 1. Nothing for a file that ends in 0x00 bytes alone.
  struct TextAfterNul {
    int64_t line;
    int64_t position;
  };
  const std::optional<TextAfterNul>& TextLeftOut() const { return text_after_nul_; }

  // Writes every line followed by CR LF to path, replacing any file only once all is written and
  // flushed to disk (replacing_file.h). Throws FileError.
  void SaveFile(const std::string& path, FileSystem& fs = FileSystem::Host()) const;
  // Appends every line followed by CR LF to a file that is being written. Throws FileError.
  void AppendTo(ReplacingFile& file) const;

  // Direct access for the engine's own passes and sort: the slots in list order.
  Slot* Slots() { return slots_.data(); }
  const Slot* Slots() const { return slots_.data(); }

 private:
  void CheckIndex(int32_t i) const {
    if (i < 0 || i >= Count()) throw IndexError(i);
  }
  char* Allocate(size_t size);
  std::optional<TextAfterNul> FindTextAfterNul(const FileContent& content, const char* nul) const;

  SlotVector slots_;
  LargeArray<char> file_bytes_;
  std::vector<std::unique_ptr<char[]>> chunks_;  // storage of lines that outgrew their place
  char* chunk_next_ = nullptr;
  size_t chunk_free_ = 0;
  std::optional<TextAfterNul> text_after_nul_;
};

}  // namespace velmora
