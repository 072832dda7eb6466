#include "engine/rules/marker_passes.h"

#include <cassert>

#include "engine/simd/byte_search.h"
#include "engine/text/dictionary_marks.h"

namespace velmora {
namespace {

constexpr std::string_view kKanaStops[] = {marks::kBracket, marks::kNote, marks::kUsageClose};

int32_t Length(std::string_view s) { return static_cast<int32_t>(s.size()); }

bool CutFirstFieldToComma(std::string_view line, std::string_view marker, Bytes& out) {
  int32_t p = FindPos(line, marker);
  if (p == 0) return false;
  out.assign(line);
  CutToComma(out, p, Length(marker));
  return true;
}

}  // namespace

void CutToComma(Bytes& line, int32_t p, int32_t n) {
  assert(p >= 1 && n >= 0 && static_cast<size_t>(p - 1 + n) <= line.size());
  // Deleting one byte at a time and comparing the two bytes at p again is the same as searching
  // the raw bytes behind the marker for the first "、", wherever it begins; then one erase does it.
  size_t start = static_cast<size_t>(p - 1);
  size_t comma = FindRawPair(line, start + static_cast<size_t>(n), {&marks::kComma, 1});
  line.erase(start,
             comma == std::string_view::npos ? Bytes::npos : comma + marks::kComma.size() - start);
}

bool RemoveReadingsRule(std::string_view line, Bytes& out) {
  int32_t p = FindPos(line, marks::kReadingOpen);
  if (p == 0) return false;
  out.assign(line);
  while (p > 0) {
    // Only a "｝" behind this "｛" can close it: a stray one in front of it is passed over, so every
    // step removes at least a "｛｝" and the line always comes to an end. The search starts right
    // behind the "｛", whose second byte (6F) is no lead byte, so it sees the line's own character
    // boundaries.
    int32_t behind = p + Length(marks::kReadingOpen);
    int32_t q = FindPos(std::string_view(out).substr(static_cast<size_t>(behind - 1)),
                        marks::kReadingClose);
    if (q == 0) break;
    int32_t close = behind - 1 + q;
    CutPart(out, p, close + Length(marks::kReadingClose) - p);
    // Searched again from the start: the bytes that the cut brought together decide afresh where
    // characters begin.
    p = FindPos(out, marks::kReadingOpen);
  }
  return true;
}

bool RemovePronunciationRule(std::string_view line, Bytes& out) {
  // The marker has no closing bracket, so "【発音】" and "【発音記号】" alike lose their "】" to the cut.
  return CutFirstFieldToComma(line, marks::kPronunciation, out);
}

bool RemoveKanaPronunciationRule(std::string_view line, Bytes& out) {
  int32_t p = FindPos(line, marks::kKanaPronunciation);
  if (p == 0) return false;
  // The field is dropped two bytes at a time from the end of the marker, so a stop counts only at
  // an even distance from there: after an odd number of single-byte characters a "【" goes
  // unseen. Once fewer than two bytes are left the dropping stops, and a last single byte stays.
  size_t start = static_cast<size_t>(p - 1);
  size_t end = start + marks::kKanaPronunciation.size();
  size_t stop = FindRawPair(line, end, kKanaStops, 2);
  end = stop != std::string_view::npos ? stop : end + (line.size() - end) / 2 * 2;
  out.assign(line.substr(0, start));
  out.append(line.substr(end));
  return true;
}

bool RemoveSyllabificationRule(std::string_view line, Bytes& out) {
  return CutFirstFieldToComma(line, marks::kSyllabification, out);
}

bool RemoveInflectionsRule(std::string_view line, Bytes& out) {
  int32_t p = FindPos(line, marks::kInflection);
  if (p == 0) return false;
  out.assign(line);
  do {
    CutToComma(out, p, Length(marks::kInflection));
    p = FindPos(out, marks::kInflection);
  } while (p > 0);
  return true;
}

bool RemoveLevelMarksRule(std::string_view line, Bytes& out) {
  int32_t level = FindPos(line, marks::kLevel);
  int32_t exam = 0;
  if (level > 0) {
    out.assign(line);
    CutToComma(out, level, Length(marks::kLevel));
    exam = FindPos(out, marks::kEntranceExam);
  } else {
    exam = FindPos(line, marks::kEntranceExam);
    if (exam == 0) return false;
    out.assign(line);
  }
  if (exam > 0) CutPart(out, exam, Length(marks::kEntranceExam));
  // A mark that closed the translation leaves the "、" that stood in front of it; only one goes.
  if (std::string_view(out).ends_with(marks::kComma)) out.resize(out.size() - marks::kComma.size());
  return true;
}

}  // namespace velmora
