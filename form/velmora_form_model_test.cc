#include "form/velmora_form_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/text/quoted_name.h"
#include "engine/text/texts.h"
#include "tests/support/files.h"

namespace velmora::form {
namespace {

using velmora::testing::Cp932;
using velmora::testing::FileExists;
using velmora::testing::Iconv;
using velmora::testing::TempDir;
using velmora::testing::WriteFile;
using enum ControlId;

std::string NameOf(ControlId id) { return id == kNone ? "none" : Control(id).name; }

// The host's text as a test needs it: code page 932 decoded by the system's iconv, paths as they
// stand, except that a path holding "한" is one the code page cannot hold.
class TestHostText : public HostText {
 public:
  std::string FromCp932(std::string_view cp932) const override {
    return Iconv(cp932, "CP932", "UTF-8");
  }
  std::optional<std::string> PathBytes(std::string_view path) const override {
    if (path.find("한") != std::string_view::npos) return std::nullopt;
    return std::string(path);
  }
  bool IsExistingFile(std::string_view path) const override {
    return velmora::IsExistingFile(std::string(path));
  }
  std::string Describe(const FileError& error) const override {
    return error.Describe([this](std::string_view t) { return FromCp932(t); });
  }
};

// A window of plain fields that notes every change the model makes, in order.
class FakeView : public FormView {
 public:
  std::map<ControlId, std::string> texts{{kAllChkButton, std::string(kCheckAllCaption)}};
  std::map<ControlId, bool> checked;
  ControlId focused = kSourceEdit;
  std::vector<std::string> calls;  // "text StatusPanel0 ...", "enabled OpePanel 0", ...
  std::optional<std::string> file_answer;
  std::vector<std::string> dialog_titles;
  std::vector<std::string> errors;
  std::function<void()> inside_run;      // runs once the run has its request, before it starts
  std::function<void()> inside_message;  // runs while the closing message would be up
  std::optional<RunRequest> request_seen;
  bool closed = false;

  std::string Text(ControlId control) const override {
    auto it = texts.find(control);
    return it == texts.end() ? "" : it->second;
  }
  void SetText(ControlId control, std::string_view text) override {
    texts[control] = text;
    calls.push_back("text " + NameOf(control) + " " + std::string(text));
  }
  bool Checked(ControlId box) const override { return checked.count(box) && checked.at(box); }
  void SetChecked(ControlId box, bool on) override { checked[box] = on; }
  void SetEnabled(ControlId control, bool enabled) override {
    if (control == kOpePanel && !enabled) focused = kNone;  // a locked panel holds no focus
    calls.push_back("enabled " + NameOf(control) + " " + (enabled ? "1" : "0"));
  }
  void SetProgress(int percent) override { calls.push_back("progress " + std::to_string(percent)); }
  void ShowBusyCursor(bool busy) override {
    calls.push_back(busy ? "cursor busy" : "cursor default");
  }
  ControlId FocusedControl() const override { return focused; }
  void Focus(ControlId control) override {
    focused = control;
    calls.push_back("focus " + NameOf(control));
  }
  void Close() override { closed = true; }
  void ProcessPendingEvents() override {}
  void Pause(int) override {}
  void ExecuteRun(Converter& converter, const RunRequest& request, RunHost& host) override {
    request_seen = request;
    if (inside_run) inside_run();
    converter.Execute(request, host);
  }
  std::optional<std::string> ChooseFile(const OpenDialogSettings& settings) override {
    dialog_titles.emplace_back(settings.title);
    EXPECT_EQ(settings.filter_name, "Korynファイル (*.TXT)");
    EXPECT_EQ(settings.filter_pattern, "*.TXT");
    EXPECT_EQ(settings.default_extension, "TXT");
    EXPECT_EQ(settings.file_name, "*.TXT");
    return file_answer;
  }
  void ShowMessage(std::string_view caption, std::string_view text) override {
    calls.push_back("message " + std::string(caption) + "|" + std::string(text));
    if (inside_message) inside_message();
  }
  void ShowError(std::string_view text) override {
    errors.emplace_back(text);
    calls.push_back("error " + std::string(text));
  }

  std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
};

class FormModelTest : public ::testing::Test {
 protected:
  std::string Status() const { return view_.Text(kStatusPanel0); }

  // Three entries and one line that is no entry.
  std::string MakeDictionary(const std::string& name) {
    std::string path = dir_.File(name);
    WriteFile(path,
              Cp932("■zebra : シマウマ\r\nnot an entry\r\n■apple : りんご\r\n■Cat : ねこ\r\n"));
    return path;
  }

