// Whole-file reading: ReadWholeFile reads a file with one pass of large reads into one buffer.
// Writing goes through replacing_file.h.
#pragma once

#include <cstddef>
#include <string>

#include "engine/io/file_error.h"
#include "engine/io/file_system.h"
#include "engine/io/large_array.h"

namespace velmora {

struct FileContent {
  LargeArray<char> bytes;  // size + 1 bytes, the last one 0x00
  size_t size = 0;
};

// Reads the whole file. Throws FileError: kOpen when it cannot be opened or read (a folder
// included), kTooLarge when it holds more than max_size bytes or memory runs out,
// kChangedWhileRead when a regular file did not hold, from the first read to the last, the bytes
// it held when it was opened: it shrank, grew or was written meanwhile.
FileContent ReadWholeFile(FileSystem& fs, const std::string& path, size_t max_size);

}  // namespace velmora
