#include "engine/run/entry_check.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/simd/byte_search.h"
#include "engine/simd/byte_set_scan.h"
#include "engine/text/bytes.h"
#include "engine/text/dictionary_marks.h"
#include "engine/text/texts.h"
#include "engine/threads/split_work.h"

namespace velmora {
namespace {

constexpr int32_t kCheckProgressInterval = 20000;

// What the check does to one line: reject it, and what it changes in its headword part. Only the
// lines that need any of it get a verdict; the others stay as they are.
struct Verdict {
  int32_t index = 0;
  bool rejected = false;
  int32_t colon = 0;   // position of the first ':' of the headword part to protect, 0 for none
  int32_t equals = 0;  // position of the first '=' to protect
  int32_t tilde = 0;   // position before which a space goes, 0 for none
};

// The bytes that the check acts on in a headword part.
constexpr std::array<char, 4> kCheckedBytes = {':', '=', '_', '~'};

// Examines line i as read; appends its verdict to `verdicts` when it needs one, and counts in
// first_bytes the folded byte behind the entry mark that its key begins with once the verdict is
// carried out (0 for a line that ends up empty). Returns the size of the line's key
// (headword_sort.h) as read.
uint32_t Examine(std::string_view line, int32_t i, std::vector<Verdict>& verdicts,
                 std::array<int32_t, 256>& first_bytes) {
  Verdict verdict;
  verdict.index = i;
  int32_t s = FindPos(line, marks::kHeadwordSeparator);
  // FindPos finds "■" at 1 exactly when the line begins with it: position 1 is never a trail.
  if (line.substr(0, marks::kEntry.size()) != marks::kEntry || s == 0) {
    verdict.rejected = true;
    verdicts.push_back(verdict);
    ++first_bytes[0];
    return static_cast<uint32_t>(s);
  }
  // An entry's key holds "■", its headword and a space: at least three bytes.
  constexpr int32_t kFirstByte = static_cast<int32_t>(marks::kEntry.size()) + 1;
  std::string_view head = line.substr(0, s);
  // Most headwords hold none of the four characters the check looks for: one look tells.
  if (!HoldsAnyOf(line, head.size(), kCheckedBytes)) {
    ++first_bytes[FoldByte(ByteAt(head, kFirstByte))];
    return static_cast<uint32_t>(s);
  }
  verdict.colon = FindPos(head, ":");
  verdict.equals = FindPos(head, "=");
  int32_t u = FindPos(head, "_");
  // Byte 3 opens the headword: an underscore there is never between two characters.
  verdict.rejected = u > 3 && u < static_cast<int32_t>(head.size()) &&
                     IsAlphaNumericByte(ByteAt(head, u - 1)) &&
                     IsAlphaNumericByte(ByteAt(head, u + 1));
  if (!verdict.rejected) {
    int32_t t = FindPos(head, "~");
    if (t > 3 && ByteAt(head, t - 1) != ' ') verdict.tilde = t;
  }
  if (verdict.rejected || verdict.colon > 0 || verdict.equals > 0 || verdict.tilde > 0) {
    verdicts.push_back(verdict);
  }
  // A space goes in behind the headword's first byte at the earliest.
  uint8_t first = verdict.colon == kFirstByte    ? kProtectedColon
                  : verdict.equals == kFirstByte ? kProtectedEquals
                                                 : ByteAt(head, kFirstByte);
  ++first_bytes[verdict.rejected ? 0 : FoldByte(first)];
  return static_cast<uint32_t>(s);
}

// Carries out a verdict on its line. A line that fails the layout is logged as read; an entry
// rejected for its underscore is logged with its protection bytes in place.
void Apply(LineList& DicLines, LineList& LogLines, int32_t& ErrorCount, const Verdict& verdict,
           Bytes& edited) {
  edited.assign(DicLines.Get(verdict.index));
  if (verdict.colon > 0) SetByteAt(edited, verdict.colon, kProtectedColon);
  if (verdict.equals > 0) SetByteAt(edited, verdict.equals, kProtectedEquals);
  if (verdict.tilde > 0) InsertPart(edited, " ", verdict.tilde);
  if (verdict.rejected) {
    LogLines.Add(edited);
    ++ErrorCount;
    DicLines.Put(verdict.index, "");
  } else {
    DicLines.Put(verdict.index, edited);
  }
}

// The lines are examined in blocks of kCheckProgressInterval, by the calling thread and, for a
// large dictionary, a helper thread; examining only reads. The calling thread then carries out
// the verdicts block by block in line order, showing each block's progress as it does, so the
// log, the stop at the 100th rejection and the lines after it come out as from one sweep.
class BlockChecker {
 public:
  BlockChecker(LineList& DicLines, LineList& LogLines, int32_t& ErrorCount, RunProgress& progress)
      : dic_lines_(DicLines),
        log_lines_(LogLines),
        error_count_(ErrorCount),
        progress_(progress),
        line_count_(DicLines.Count()),
        blocks_((line_count_ + kCheckProgressInterval - 1) / kCheckProgressInterval),
        verdicts_(blocks_),
        examined_(blocks_, false) {
    first_bytes_.block_lines = kCheckProgressInterval;
    first_bytes_.blocks.assign(static_cast<size_t>(blocks_), {});
  }

