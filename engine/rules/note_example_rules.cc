/*
 * Line rules that cut notes, examples and untranslated entries. Each returns false and leaves out
 * untouched when the line lacks what it removes; otherwise it rebuilds out from the line.
 */
#include "engine/rules/note_example_rules.h"

#include <cassert>
#include <cstdint>

#include "engine/simd/byte_search.h"
#include "engine/text/dictionary_marks.h"

namespace velmora {

bool RemoveNotesRule(std::string_view line, Bytes& out) {
  int32_t p = FindPos(line, marks::kNote);
  if (p == 0) return false;
  out.assign(line);
  do {
    // Deleting one byte at a time until the two bytes at p are "■" is a raw search behind the "◆".
    size_t start = static_cast<size_t>(p - 1);
    // The search starts behind the "◆", so the marker's own bytes never end the note. With no "■",
    // the erase runs to the end of the line.
    size_t end = FindRawPair(out, start + marks::kNote.size(), {&marks::kEntry, 1});
    out.erase(start, end == std::string_view::npos ? Bytes::npos : end - start);
    // Searched again from the start, because the cut joins bytes that decide afresh where
    // characters begin.
    p = FindPos(out, marks::kNote);
  } while (p > 0);
  return true;
}

bool RemoveExamplesRule(std::string_view line, std::string_view separator, Bytes& out) {
  assert(!separator.empty());
  int32_t f = FindPos(line, separator);
  if (f == 0) return false;
  // FindPos is 1-based, so f - 1 bytes precede the separator; a separator at byte 1 leaves an
  // empty line.
  out.assign(line.substr(0, static_cast<size_t>(f - 1)));
  return true;
}

bool LacksTranslation(std::string_view line) {
  return FindPos(line, marks::kHeadwordSeparator) + 2 == static_cast<int32_t>(line.size());
}

bool RemoveUntranslatedRule(std::string_view line, Bytes& out) {
  if (!LacksTranslation(line)) return false;
  out.clear();
  return true;
}

}  // namespace velmora
