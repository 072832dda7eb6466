/*
 * Tests the converter's whole run through ConversionRun, which records every call the converter
 * makes on its host and gives access to the run's folder, output and log. The tests check three
 * things: that each fixed text is its CP932 bytes, the exact order of host calls across the
 * phases, and the output, log and message of normal runs and of runs that stop at the 100th
 * rejection. Further tests cover megabyte-sized lines, elapsed seconds taken from wrapping tick
 * counts, progress cadence, output name resolution, refused log names, and injected file system
 * faults. Failure cases expect the host back to idle, any existing output left as "old", and no
 * leftover files in the folder.
 */
#include "engine/run/converter.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "engine/text/texts.h"
#include "tests/support/conversion_run.h"
#include "tests/support/faulty_file_system.h"

namespace velmora {
namespace {

using testing::ConversionRun;
using testing::Cp932;
using testing::FileExists;
using testing::JoinCrLf;
using testing::Lines;
using testing::ReadFile;
using testing::WriteFile;

// The CP932 entry mark every dictionary entry must begin with; kDone and kStopped open the
// finishing message of a completed and of a stopped run.
const std::string kMark = Cp932("■");
const std::string kDone = Cp932("辞書のソートが完了しました");
const std::string kStopped = Cp932("エラー多数により中断しました");

// Builds the item-count summary line; Items(2) gives the CP932 bytes of 項目数 and a space, followed
// by "2".
std::string Items(int n) { return Cp932("項目数 ") + std::to_string(n); }
// Builds the elapsed-time summary line, which is the last line of both the log and the message.
std::string Seconds(unsigned n) { return Cp932("処理時間 ") + std::to_string(n) + Cp932("秒"); }

// Lists the file names directly in a folder, sorted so that comparisons do not depend on directory
// iteration order; tests use it to prove that no temporary or partial file is left behind.
Lines Files(const std::string& folder) {
  Lines names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Each fixed text must equal, byte for byte, the CP932 encoding of its UTF-8 spelling; the UTF-8
// text is printed on a mismatch to name the failing constant.
TEST(TextsTest, EveryFixedTextIsItsCodePage932Encoding) {
  const struct {
    std::string_view bytes;
    const char* utf8;
  } cases[] = {
      {texts::kPhaseLoading, "読み込み中..."},
      {texts::kPhaseChecking, "データチェック中..."},
      {texts::kPhaseSorting, "ソート中..."},
      {texts::kPhaseRestoring, "ソート後処理中..."},
      {texts::kPhaseReadings, "漢字の読みを削除中..."},
      {texts::kPhasePronunciation, "【発音】を削除中..."},
      {texts::kPhaseKanaPronunciation, "【＠】を削除中..."},
      {texts::kPhaseSyllabification, "【分節】を削除中..."},
      {texts::kPhaseInflections, "【変化】を削除中..."},
      {texts::kPhaseLevelMarks, "【レベル】、【大学入試】を削除中..."},
      {texts::kPhaseNotes, "補足説明を削除中..."},
      {texts::kPhaseExamples, "用例を削除中..."},
      {texts::kPhaseEmptyEntries, "訳語が無い項目を削除中..."},
      {texts::kPhaseWriting, "出力ファイルを保存中..."},
      {texts::kStatusDone, "完了しました"},
      {texts::kStatusStopped, "エラー多数により中断しました"},
      {texts::kMessageDone, "辞書のソートが完了しました"},
      {texts::kMessageCheckFile, "指定ファイルが間違っていないか確認してください"},
      {texts::kSummaryErrors, "個のエラーになりそうなデータを削除しました"},
      {texts::kSummaryEmpty, "個の訳語が無くなったデータを削除しました"},
      {texts::kSummaryItems, "項目数 "},
      {texts::kSummaryTime, "処理時間 "},
      {texts::kSummarySeconds, "秒"},
      {texts::kCaptionDone, "ソート完了"},
      {texts::kCaptionStopped, "ソート中断"},
      {texts::kErrorOpen, "ファイル %s は開けません"},
      {texts::kErrorCreate, "ファイル %s を作成できません"},
      {texts::kErrorWrite, "ストリームへの書き込みエラー"},
      {texts::kErrorLogExtension,
       "出力ファイル %s の拡張子 .LOG はログファイルと同じ名前になるため使えません"},
      {texts::kErrorLogIsSource,
       "ログファイル %s が辞書ファイルを上書きしてしまうため出力ファイル名を変えてください"},
      {texts::kErrorTooLarge, "ファイル %s は大きすぎて読み込めません"},
      {texts::kErrorTextAfterNul,
       "ファイル %s の %L 行目 (先頭から %O バイト目) に 0x00 "
       "があり、それより後ろを読み込めないため"
       "変換できません"},
      {texts::kErrorChangedWhileRead, "ファイル %s は読み込み中に変更されたため変換できません"},
      {texts::kErrorUntrustedLink,
       "リンク %s は誰でも書き込める共有フォルダーにある他のユーザーのリンクのため、たどりません"},
      {texts::kErrorNoWayBack,
       "ファイル %s の元の内容を残したまま置き換えることができないため、変更しません"},
      {texts::kErrorFolder, "フォルダー %s に一時ファイルを作成できません"},
      {texts::kMessageNoLog, "出力先がパイプかデバイスのため、ログファイルは書き込んでいません"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.bytes, Cp932(c.utf8)) << c.utf8;
}

TEST(ConverterTest, StepsOfARunInOrder) {
  ConversionRun run;
  // Two entries in reverse key order are enough to pass through every phase the default request
  // runs, and no line ever reaches the first line-progress step past 0.
  run.Execute({kMark + "b : 2", kMark + "a : 1"});

  Lines expected;
  auto add = [&](std::initializer_list<std::string> calls) {
    expected.insert(expected.end(), calls);
  };
  // Each phase opens with its status text, a bar reset to 0, and a round of event handling.
  auto phase = [&](const char* utf8) { add({"status " + Cp932(utf8), "progress 0", "events"}); };
  auto line_progress = [&](int percent) { add({"progress " + std::to_string(percent), "events"}); };
  // A phase that ends fills the bar and pauses for 100. The empty-entries phase is followed
  // straight by the writing phase without this step.
  auto end_phase = [&] { add({"progress 100", "events", "pause 100"}); };
  add({"cursor busy", "panel off"});
  phase("読み込み中...");
  phase("データチェック中...");
  line_progress(0);
  end_phase();
  phase("ソート中...");
  phase("ソート後処理中...");
  line_progress(0);
  end_phase();
  phase("訳語が無い項目を削除中...");
  line_progress(0);
  phase("出力ファイルを保存中...");
  line_progress(0);
  end_phase();
  // After the last phase, the status is cleared and the bar reset before the cursor returns; the
  // message text and its caption are recorded joined by "|".
  add({"status ", "progress 0", "events", "cursor default", "status " + Cp932("完了しました"),
       "message " + kDone + "\n" + Items(2) + "\n" + Seconds(0) + "\n|" + Cp932("ソート完了"),
       "panel on"});
  EXPECT_EQ(run.host.calls, expected);
  EXPECT_FALSE(run.converter.Busy);
  EXPECT_TRUE(run.converter.Finished);
}

TEST(ConverterTest, NormalOutcomeOutputLogAndMessage) {
  // The one-line case uses a CP932 translation to show that non-ASCII bytes after the separator
  // pass through unchanged.
  const std::string apple = kMark + "apple : " + Cp932("りんご");
  const struct {
    const char* name;
    Lines dictionary;
    std::string output;
    Lines rejected;
    Lines summary;  // the log lines after the rejected ones and the empty line
  } cases[] = {
      {"no rejections",
       {kMark + "b : 2", kMark + "a : 1"},
       JoinCrLf({kMark + "a : 1", kMark + "b : 2"}),
       {},
       {Items(2), Seconds(0)}},
      {"rejections and emptied entries",
       {"bad", kMark + "c : y", kMark + "b : ", "", kMark + "a : x"},
       JoinCrLf({kMark + "a : x", kMark + "c : y"}),
       {"bad", ""},
       {"2" + Cp932("個のエラーになりそうなデータを削除しました"),
        "1" + Cp932("個の訳語が無くなったデータを削除しました"), Items(2), Seconds(0)}},
      {"every line rejected",
       {"a", "b", "c", "d", "e"},
       "",
       {"a", "b", "c", "d", "e"},
       {"5" + Cp932("個のエラーになりそうなデータを削除しました"), Items(0), Seconds(0)}},
      {"empty dictionary", {}, "", {}, {Items(0), Seconds(0)}},
      {"one line", {apple}, JoinCrLf({apple}), {}, {Items(1), Seconds(0)}},
  };
  for (const auto& c : cases) {
    ConversionRun run;
    run.Execute(c.dictionary);
    // The expected log is the rejected lines, then an empty line only when there are any, then the
    // summary lines; the message is kDone followed by the same summary, one line each.
    Lines log = c.rejected;
    if (!c.rejected.empty()) log.push_back("");
    log.insert(log.end(), c.summary.begin(), c.summary.end());
    std::string message = kDone + "\n";
    for (const std::string& line : c.summary) message += line + "\n";

    EXPECT_EQ(run.Output(), c.output) << c.name;
    EXPECT_EQ(run.Log(), JoinCrLf(log)) << c.name;
    EXPECT_EQ(run.converter.MessageText, message) << c.name;
    EXPECT_EQ(run.converter.Caption, Cp932("ソート完了")) << c.name;
    EXPECT_EQ(run.host.CallsStartingWith("status ").back(), "status " + Cp932("完了しました"))
        << c.name;
    // Every finished run leaves the bar reset to 0.
    EXPECT_EQ(run.host.CallsStartingWith("progress ").back(), "progress 0") << c.name;
  }
}

// The output is gathered about a megabyte at a time: lines that fill a gathering buffer to its
// last byte, and a line too long to be gathered, come out whole and in order.
TEST(ConverterTest, LinesAroundAMegabyteComeOutWholeAndInOrder) {
  const size_t megabyte = size_t{1} << 20;
  auto entry = [](char key, size_t size) {
    std::string line = kMark + key + " : ";
    line.resize(size, 'x');
    return line;
  };
  // In key order: a and its CR LF fill all but a byte of a megabyte, b fills the buffer exactly,
  // c goes out as it stands, e passes the megabyte behind the short d.
  const Lines sorted = {entry('a', megabyte - 3), entry('b', megabyte - 1),
                        entry('c', megabyte + 1), entry('d', 9),
                        entry('e', megabyte - 1), entry('f', 12)};
  ConversionRun run;
  // The input is shuffled so that the sort must reorder the long lines. EXPECT_TRUE with == is
  // used so a failure does not print megabyte-sized strings.
  run.Execute({sorted[4], sorted[2], sorted[0], sorted[5], sorted[3], sorted[1]});
  EXPECT_TRUE(run.Output() == JoinCrLf(sorted));
}

TEST(ConverterTest, HundredthRejectionStopsWithoutTouchingTheOutput) {
  // 100 non-entries come before one valid entry, so the stop at the 100th rejection happens before
  // the valid line is ever reached.
  Lines dictionary(100, "bad");
  dictionary.push_back(kMark + "a : x");
  for (bool output_exists : {false, true}) {
    ConversionRun run;
    // The run is made both with and without an earlier output, to show that a stopped run neither
    // creates the output nor overwrites it.
    if (output_exists) WriteFile(run.dir.File("dics.txt"), "old");
    run.Execute(dictionary);

    // The log of a stopped run is its 100 rejected lines, an empty line and the stop text, with no
    // summary lines.
    Lines log(100, "bad");
    log.push_back("");
    log.push_back(kStopped);
    EXPECT_EQ(run.Log(), JoinCrLf(log));
    EXPECT_EQ(run.converter.MessageText,
              kStopped + "\n" + Cp932("指定ファイルが間違っていないか確認してください"));
    EXPECT_EQ(run.converter.Caption, Cp932("ソート中断"));
    EXPECT_EQ(run.host.CallsStartingWith("status ").back(), "status " + kStopped);
    EXPECT_EQ(run.host.calls.back(), "panel on");
    EXPECT_TRUE(run.converter.Finished);
    if (output_exists) {
      EXPECT_EQ(ReadFile(run.dir.File("dics.txt")), "old");
    } else {
      EXPECT_FALSE(FileExists(run.dir.File("dics.txt")));
    }
    // Only the dictionary, the log and any earlier output may remain, so a stopped run leaves no
    // temporary file.
    Lines files = {"dic.txt", "dics.LOG"};
    if (output_exists) files.push_back("dics.txt");
    EXPECT_EQ(Files(run.dir.path()), files);
  }
}

TEST(ConverterTest, ElapsedSecondsAreAnUnsignedTickDifference) {
  const struct {
    uint32_t start, step;
    unsigned seconds;
  } cases[] = {
      {1000, 0, 0},
      {1000, 999, 0},
      {1000, 1000, 1},
      {0xFFFFFFFFu - 200, 12999, 12},  // the counter wraps during the run
      {0, 0xFFFFFFFFu, 4294967},       // a difference above 2^31 ms is still positive
  };
  for (const auto& c : cases) {
    ConversionRun run;
    run.host.clock_start = c.start;
    run.host.clock_step = c.step;
    run.Execute({kMark + "a : x"});
    EXPECT_EQ(run.LogLines().back(), Seconds(c.seconds)) << c.start << " + " << c.step;
  }
}

TEST(ConverterTest, LineProgressCadence) {
  Lines dictionary;
  // Keys 100000 to 139999 have equal length and are already in order, so the line count stays at
  // 40000 through every phase.
  for (int i = 0; i < 40000; ++i) dictionary.push_back(kMark + std::to_string(100000 + i) + " : x");
  ConversionRun run;
  run.Execute(dictionary);
  // Every 20000th line in the check, every 16384th after the sort; 16384 of 40000 is 40 %.
  EXPECT_EQ(run.ProgressDuring(Cp932("データチェック中...")), (std::vector<int>{0, 0, 50, 100}));
  // 32768 × 100 / 39999 truncates to 81; this phase also ends with 100, while the empty-entries
  // phase does not.
  EXPECT_EQ(run.ProgressDuring(Cp932("ソート後処理中...")), (std::vector<int>{0, 0, 40, 81, 100}));
  EXPECT_EQ(run.ProgressDuring(Cp932("訳語が無い項目を削除中...")),
            (std::vector<int>{0, 0, 40, 81}));
  EXPECT_EQ(run.ProgressDuring(Cp932("出力ファイルを保存中...")),
            (std::vector<int>{0, 0, 40, 81, 100}));
}

// A bare typed name is placed in the source's folder, while an absolute path is kept as it is. The
// log takes the output's name with its extension replaced by .LOG, or with .LOG added when there
// is none.
TEST(ConverterTest, OutputNameResolution) {
  ConversionRun run;
  std::filesystem::create_directory(run.dir.File("out"));
  const struct {
    std::string typed, output, log;
  } cases[] = {
      {"mains.txt", run.dir.File("mains.txt"), run.dir.File("mains.LOG")},
      {"result", run.dir.File("result"), run.dir.File("result.LOG")},
      {run.dir.File("out/x.txt"), run.dir.File("out/x.txt"), run.dir.File("out/x.LOG")},
  };
  for (const auto& c : cases) {
    run.request.result = c.typed;
    run.Execute({kMark + "a : x"});
    EXPECT_EQ(run.converter.OutputPath, c.output);
    EXPECT_EQ(ReadFile(c.output), JoinCrLf({kMark + "a : x"})) << c.typed;
    EXPECT_EQ(ReadFile(c.log), JoinCrLf({Items(1), Seconds(0)})) << c.typed;
  }

  // A relative text with a separator is relative to the working folder, not the source's.
  testing::TempDir working;
  std::filesystem::create_directory(working.File("sub"));
  // Restores the working folder when the scope ends, so later tests do not run in a temporary
  // folder that is then removed.
  struct RestoreWorkingFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    ~RestoreWorkingFolder() { std::filesystem::current_path(previous); }
  } restore;
  std::filesystem::current_path(working.path());
  run.request.result = "sub/r.txt";
  run.Execute({kMark + "a : x"});
  EXPECT_TRUE(FileExists(working.File("sub/r.txt")));
  EXPECT_TRUE(FileExists(working.File("sub/r.LOG")));
}

// The last two host calls expected after a run that is refused or that fails.
const Lines kIdleAgain = {"cursor default", "panel on"};

TEST(ConverterTest, RefusesAnOutputNameWhoseLogWouldReplaceAFile) {
  const struct {
    const char* source;
    const char* result;
    FileError::Kind kind;
  } cases[] = {
      {"dic.txt", "dics.LOG", FileError::Kind::kLogExtension},
      {"dic.txt", "dics.log", FileError::Kind::kLogExtension},
      {"dics.LOG", "dics.txt", FileError::Kind::kLogIsSource},
  };
  for (const auto& c : cases) {
    ConversionRun run;
    run.request.source = run.dir.File(c.source);
    run.request.result = c.result;
    try {
      run.Execute({kMark + "a : x"});
      ADD_FAILURE() << c.result << " accepted";
    } catch (const FileError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.result;
    }
    // A refused name leaves only the source, unchanged, in the folder.
    EXPECT_EQ(Files(run.dir.path()), Lines{c.source}) << c.result;
    EXPECT_EQ(ReadFile(run.request.source), JoinCrLf({kMark + "a : x"}));
    EXPECT_EQ(Lines(run.host.calls.end() - 2, run.host.calls.end()), kIdleAgain);
    // No status call at all means the refusal comes before the first phase, yet the cursor and
    // panel are still restored.
    EXPECT_TRUE(run.host.CallsStartingWith("status").empty()) << c.result;
    EXPECT_FALSE(run.converter.Busy);
  }
}

// What breaks while a run works, besides a file that cannot be made.
enum Fault { kNoFault, kDiskFull, kCutShort };

TEST(ConverterTest, FailureReturnsTheHostToIdleAndKeepsAnExistingOutput) {
  const struct {
    const char* name;
    const char* source;  // in the run's folder
    const char* result;  // as typed; "@" stands for the run's folder
    int fail_creation;
    Fault fault;
    FileError::Kind kind;
    const char* failed_path;  // relative to the run's folder
  } cases[] = {
      {"missing dictionary", "missing.txt", "dics.txt", 0, kNoFault, FileError::Kind::kOpen,
       "missing.txt"},
      {"missing output folder", "dic.txt", "@/no/dics.txt", 0, kNoFault, FileError::Kind::kCreate,
       "no/dics.txt"},
      {"no file can be made in the folder", "dic.txt", "dics.txt", 1, kNoFault,
       FileError::Kind::kFolder, ""},
      {"output cannot be created", "dic.txt", "dics.txt", 3, kNoFault, FileError::Kind::kCreate,
       "dics.txt"},
      {"disk full", "dic.txt", "dics.txt", 0, kDiskFull, FileError::Kind::kWrite, "dics.txt"},
      {"log cannot be created", "dic.txt", "dics.txt", 4, kNoFault, FileError::Kind::kCreate,
       "dics.LOG"},
      {"dictionary cut short while it is read", "dic.txt", "dics.txt", 0, kCutShort,
       FileError::Kind::kChangedWhileRead, "dic.txt"},
  };
  for (const auto& c : cases) {
    // The files opened in the run's folder are a file that shows one can be made there, the
    // dictionary, the output and then the log: fail_creation says which open fails, from 1.
    testing::FaultyFileSystem fs;
    ConversionRun run(fs);
    if (c.fail_creation > 0) {
      // Opens under the run's folder fail once fail_creation − 1 of them have succeeded: 1 fails
      // the probe file (a folder error with an empty relative path), 3 fails the output, and 4
      // fails the log.
      fs.open_fails_for = run.dir.path() + "/";
      fs.open_fails_after = c.fail_creation - 1;
    }
    if (c.fault == kDiskFull) fs.write_budget = 0;
    // The read stops after 5 bytes even though the file holds a full entry line.
    if (c.fault == kCutShort) fs.read_ends_at = 5;  // another program cut it short
    WriteFile(run.dir.File("dic.txt"), JoinCrLf({kMark + "a : x"}));
    WriteFile(run.dir.File("dics.txt"), "old");
    run.request.source = run.dir.File(c.source);
    // "@" is replaced by the run folder's path, so "@/no/dics.txt" names a subfolder that does not
    // exist.
    run.request.result = c.result[0] == '@' ? run.dir.path() + (c.result + 1) : c.result;
    try {
      // The converter is called directly so that the files written just above are the ones the run
      // sees.
      run.converter.Execute(run.request, run.host);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const FileError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.name;
      EXPECT_EQ(e.path(), run.dir.File(c.failed_path)) << c.name;
    }
    EXPECT_EQ(Lines(run.host.calls.end() - 2, run.host.calls.end()), kIdleAgain) << c.name;
    // A failed run shows no message, and its error reaches the caller only as the thrown
    // FileError.
    EXPECT_TRUE(run.host.CallsStartingWith("message").empty()) << c.name;
    EXPECT_FALSE(run.converter.Busy) << c.name;
    EXPECT_EQ(ReadFile(run.dir.File("dics.txt")), "old") << c.name;
    // The earlier output keeps its content and no log or temporary file remains, whichever step
    // failed.
    EXPECT_EQ(Files(run.dir.path()), (Lines{"dic.txt", "dics.txt"})) << c.name;
  }
}

}  // namespace
}  // namespace velmora
