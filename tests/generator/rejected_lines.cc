#include "tests/generator/rejected_lines.h"

#include "tests/generator/markers.h"
#include "tests/generator/vocabulary.h"

namespace velmora::testing {

void ComposeRejectedLine(Random& random, std::string_view headword, std::string& line) {
  namespace m = markers;
  std::string_view translation = random.Pick(KanjiWords()).kanji;
  line.clear();
  switch (random.Below(7)) {
    case 0:  // the entry mark was lost
      line.append(headword).append(m::kSeparator).append(translation);
      break;
    case 1:  // a space slipped in before the entry mark
      line.append(" ")
          .append(m::kEntryMark)
          .append(headword)
          .append(m::kSeparator)
          .append(translation);
      break;
    case 2:  // an example sentence broken off its entry
      line.append(m::kBlockExample).append("Take the ").append(headword).append(" with you. ");
      line.append(random.Pick(JapaneseSentences()));
      break;
    case 3:  // the separator lost its spaces
      line.append(m::kEntryMark).append(headword).append(":").append(translation);
      break;
    case 4:  // no separator at all
      line.append(m::kEntryMark).append(headword).append(" ").append(translation);
      break;
    case 5:  // an identifier rather than a headword
      line.append(m::kEntryMark)
          .append(headword)
          .append("_id")
          .append(m::kSeparator)
          .append(translation);
      break;
    default:  // an empty line
      break;
  }
}

}  // namespace velmora::testing
