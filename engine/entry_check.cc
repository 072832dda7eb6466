#include "engine/entry_check.h"

#include <string_view>

#include "engine/bytes.h"
#include "engine/texts.h"

namespace velmora {
namespace {

constexpr std::string_view kEntryMark = "\x81\xA1";  // ■
constexpr std::string_view kSeparator = " : ";
constexpr int32_t kCheckProgressInterval = 20000;

// What the check decided for one entry line, from its headword part as read.
struct HeadwordEdits {
  int32_t colon = 0;   // position of the first ':' to protect, 0 for none
  int32_t equals = 0;  // position of the first '=' to protect
  bool rejected = false;
  int32_t tilde = 0;   // position before which a space goes, 0 for none
};

HeadwordEdits ExamineHeadword(std::string_view head) {
  HeadwordEdits edits;
  edits.colon = FindPos(head, ":");
  edits.equals = FindPos(head, "=");
  auto length = static_cast<int32_t>(head.size());
  int32_t u = FindPos(head, "_");
  // Byte 3 opens the headword: an underscore there is never between two characters.
  edits.rejected = u > 3 && u < length && IsAlphaNumericByte(ByteAt(head, u - 1)) &&
                   IsAlphaNumericByte(ByteAt(head, u + 1));
  if (edits.rejected) return edits;
  int32_t t = FindPos(head, "~");
  if (t > 3 && ByteAt(head, t - 1) != ' ') edits.tilde = t;
  return edits;
}

void Reject(Converter& run, int32_t i, std::string_view logged) {
  run.LogLines.Add(logged);
  ++run.ErrorCount;
  run.DicLines.Put(i, "");
}

}  // namespace

bool IsAlphaNumericByte(uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         (b >= 0xA6 && b <= 0xDF);
}

void CheckEntries(Converter& run) {
  Bytes edited;
  for (int32_t i = 0; i < run.LineCount; ++i) {
    if (i % kCheckProgressInterval == 0) run.ShowLineProgress(i);
    std::string_view line = run.DicLines.Get(i);
    int32_t s = FindPos(line, kSeparator);
    // FindPos finds "■" at 1 exactly when the line begins with it: position 1 is never a trail.
    if (line.substr(0, 2) != kEntryMark || s == 0) {
      Reject(run, i, line);
    } else {
      HeadwordEdits edits = ExamineHeadword(line.substr(0, s));
      bool changed = edits.colon > 0 || edits.equals > 0 || edits.tilde > 0;
      if (changed) {
        edited.assign(line);
        if (edits.colon > 0) SetByteAt(edited, edits.colon, kProtectedColon);
        if (edits.equals > 0) SetByteAt(edited, edits.equals, kProtectedEquals);
        if (edits.tilde > 0) InsertPart(edited, " ", edits.tilde);
        line = edited;
      }
      // A rejected entry is logged with its protection bytes in place.
      if (edits.rejected) {
        Reject(run, i, line);
      } else if (changed) {
        run.DicLines.Put(i, edited);
      }
    }
    if (run.ErrorCount == Converter::kMaxErrors) break;
  }
  run.EndPhase();
}

}  // namespace velmora
