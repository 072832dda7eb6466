// Path operations: folder, extension, output name proposal and resolution.
//
// The operations find their delimiter by a scan from the end that skips any byte that is the
// second byte of a double-byte character, so the syntax is a parameter: kDriveLetterPaths is the
// backslash-and-colon form under code page 932, kWindowsPaths the same with '/' taken as a
// separator too, as Windows takes it, and kHostPaths is this system's own: kWindowsPaths in the
// Windows build (whose names are ANSI code page bytes, taken to be code page 932's), else '/' in
// UTF-8, where no byte is a lead byte.
//
//   PathFolder("/dic/main.txt")            -> "/dic/"
//   PathExt("/dic/main.txt")               -> ".txt"
//   ChangePathExt("/dic/main.txt", ".LOG") -> "/dic/main.LOG"
//   ProposeOutputPath("/dic/main.txt")     -> "/dic/mains.txt"
#pragma once

#include <string>
#include <string_view>

#include "engine/text/bytes.h"

namespace velmora {

struct PathSyntax {
  std::string_view folder_separators;  // the bytes that may stand between folder names
  std::string_view separators;         // every byte that ends a folder or drive name
  LeadByteSet leads;
};

inline constexpr PathSyntax kDriveLetterPaths{"\\", "\\:", kCp932LeadBytes};
inline constexpr PathSyntax kWindowsPaths{"\\/", "\\/:", kCp932LeadBytes};
#ifdef _WIN32
inline constexpr PathSyntax kHostPaths = kWindowsPaths;
#else
inline constexpr PathSyntax kHostPaths{"/", "/", LeadByteSet::Empty()};
#endif

// The path up to and including its last separator; empty when it has none.
Bytes PathFolder(std::string_view path, const PathSyntax& syntax = kHostPaths);

// The extension with its dot, from the last '.' that no separator follows; else empty.
Bytes PathExt(std::string_view path, const PathSyntax& syntax = kHostPaths);

// The path with its extension replaced by ext (appended when it has none; "" removes it).
Bytes ChangePathExt(std::string_view path, std::string_view ext,
                    const PathSyntax& syntax = kHostPaths);

// The output name offered for a dictionary: its name with "s" before the extension.
Bytes ProposeOutputPath(std::string_view source, const PathSyntax& syntax = kHostPaths);

// An output text without a folder separator names a file in the source's folder; any other is used as
// it stands, relative ones included.
Bytes ResolveOutputPath(std::string_view source, std::string_view output,
                        const PathSyntax& syntax = kHostPaths);

}  // namespace velmora
