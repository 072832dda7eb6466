#include "engine/text/paths.h"

namespace velmora {
namespace {

// 1-based position of the last byte of path that is one of delimiters and not the second byte
// of a double-byte character; 0 when there is none.
int32_t LastDelimiter(std::string_view path, std::string_view delimiters,
                      const LeadByteSet& leads) {
  for (auto p = static_cast<int32_t>(path.size()); p >= 1; --p) {
    char c = path[p - 1];
    if (c == '\0' || delimiters.find(c) == std::string_view::npos) continue;
    if (ByteKindAt(path, p, leads) == ByteKind::kTrail) {
      --p;  // skip the lead byte too
      continue;
    }
    return p;
  }
  return 0;
}

// Position of the extension's dot, or 0 when the last name has no extension.
int32_t ExtensionStart(std::string_view path, const PathSyntax& syntax) {
  std::string delimiters(syntax.separators);
  delimiters += '.';
  int32_t p = LastDelimiter(path, delimiters, syntax.leads);
  return (p > 0 && path[p - 1] == '.') ? p : 0;
}

}  // namespace

Bytes PathFolder(std::string_view path, const PathSyntax& syntax) {
  return Bytes(path.substr(0, LastDelimiter(path, syntax.separators, syntax.leads)));
}

Bytes PathExt(std::string_view path, const PathSyntax& syntax) {
  int32_t dot = ExtensionStart(path, syntax);
  return dot > 0 ? Bytes(path.substr(dot - 1)) : Bytes();
}

Bytes ChangePathExt(std::string_view path, std::string_view ext, const PathSyntax& syntax) {
  int32_t dot = ExtensionStart(path, syntax);
  Bytes stem(dot > 0 ? path.substr(0, dot - 1) : path);
  return stem + Bytes(ext);
}

Bytes ProposeOutputPath(std::string_view source, const PathSyntax& syntax) {
  return ChangePathExt(source, "", syntax) + "s" + PathExt(source, syntax);
}

Bytes ResolveOutputPath(std::string_view source, std::string_view output,
                        const PathSyntax& syntax) {
  if (LastDelimiter(output, syntax.folder_separators, syntax.leads) > 0) return Bytes(output);
  return PathFolder(source, syntax) + Bytes(output);
}

}  // namespace velmora