  void ReadyToRun(const std::string& result = "out.txt") {
    view_.texts[kSourceEdit] = MakeDictionary("dict.txt");
    view_.texts[kResultEdit] = result;
    model_.ExeCvActionUpdate();
    ASSERT_TRUE(model_.StartEnabled());
    view_.TakeCalls();
  }

  TempDir dir_;
  FakeView view_;
  TestHostText text_;
  FormModel model_{view_, text_};
};

TEST_F(FormModelTest, StartActionAndGuidanceFollowTheFieldsInTheirOrder) {
  std::string dictionary = MakeDictionary("dict.txt");
  struct Row {
    std::string source;
    std::string result;
    bool enabled;
    std::string_view guidance;
  };
  const Row rows[] = {
      {"", "", false, kGuideSource},
      {"", "out.txt", false, kGuideSource},
      {dictionary, "", false, kGuideResult},
      {dictionary, "out.txt", true, kGuideStart},
      {dir_.File("missing.txt"), "out.txt", false, kGuideStart},
      {dir_.path(), "out.txt", false, kGuideStart},  // a folder
      {"", "", false, kGuideSource},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.source + " | " + row.result);
    view_.texts[kSourceEdit] = row.source;
    view_.texts[kResultEdit] = row.result;
    model_.ExeCvActionUpdate();
    EXPECT_EQ(model_.StartEnabled(), row.enabled);
    EXPECT_EQ(Status(), row.guidance);
    // Nothing changed since: the view hears nothing, so the idle loop is not woken again.
    view_.TakeCalls();
    model_.ExeCvActionUpdate();
    EXPECT_EQ(view_.TakeCalls(), std::vector<std::string>{});
  }
}

// The proposal is made on the text as shown, in the host's path syntax.
TEST_F(FormModelTest, DropOfExactlyOneItemNamesTheDictionaryAndProposesTheOutput) {
  struct Row {
    std::vector<std::string> items;
    std::string source;
    std::string result;
  };
#ifdef _WIN32
  const Row rows[] = {
    {{"C:\\data\\dict.txt"}, "C:\\data\\dict.txt", "C:\\data\\dicts.txt"},
    {{"C:\\data\\words"}, "C:\\data\\words", "C:\\data\\wordss"},
    {{"C:\\old.dic\\words"}, "C:\\old.dic\\words", "C:\\old.dic\\wordss"},
    {{"C:/old.dic/words"}, "C:/old.dic/words", "C:/old.dic/wordss"},
    {{"C:\\data\\a.b.txt"}, "C:\\data\\a.b.txt", "C:\\data\\a.bs.txt"},
    {{"C:\\表.dic\\表"}, "C:\\表.dic\\表", "C:\\表.dic\\表s"},
    {{"D:words"}, "D:words", "D:wordss"},
#else
  const Row rows[] = {
      {{"/data/dict.txt"}, "/data/dict.txt", "/data/dicts.txt"},
      {{"/data/words"}, "/data/words", "/data/wordss"},
      {{"/old.dic/words"}, "/old.dic/words", "/old.dic/wordss"},
      {{"/data/a.b.txt"}, "/data/a.b.txt", "/data/a.bs.txt"},
      {{"/データ/辞書.TXT"}, "/データ/辞書.TXT", "/データ/辞書s.TXT"},
      {{"/data/back\\slash.txt"}, "/data/back\\slash.txt", "/data/back\\slashs.txt"},
#endif
    {{"a", "b"}, "kept", "kept too"},
    {{}, "kept", "kept too"},
    {{""}, "kept", "kept too"},  // one item that is no local file
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.items.empty() ? "(none)" : row.items.front());
    view_.texts[kSourceEdit] = "kept";
    view_.texts[kResultEdit] = "kept too";
    model_.FilesDropped(row.items);
    EXPECT_EQ(view_.Text(kSourceEdit), row.source);
    EXPECT_EQ(view_.Text(kResultEdit), row.result);
  }
}

TEST_F(FormModelTest, BrowseDialogTakesTheConfirmedFileAndACancelChangesNothing) {
  view_.file_answer = "/data/dict.txt";
  model_.RefSrcBtnClick();
  EXPECT_EQ(view_.dialog_titles, std::vector<std::string>{"辞書を選択"});
  EXPECT_EQ(view_.Text(kSourceEdit), "/data/dict.txt");
  EXPECT_EQ(view_.Text(kResultEdit), "/data/dicts.txt");

  view_.file_answer.reset();
  view_.texts[kResultEdit] = "edited";
  model_.RefSrcBtnClick();
  EXPECT_EQ(view_.Text(kSourceEdit), "/data/dict.txt");
  EXPECT_EQ(view_.Text(kResultEdit), "edited");
}

TEST_F(FormModelTest, CheckAllButtonDecidesByItsCaptionAlone) {
  struct Row {
    std::string_view caption_before;
    unsigned ticked_before;  // bit k: the box of option k
    bool all_ticked_after;
    std::string_view caption_after;
  };
  const Row rows[] = {
      {kCheckAllCaption, 0x00, true, kClearAllCaption},
      {kClearAllCaption, 0xFF, false, kCheckAllCaption},
      {kCheckAllCaption, 0x05, true, kClearAllCaption},   // some ticked by hand
      {kCheckAllCaption, 0xFF, true, kClearAllCaption},   // all ticked by hand
      {kClearAllCaption, 0x00, false, kCheckAllCaption},  // all cleared by hand
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.caption_before) + " " + std::to_string(row.ticked_before));
    view_.texts[kAllChkButton] = row.caption_before;
    for (int k = 0; k < kRemovalOptionCount; ++k) {
      view_.checked[OptionBoxes()[k]] = (row.ticked_before >> k) & 1;
    }
    model_.AllChkButtonClick();
    for (ControlId box : OptionBoxes()) EXPECT_EQ(view_.Checked(box), row.all_ticked_after);
    EXPECT_EQ(view_.Text(kAllChkButton), row.caption_after);
  }
}