  // What Examine counted: of use once every block is carried out.
  FirstByteCounts& first_bytes() { return first_bytes_; }

  void Run() {
    // Without a second thread this thread examines every block.
    WithHelperThread(
        blocks_ >= kParallelMinBlocks,
        [this] {
          try {
            ExamineBlocks(false);
          } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            helper_failure_ = std::current_exception();
            examined_changed_.notify_all();
          }
        },
        [this](bool) { ExamineBlocks(true); }, [this] { Stop(); });
  }

 private:
  static constexpr int32_t kParallelMinBlocks = 4;

  // Takes the next block to examine, then carries out what is ready; the calling thread goes on
  // until every block is carried out or the check stopped.
  void ExamineBlocks(bool calling_thread) {
    Bytes edited;
    for (;;) {
      int32_t block = next_block_.fetch_add(1);
      if (block < blocks_ && !stopped_) {
        int32_t end = std::min(line_count_, (block + 1) * kCheckProgressInterval);
        LineList::Slot* slots = dic_lines_.Slots();
        for (int32_t i = block * kCheckProgressInterval; i < end; ++i) {
          // A line that the verdicts change is marked stale again when they are carried out.
          slots[i].cached =
              Examine(dic_lines_.Get(i), i, verdicts_[block], first_bytes_.blocks[block]);
        }
        std::lock_guard<std::mutex> lock(mutex_);
        examined_[block] = true;
        examined_changed_.notify_all();
      } else if (!calling_thread) {
        return;
      }
      if (calling_thread && CarryOutReadyBlocks(block >= blocks_, edited)) return;
    }
  }

  // Carries out the examined blocks that are next in line; with `wait`, waits for them. Returns
  // true when the check is over.
  bool CarryOutReadyBlocks(bool wait, Bytes& edited) {
    while (applied_ < blocks_) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!examined_[applied_]) {
          if (!wait) return false;
          examined_changed_.wait(lock, [this] { return examined_[applied_] || helper_failure_; });
        }
        if (helper_failure_) std::rethrow_exception(helper_failure_);
      }
      progress_.ShowLineProgress(applied_ * kCheckProgressInterval);
      for (const Verdict& verdict : verdicts_[applied_]) {
        Apply(dic_lines_, log_lines_, error_count_, verdict, edited);
        if (error_count_ == kMaxErrors) return true;
      }
      std::vector<Verdict>().swap(verdicts_[applied_]);
      ++applied_;
    }
    return true;
  }

  void Stop() {
    stopped_ = true;
    next_block_ = blocks_;
  }

  LineList& dic_lines_;   // DicLines
  LineList& log_lines_;   // LogLines
  int32_t& error_count_;  // ErrorCount
  RunProgress& progress_;
  const int32_t line_count_;
  const int32_t blocks_;
  std::vector<std::vector<Verdict>> verdicts_;
  FirstByteCounts first_bytes_;
  std::vector<bool> examined_;         // guarded by mutex_
  std::exception_ptr helper_failure_;  // guarded by mutex_
  std::mutex mutex_;
  std::condition_variable examined_changed_;
  std::atomic<int32_t> next_block_{0};
  std::atomic<bool> stopped_{false};
  int32_t applied_ = 0;  // blocks carried out, on the calling thread
};

}  // namespace

bool RestoreProtectedRule(std::string_view line, Bytes& out) {
  int32_t p = FindPos(line, std::string_view(&kProtectedColon, 1));
  int32_t q = FindPos(line, std::string_view(&kProtectedEquals, 1));
  if (p == 0 && q == 0) return false;
  out.assign(line);
  if (p > 0) SetByteAt(out, p, ':');
  if (q > 0) SetByteAt(out, q, '=');
  return true;
}

bool IsAlphaNumericByte(uint8_t b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
         (b >= 0xA6 && b <= 0xDF);
}

FirstByteCounts CheckEntries(LineList& DicLines, LineList& LogLines, int32_t& ErrorCount,
                             RunProgress& progress) {
  BlockChecker checker(DicLines, LogLines, ErrorCount, progress);
  checker.Run();
  progress.EndPhase();
  return std::move(checker.first_bytes());
}

}  // namespace velmora