TEST(FormModelEnterTest, EnterPressesTheFocusedPushButtonOrElseTheStartButton) {
  const std::pair<ControlId, ControlId> rows[] = {
      {kSourceEdit, kStartButton},
      {kResultEdit, kStartButton},
      {kDelHosokuCheckBox, kStartButton},
      {kRefSrcBtn, kRefSrcBtn},
      {kAllChkButton, kAllChkButton},
      {kStartButton, kStartButton},
      {kNone, kStartButton},
  };
  for (auto [focused, pressed] : rows) {
    EXPECT_EQ(FormModel::EnterTarget(focused), pressed) << NameOf(focused);
  }
}

TEST_F(FormModelTest, RequestTakesThePathsAsTypedAndTheOptionsAsTicked) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun("bare.txt"));
  for (int k = 0; k < kRemovalOptionCount; ++k) {
    auto option = static_cast<RemovalOption>(k);
    SCOPED_TRACE(NameOf(OptionBox(option)));
    for (ControlId box : OptionBoxes()) view_.checked[box] = box == OptionBox(option);
    std::optional<RunRequest> request = model_.Request();
    ASSERT_TRUE(request.has_value());
    RemovalOptions expected;
    expected.Check(option);
    EXPECT_EQ(request->options, expected);
    EXPECT_EQ(request->source, dir_.File("dict.txt"));
    EXPECT_EQ(request->result, "bare.txt");
  }
}

// The run shows itself through the view in the order it reports; the message comes with the
// outcome in the status bar, the cursor back and the panel still locked, and the focus goes back
// where it was.
TEST_F(FormModelTest, RunShowsItsPhasesAndOutcomeThenGivesTheFocusBack) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  view_.checked[kDelProCheckBox] = true;
  view_.focused = kResultEdit;
  model_.ExeCvActionExecute();

  std::vector<std::string> calls = view_.TakeCalls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
            (std::vector<std::string>{"cursor busy", "enabled OpePanel 0",
                                      "text StatusPanel0 読み込み中...", "progress 0"}));
  auto message = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
    return call.rfind("message ", 0) == 0;
  });
  ASSERT_NE(message, calls.end());
  EXPECT_EQ(message->rfind("message ソート完了|辞書のソートが完了しました\n"
                           "1個のエラーになりそうなデータを削除しました\n項目数 3\n処理時間 ",
                           0),
            0u)
      << *message;
  ASSERT_GE(message - calls.begin(), 4);
  EXPECT_EQ(std::vector<std::string>(message - 4, message),
            (std::vector<std::string>{"text StatusPanel0 ", "progress 0", "cursor default",
                                      "text StatusPanel0 完了しました"}));
  EXPECT_EQ(std::vector<std::string>(message + 1, calls.end()),
            (std::vector<std::string>{"enabled OpePanel 1", "focus ResultEdit"}));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "text StatusPanel0 【発音】を削除中..."),
            calls.end());
  EXPECT_TRUE(model_.Finished());
  EXPECT_FALSE(model_.Busy());
  EXPECT_EQ(model_.LineCount(), 4);
  EXPECT_TRUE(FileExists(dir_.File("out.txt")));
  EXPECT_TRUE(FileExists(dir_.File("out.LOG")));

  // The outcome stays while paths are typed and a browse is cancelled; a new dictionary ends it.
  view_.texts[kResultEdit] = "other.txt";
  model_.RefSrcBtnClick();
  model_.ExeCvActionUpdate();
  EXPECT_EQ(Status(), "完了しました");
  EXPECT_TRUE(model_.StartEnabled());
  model_.FilesDropped({dir_.File("dict.txt")});
  model_.ExeCvActionUpdate();
  EXPECT_EQ(Status(), kGuideStart);
}

// The error box names the file and the reason, and comes up once the window is back to idle.
TEST_F(FormModelTest, FailedRunReturnsToIdleWithGuidanceThenShowsTheError) {
  std::string unwritable = dir_.File("no such folder/out.txt");
  ASSERT_NO_FATAL_FAILURE(ReadyToRun(unwritable));
  view_.focused = kStartButton;
  model_.ExeCvActionExecute();

  std::vector<std::string> calls = view_.TakeCalls();
  ASSERT_EQ(view_.errors.size(), 1u);
  EXPECT_EQ(
      view_.errors.front().rfind("ファイル " + QuotedName(unwritable) + " を作成できません", 0), 0u)
      << view_.errors.front();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(
      std::vector<std::string>(calls.end() - 4, calls.end() - 1),
      (std::vector<std::string>{"cursor default", "enabled OpePanel 1", "focus StartButton"}));
  EXPECT_EQ(calls.back(), "error " + view_.errors.front());
  EXPECT_EQ(Status(), kGuideStart);
  EXPECT_FALSE(model_.Finished());
  EXPECT_FALSE(model_.Busy());
  EXPECT_TRUE(model_.StartEnabled());
}

TEST_F(FormModelTest, NameTheCodePageCannotHoldIsRefusedBeforeTheRun) {
  for (ControlId field : {kSourceEdit, kResultEdit}) {
    SCOPED_TRACE(NameOf(field));
    ASSERT_NO_FATAL_FAILURE(ReadyToRun());
    std::string unfit = view_.Text(field) + "한.txt";
    view_.texts[field] = unfit;
    view_.errors.clear();
    model_.ExeCvActionExecute();
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(view_.errors.front(),
              "ファイル名 \"" + unfit +
                  "\" には、このシステムの文字コード (ANSI コードページ) にない文字があります。"
                  "その文字を使わない名前にしてください");
    EXPECT_FALSE(view_.request_seen.has_value());
    EXPECT_EQ(view_.TakeCalls(), std::vector<std::string>{"error " + view_.errors.front()});
    EXPECT_FALSE(FileExists(dir_.File("out.txt")));
  }
}

TEST_F(FormModelTest, StartActsOnlyWhileEnabledAndNotInsideARun) {
  int runs = 0;
  view_.inside_run = [&] {
    ++runs;
    model_.ExeCvActionExecute();  // Enter again, from the run's own event handling
  };
  model_.ExeCvActionExecute();  // no update yet: disabled
  EXPECT_EQ(runs, 0);
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  model_.ExeCvActionExecute();
  EXPECT_EQ(runs, 1);
}

TEST_F(FormModelTest, CloseDuringARunWaitsForItsEndAndItsMessage) {
  EXPECT_TRUE(model_.CloseQuery());
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  bool closed_at_message = true;
  view_.inside_run = [this] { EXPECT_FALSE(model_.CloseQuery()); };
  view_.inside_message = [&] { closed_at_message = view_.closed; };
  model_.ExeCvActionExecute();
  EXPECT_FALSE(closed_at_message);
  EXPECT_TRUE(view_.closed);
  EXPECT_TRUE(FileExists(dir_.File("out.txt")));
}

TEST_F(FormModelTest, DropDuringARunChangesTheFieldsButNotTheRun) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  std::string other = MakeDictionary("other.txt");
  view_.inside_run = [&] { model_.FilesDropped({other}); };
  model_.ExeCvActionExecute();
  EXPECT_EQ(view_.Text(kSourceEdit), other);
  EXPECT_EQ(view_.Text(kResultEdit), dir_.File("others.txt"));
  EXPECT_TRUE(FileExists(dir_.File("out.txt")));
  EXPECT_FALSE(FileExists(dir_.File("others.txt")));
  EXPECT_TRUE(model_.Finished());
}

// What a handler lets escape is shown in the error box, not thrown into the toolkit's loop.
TEST_F(FormModelTest, ErrorsInHandlersGoToTheErrorBox) {
  struct ThrowingView : FakeView {
    std::optional<std::string> ChooseFile(const OpenDialogSettings&) override {
      throw FileError(FileError::Kind::kOpen, "/x/dict.txt", 0);
    }
  } view;
  FormModel model(view, text_);
  model.RefSrcBtnClick();
  EXPECT_EQ(view.errors, std::vector<std::string>{"ファイル \"/x/dict.txt\" は開けません"});
}

}  // namespace
}  // namespace velmora::form
