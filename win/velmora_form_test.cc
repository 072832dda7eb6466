// The window on Windows, in the test's own process: made and shown, sent the messages and keys
// Windows sends it, its texts, places and states read back. The dialogs are the real ones, which a
// second thread answers as a user would (DialogAnswerer). scripts/windows runs these tests under
// Wine with no display (the null graphics driver) and code page 932 as the ANSI code page.
#include "win/velmora_form.h"

#include <commctrl.h>  // after windows.h, which it needs
#include <dlgs.h>
#include <gtest/gtest.h>
#include <shlobj.h>  // DROPFILES

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/file_system.h"
#include "engine/text/texts.h"
#include "form/form_texts.h"
#include "tests/generator/dictionary_generator.h"
#include "tests/support/child_process.h"
#include "tests/support/files.h"
#include "win/wide_text.h"

namespace velmora::win {
namespace {

using namespace std::chrono_literals;
using form::ControlId;
using velmora::testing::Cp932;
using velmora::testing::FileExists;
using velmora::testing::ReadFile;
using velmora::testing::TempDir;
using velmora::testing::WriteFile;

// A path of the tests' support (the ANSI code page's bytes) as Windows' W calls take it, and as
// the window shows it.
std::wstring WidePath(const std::string& ansi) { return Wide(ansi, CP_ACP); }
std::string ShownPath(const std::string& ansi) { return Utf8(WidePath(ansi)); }

// Answers the dialogs that a thread puts up, one after another, on a thread of its own: notes each
// one's title and text (its longest static text), then answer(dialog) closes it.
class DialogAnswerer {
 public:
  struct Seen {
    std::string title;
    std::string text;
  };
  using Answer = std::function<void(HWND dialog)>;

  static void PressOk(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDOK, 0); }
  static void Cancel(HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }

  explicit DialogAnswerer(Answer answer = PressOk)
      : thread_(GetCurrentThreadId()), answer_(std::move(answer)), watcher_([this] { Watch(); }) {}
  ~DialogAnswerer() {
    stop_ = true;
    watcher_.join();
  }

  std::vector<Seen> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void Watch() {
    while (!stop_) {
      HWND dialog = nullptr;
      EnumThreadWindows(
          thread_,
          [](HWND window, LPARAM found) {
            wchar_t name[16] = {};
            GetClassNameW(window, name, std::size(name));
            if (std::wstring_view(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
          },
          reinterpret_cast<LPARAM>(&dialog));
      if (dialog == nullptr) {
        std::this_thread::sleep_for(10ms);
        continue;
      }
      Seen seen{WindowText(dialog), LongestStaticText(dialog)};
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(seen);
      }
      answer_(dialog);
      while (IsWindow(dialog) && !stop_) std::this_thread::sleep_for(5ms);
    }
  }

  static std::string LongestStaticText(HWND dialog) {
    std::string longest;
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM longest_text) {
          wchar_t name[16] = {};
          GetClassNameW(child, name, std::size(name));
          std::string text = WindowText(child);
          auto& found = *reinterpret_cast<std::string*>(longest_text);
          if (std::wstring_view(name) == L"Static" && text.size() > found.size()) found = text;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&longest));
    return longest;
  }

  DWORD thread_;
  Answer answer_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
  std::thread watcher_;
};

// The open dialog's file name field is an edit inside a combo box, which keeps a text of its own.
void TypeFileName(HWND dialog, const std::wstring& name) {
  struct Typing {
    const std::wstring* name;
  } typing{&name};
  EnumChildWindows(
      dialog,
      [](HWND child, LPARAM typed) {
        wchar_t class_name[16] = {};
        GetClassNameW(child, class_name, std::size(class_name));
        if (GetDlgCtrlID(child) == cmb13 && std::wstring_view(class_name) == L"Edit") {
          SetWindowTextW(child, reinterpret_cast<Typing*>(typed)->name->c_str());
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&typing));
}

// Files dropped from the shell: the message that carries them, as Explorer would send it.
void DropFiles(HWND window, const std::vector<std::wstring>& paths) {
  size_t chars = 1;
  for (const std::wstring& path : paths) chars += path.size() + 1;
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(drop + 1);
  for (const std::wstring& path : paths) names = std::copy(path.begin(), path.end(), names) + 1;
  GlobalUnlock(memory);
  SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);  // it frees it
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 932) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
    form_.emplace();
    form_->Show(SW_SHOWNORMAL);
    Idle();
    if (const char* system_dpi = std::getenv("VELMORA_SYSTEM_DPI")) {
      ASSERT_EQ(form_->Dpi(), std::atoi(system_dpi)) << "the window starts at the system's dpi";
    }
  }

  // A file of the test's folder, as Windows names it.
  std::string Path(std::string_view name) const { return dir_.path() + "\\" + std::string(name); }
  HWND Control(ControlId id) const { return form_->ControlHandle(id); }
  std::string Text(ControlId id) const { return WindowText(Control(id)); }
  void SetText(ControlId id, const std::string& text) {
    SetWindowTextW(Control(id), Wide(text).c_str());
  }
  std::string Status() const {
    HWND status = Control(ControlId::kStatusBar1);
    std::wstring text(LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0)) + 1, L'\0');
    text.resize(
        LOWORD(SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()))));
    return Utf8(text);
  }
  bool Checked(ControlId id) const {
    return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  bool Enabled(ControlId id) const { return IsWindowEnabled(Control(id)); }

  // Lets the loop find its queue empty, which is when the window brings its start button and
  // guidance text up to date.
  void Idle() { form_->HandleMessagesThenIdle(); }

  // A key as the keyboard sends it: to the control with the focus, through the program's loop.
  void PressKey(WPARAM key) {
    HWND focused = GetFocus();
    PostMessageW(focused, WM_KEYDOWN, key, 1);
    PostMessageW(focused, WM_KEYUP, key, 0xC0000001);
    form_->HandlePendingMessages();
  }

  ControlId Focused() const {
    HWND focused = GetFocus();
    for (const form::ControlRow& control : form::Controls()) {
      if (Control(control.id) == focused) return control.id;
    }
    return ControlId::kNone;
  }

  // Three entries and one line that is no entry.
  std::string MakeDictionary(const std::string& path) {
    WriteFile(path,
              Cp932("■zebra : シマウマ\r\nnot an entry\r\n■apple : りんご\r\n■Cat : ねこ\r\n"));
    return path;
  }

  void ReadyToRun(const std::string& result = "out.txt") {
    SetText(ControlId::kSourceEdit, ShownPath(MakeDictionary(Path("dict.txt"))));
    SetText(ControlId::kResultEdit, result);
    Idle();
    ASSERT_TRUE(Enabled(ControlId::kStartButton));
  }

  TempDir dir_;
  std::optional<TVelmoraForm> form_;
};

TEST_F(WindowTest, StartsWithTitleTextsAndGuidance) {
  EXPECT_EQ(WindowText(form_->Handle()), "Velmora  v0.80");
  DWORD style = static_cast<DWORD>(GetWindowLongW(form_->Handle(), GWL_STYLE));
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_NE(GetClassLongPtrW(form_->Handle(), GCLP_HICON), 0u) << "the program's icon";
  for (const form::ControlRow& control : form::Controls()) {
    if (control.kind == form::ControlKind::kTStatusPanel ||
        control.kind == form::ControlKind::kTStatusBar || control.id == ControlId::kVelmoraForm) {
      continue;
    }
    EXPECT_EQ(Text(control.id), control.caption) << control.name;
  }
  for (ControlId box : form::OptionBoxes()) EXPECT_FALSE(Checked(box));
  EXPECT_EQ(Status(), form::kGuideSource);
  EXPECT_FALSE(Enabled(ControlId::kStartButton));
  EXPECT_EQ(Focused(), ControlId::kSourceEdit);
  EXPECT_EQ(SendMessageW(Control(ControlId::kProgressBar), PBM_GETRANGE, FALSE, 0), 100);
}

TEST_F(WindowTest, TabRunsThroughTheControlsInTheirOrder) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());  // the start button takes the focus only when enabled
  std::vector<ControlId> order = form::TabOrder();
  SetFocus(Control(order.front()));
  std::vector<std::string> visited;
  for (size_t k = 0; k < order.size(); ++k) {
    PressKey(VK_TAB);
    visited.push_back(Focused() == ControlId::kNone ? "none" : form::Control(Focused()).name);
  }
  std::vector<std::string> expected;
  for (size_t k = 1; k <= order.size(); ++k) {
    expected.push_back(form::Control(order[k % order.size()]).name);
  }
  EXPECT_EQ(visited, expected);
}

// A file system whose reads of the dictionary wait until the test lets them go: the run is then
// inside its loading, where the engine lets its host handle no events at all.
class HeldReadFileSystem : public FileSystem {
 public:
  HeldReadFileSystem()
      : reading(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        release(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~HeldReadFileSystem() override {
    CloseHandle(reading);
    CloseHandle(release);
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    Hold();
    return FileSystem::Read(fd, buffer, size);
  }
  ssize_t ReadAt(int fd, void* buffer, size_t size, int64_t offset) override {
    Hold();
    return FileSystem::ReadAt(fd, buffer, size, offset);
  }

  HANDLE reading;
  HANDLE release;

 private:
  void Hold() {
    SetEvent(reading);
    WaitForSingleObject(release, 60000);
  }
};

TEST_F(WindowTest, DropOfExactlyOneItemNamesTheDictionary) {
  std::string folder = Path(Cp932("辞書表"));
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  std::string file = MakeDictionary(folder + "\\dict.txt");
  struct Row {
    std::vector<std::string> dropped;
    std::string source;
    std::string result;
  };
  const Row rows[] = {
      {{file}, ShownPath(file), ShownPath(folder + "\\dicts.txt")},
      {{file, folder}, "kept", "kept too"},
      {{}, "kept", "kept too"},
      {{folder}, ShownPath(folder), ShownPath(folder + "s")},
  };
  for (const Row& row : rows) {
    SetText(ControlId::kSourceEdit, "kept");
    SetText(ControlId::kResultEdit, "kept too");
    std::vector<std::wstring> paths;
    for (const std::string& path : row.dropped) paths.push_back(WidePath(path));
    DropFiles(form_->Handle(), paths);
    EXPECT_EQ(Text(ControlId::kSourceEdit), row.source);
    EXPECT_EQ(Text(ControlId::kResultEdit), row.result);
  }
  Idle();  // the folder: named, but no file to start on
  EXPECT_FALSE(Enabled(ControlId::kStartButton));
  EXPECT_EQ(Status(), form::kGuideStart);
  DropFiles(form_->Handle(), {WidePath(file)});
  Idle();
  EXPECT_TRUE(Enabled(ControlId::kStartButton));
}

TEST_F(WindowTest, FileNamedAtStartIsTakenAsADropWithItsFullPath) {
  std::string file = MakeDictionary(Path("dict.txt"));
  ASSERT_TRUE(SetCurrentDirectoryA(dir_.path().c_str()));
  form_->OpenFiles({L"dict.txt"});
  EXPECT_EQ(Text(ControlId::kSourceEdit), ShownPath(file));
  EXPECT_EQ(Text(ControlId::kResultEdit), ShownPath(Path("dicts.txt")));
  form_->OpenFiles({L"a.txt", L"b.txt"});
  EXPECT_EQ(Text(ControlId::kSourceEdit), ShownPath(file));
}

TEST_F(WindowTest, CheckAllButtonChecksThenClearsEveryOption) {
  HWND button = Control(ControlId::kAllChkButton);
  SendMessageW(Control(ControlId::kDelExplCheckBox), BM_CLICK, 0, 0);  // one ticked by hand
  SendMessageW(button, BM_CLICK, 0, 0);
  for (ControlId box : form::OptionBoxes()) EXPECT_TRUE(Checked(box));
  EXPECT_EQ(Text(ControlId::kAllChkButton), form::kClearAllCaption);
  SendMessageW(button, BM_CLICK, 0, 0);
  for (ControlId box : form::OptionBoxes()) EXPECT_FALSE(Checked(box));
  EXPECT_EQ(Text(ControlId::kAllChkButton), form::kCheckAllCaption);
}

// The open dialog is the system's own: its title and filter as the window sets them, a file's name
// typed without its extension found with "TXT", and the name proposed for the output.
TEST_F(WindowTest, BrowseTakesTheFileTypedIntoTheOpenDialog) {
  MakeDictionary(Path("newdict.TXT"));
  std::wstring typed = WidePath(Path("newdict"));
  std::string filter;
  {
    DialogAnswerer answerer([&](HWND dialog) {
      wchar_t shown[128] = {};
      GetDlgItemTextW(dialog, cmb1, shown, std::size(shown));
      filter = Utf8(shown);
      TypeFileName(dialog, typed);
      DialogAnswerer::PressOk(dialog);
    });
    SendMessageW(Control(ControlId::kRefSrcBtn), BM_CLICK, 0, 0);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen().front().title, "辞書を選択");
  }
  EXPECT_EQ(filter, "Korynファイル (*.TXT)");
  // Names of one file, to Windows, whatever the case of their letters.
  auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  EXPECT_EQ(lower(Text(ControlId::kSourceEdit)), lower(ShownPath(Path("newdict.TXT"))));
  EXPECT_EQ(lower(Text(ControlId::kResultEdit)), lower(ShownPath(Path("newdicts.TXT"))));

  DialogAnswerer answerer(DialogAnswerer::Cancel);
  SetText(ControlId::kResultEdit, "edited");
  SendMessageW(Control(ControlId::kRefSrcBtn), BM_CLICK, 0, 0);
  EXPECT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(Text(ControlId::kResultEdit), "edited");
}

// Enter goes through the dialog manager: to the focused push button, or else to the start
// button; after a run the focus is back on the control that had it.
TEST_F(WindowTest, EnterPressesTheFocusedButtonOrElseTheStartButton) {
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  DialogAnswerer answerer([](HWND dialog) {
    WindowText(dialog) == "辞書を選択" ? DialogAnswerer::Cancel(dialog)
                                       : DialogAnswerer::PressOk(dialog);
  });
  struct Row {
    ControlId control;
    size_t dialogs;  // closing messages and open dialogs so far
    std::string_view check_all_caption;
  };
  const Row rows[] = {
      {ControlId::kSourceEdit, 1, form::kCheckAllCaption},
      {ControlId::kResultEdit, 2, form::kCheckAllCaption},
      {ControlId::kDelHosokuCheckBox, 3, form::kCheckAllCaption},
      {ControlId::kStartButton, 4, form::kCheckAllCaption},
      {ControlId::kRefSrcBtn, 5, form::kCheckAllCaption},
      {ControlId::kAllChkButton, 5, form::kClearAllCaption},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(form::Control(row.control).name);
    SetFocus(Control(row.control));
    PressKey(VK_RETURN);
    EXPECT_EQ(answerer.seen().size(), row.dialogs);
    EXPECT_EQ(Text(ControlId::kAllChkButton), row.check_all_caption);
    EXPECT_EQ(Focused(), row.control);
  }
  std::vector<DialogAnswerer::Seen> seen = answerer.seen();
  for (size_t k = 0; k < 4 && k < seen.size(); ++k) EXPECT_EQ(seen[k].title, "ソート完了");
}

// A whole run through the window writes what velmora-cli.exe writes, in a folder whose name ends
// in the byte of '\'; the closing message is the run's.
TEST_F(WindowTest, RunThroughTheWindowWritesWhatTheCommandLineWrites) {
  std::string folder = Path(Cp932("辞書表"));
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  velmora::testing::GeneratorOptions options;
  options.lines = 20000;
  options.examples = velmora::testing::ExampleStyle::kSlash;
  WriteFile(folder + "\\dict.txt", velmora::testing::GenerateDictionaryText(options));
  DropFiles(form_->Handle(), {WidePath(folder + "\\dict.txt")});
  SendMessageW(Control(ControlId::kAllChkButton), BM_CLICK, 0, 0);
  Idle();
  {
    DialogAnswerer answerer;
    SendMessageW(Control(ControlId::kStartButton), BM_CLICK, 0, 0);
    ASSERT_EQ(answerer.seen().size(), 1u);
    EXPECT_EQ(answerer.seen().front().title, "ソート完了");
    EXPECT_EQ(answerer.seen().front().text.rfind("辞書のソートが完了しました", 0), 0u);
  }
  EXPECT_EQ(Status(), "完了しました");
  EXPECT_TRUE(Enabled(ControlId::kOpePanel));

  velmora::testing::ChildOutcome cli = velmora::testing::RunChild(
      dir_, {VELMORA_CLI_PATH, "--all", folder + "\\dict.txt", "cli.txt"});
  ASSERT_EQ(cli.exit_status, 0) << cli.err;
  EXPECT_TRUE(ReadFile(folder + "\\dicts.txt") == ReadFile(folder + "\\cli.txt"));
  auto without_time = [](std::string log) { return log.substr(0, log.rfind(Cp932("処理時間"))); };
  EXPECT_EQ(without_time(ReadFile(folder + "\\dicts.LOG")),
            without_time(ReadFile(folder + "\\cli.LOG")));
}

TEST_F(WindowTest, NameTheCodePageCannotHoldIsRefusedAndNothingIsWritten) {
  std::wstring folder = WidePath(dir_.path()) + L"\\한";
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  HANDLE file = CreateFileW((folder + L"\\dict.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  DropFiles(form_->Handle(), {folder + L"\\dict.txt"});
  Idle();
  ASSERT_TRUE(Enabled(ControlId::kStartButton));  // the file is there, whatever its name
  DialogAnswerer answerer;
  SendMessageW(Control(ControlId::kStartButton), BM_CLICK, 0, 0);
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen().front().title, "Velmora");
  EXPECT_EQ(answerer.seen().front().text,
            "ファイル名 \"" + Utf8(folder) +
                "\\dict.txt\" には、このシステムの文字コード (ANSI コードページ) "
                "にない文字があります。その文字を使わない名前にしてください");
  std::vector<std::wstring> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    left.push_back(entry.path().filename().wstring());
  }
  EXPECT_EQ(left, std::vector<std::wstring>{L"dict.txt"});
}

// While the engine is inside its loading, where it lets its host handle nothing, the window still
// answers at once: it shows the run locked and busy, takes a drop, and holds off the end of the
// user's session.
TEST_F(WindowTest, WindowAnswersWhileTheRunLoads) {
  HeldReadFileSystem held;
  form_.reset();
  form_.emplace(held);
  form_->Show(SW_SHOWNORMAL);
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  std::string other = MakeDictionary(Path("other.txt"));
  bool answered = false, ends_session = true;
  std::string status;
  bool panel_enabled = true, start_enabled = true;
  std::thread watcher([&] {
    if (WaitForSingleObject(held.reading, 30000) == WAIT_OBJECT_0) {
      DWORD_PTR result = 0;
      answered = SendMessageTimeoutW(form_->Handle(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
      ends_session = SendMessageW(form_->Handle(), WM_QUERYENDSESSION, 0, 0);
      status = Status();
      panel_enabled = Enabled(ControlId::kOpePanel);
      start_enabled = Enabled(ControlId::kStartButton);
      DropFiles(form_->Handle(), {WidePath(other)});
    }
    SetEvent(held.release);
  });
  DialogAnswerer answerer;
  SendMessageW(Control(ControlId::kStartButton), BM_CLICK, 0, 0);
  watcher.join();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(ends_session) << "signing out waits for the run";
  EXPECT_TRUE(SendMessageW(form_->Handle(), WM_QUERYENDSESSION, 0, 0));
  EXPECT_EQ(status, "読み込み中...");
  EXPECT_FALSE(panel_enabled);
  EXPECT_FALSE(start_enabled);
  EXPECT_EQ(Text(ControlId::kSourceEdit), ShownPath(other));  // the drop, taken during the run
  EXPECT_TRUE(FileExists(Path("out.txt")));                   // the run, on what it had read
  EXPECT_FALSE(FileExists(Path("others.txt")));
  ASSERT_EQ(answerer.seen().size(), 1u);
  EXPECT_EQ(answerer.seen().front().title, "ソート完了");
}

TEST_F(WindowTest, CloseDuringARunWaitsForItsEndThenEndsTheLoop) {
  HeldReadFileSystem held;
  form_.reset();
  form_.emplace(held);
  form_->Show(SW_SHOWNORMAL);
  ASSERT_NO_FATAL_FAILURE(ReadyToRun());
  std::thread watcher([&] {
    WaitForSingleObject(held.reading, 30000);
    PostMessageW(form_->Handle(), WM_CLOSE, 0, 0);
    SetEvent(held.release);
  });
  DialogAnswerer answerer;
  PostMessageW(Control(ControlId::kStartButton), BM_CLICK, 0, 0);
  form_->RunMessageLoop();
  watcher.join();
  EXPECT_FALSE(IsWindow(form_->Handle()));
  EXPECT_EQ(answerer.seen().size(), 1u);  // the run's message came first
  EXPECT_TRUE(FileExists(Path("out.txt")));
}

// The engine handles events every 16384 lines and 20000 comparisons; beside it, the window's
// thread answers all along. Prints how long the longest answer took while the run was in its
// phases (the window's own work at the start and the end of a run, the closing message's box
// made, is not the run's); no time is asserted.
TEST_F(WindowTest, WindowAnswersThroughoutALargeRun) {
  velmora::testing::GeneratorOptions options;
  options.lines = 300000;
  WriteFile(Path("large.txt"), velmora::testing::GenerateDictionaryText(options));
  DropFiles(form_->Handle(), {WidePath(Path("large.txt"))});
  SendMessageW(Control(ControlId::kAllChkButton), BM_CLICK, 0, 0);
  Idle();
  std::atomic<bool> running{true};
  int probes = 0, unanswered = 0;
  auto longest = 0ms;
  auto in_a_phase = [this] {
    std::string status = Status();
    return status.size() > 3 && status.compare(status.size() - 3, 3, "...") == 0;
  };
  std::thread prober([&] {
    while (running) {
      bool phase_before = in_a_phase();
      auto sent = std::chrono::steady_clock::now();
      DWORD_PTR result = 0;
      if (!SendMessageTimeoutW(form_->Handle(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result)) {
        ++unanswered;
      }
      auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::steady_clock::now() - sent);
      if (phase_before && in_a_phase()) {
        longest = std::max(longest, took);
        ++probes;
      }
      std::this_thread::sleep_for(10ms);
    }
  });
  DialogAnswerer answerer([&](HWND dialog) {
    running = false;
    DialogAnswerer::PressOk(dialog);
  });
  SendMessageW(Control(ControlId::kStartButton), BM_CLICK, 0, 0);
  running = false;
  prober.join();
  EXPECT_EQ(unanswered, 0);
  EXPECT_GT(probes, 10);
  std::printf(
      "window: %d messages answered during the phases of a run of %lld lines, the longest "
      "in %lld ms\n",
      probes, static_cast<long long>(options.lines), static_cast<long long>(longest.count()));
}

// What a control's text needs, measured with the font the control has: its width, and whether
// the face it got is a proportional one of the table's families.
struct Measure {
  int width;
  std::string face;
  bool proportional;
};

Measure MeasureText(HWND control, const std::string& text) {
  HDC dc = GetDC(control);
  auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ before = SelectObject(dc, font);
  std::wstring wide = Wide(text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, before);
  ReleaseDC(control, dc);
  // TMPF_FIXED_PITCH set means a variable pitch.
  return {static_cast<int>(size.cx), Utf8(face),
          (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0};
}

// The window at 96 dpi, as the system gives it, and moved to a monitor of 144 dpi.
class WindowAtDpiTest : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped()) return;
    int dpi = GetParam();
    if (form_->Dpi() != dpi) {
      RECT suggested{0, 0, form::Scale(450, dpi), form::Scale(350, dpi)};
      SendMessageW(form_->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                   reinterpret_cast<LPARAM>(&suggested));
    }
    ASSERT_EQ(form_->Dpi(), dpi);
  }

  // The control's place in its parent of the control table, whose client area is the origin.
  form::Rect PlaceOf(ControlId id) const {
    RECT box;
    GetWindowRect(Control(id), &box);
    MapWindowPoints(nullptr, Control(form::Control(id).parent), reinterpret_cast<POINT*>(&box), 2);
    return {box.left, box.top, box.right - box.left, box.bottom - box.top};
  }
};

TEST_P(WindowAtDpiTest, ControlsHaveTheirPlacesAndSizes) {
  int dpi = GetParam();
  RECT client;
  GetClientRect(form_->Handle(), &client);
  EXPECT_EQ(client.right, form::Scale(form::kClientWidth, dpi));
  EXPECT_EQ(client.bottom, form::Scale(form::kClientHeight, dpi));
  for (const form::ControlRow& control : form::Controls()) {
    if (control.id == ControlId::kVelmoraForm || control.id == ControlId::kStatusPanel0) continue;
    EXPECT_EQ(PlaceOf(control.id), form::Scale(control.place, dpi)) << control.name;
  }
  int parts[2] = {};
  ASSERT_EQ(SendMessageW(Control(ControlId::kStatusBar1), SB_GETPARTS, 2,
                         reinterpret_cast<LPARAM>(parts)),
            2);
  EXPECT_EQ(parts[0], form::Scale(form::kPanel0Width, dpi));
}

// Each text is measured with the font its control really has; the room left for it is what the
// control's own drawing leaves (a check box's box, a button's frame, the status bar's borders).
TEST_P(WindowAtDpiTest, EveryTextFitsItsControlInAProportionalGothicFace) {
  int dpi = GetParam();
  auto fits = [&](ControlId id, const std::string& text, int room) {
    Measure measure = MeasureText(Control(id), text);
    EXPECT_LE(measure.width, room) << form::Control(id).name << ": " << text;
    EXPECT_TRUE(measure.proportional) << measure.face;
    EXPECT_NE(measure.face, "") << form::Control(id).name;
  };
  int check_box = GetSystemMetricsForDpi(SM_CXMENUCHECK, static_cast<UINT>(dpi));
  for (const form::ControlRow& control : form::Controls()) {
    int width = form::Scale(control.place.width, dpi);
    switch (control.kind) {
      case form::ControlKind::kTLabel:
        fits(control.id, control.caption, width);
        break;
      case form::ControlKind::kTCheckBox:
        fits(control.id, control.caption, width - check_box - form::Scale(4, dpi));
        break;
      case form::ControlKind::kTButton:
        fits(control.id, control.caption, width - form::Scale(8, dpi));
        break;
      case form::ControlKind::kTGroupBox:
        fits(control.id, control.caption, width - form::Scale(16, dpi));
        break;
      default:
        break;
    }
  }
  fits(ControlId::kAllChkButton, std::string(form::kClearAllCaption),
       form::Scale(form::Control(ControlId::kAllChkButton).place.width - 8, dpi));
  namespace texts = velmora::texts;
  std::vector<std::string> shown = {std::string(form::kGuideSource),
                                    std::string(form::kGuideResult),
                                    std::string(form::kGuideStart)};
  for (std::string_view text :
       {texts::kPhaseLoading, texts::kPhaseChecking, texts::kPhaseSorting, texts::kPhaseRestoring,
        texts::kPhaseReadings, texts::kPhasePronunciation, texts::kPhaseKanaPronunciation,
        texts::kPhaseSyllabification, texts::kPhaseInflections, texts::kPhaseLevelMarks,
        texts::kPhaseNotes, texts::kPhaseExamples, texts::kPhaseEmptyEntries, texts::kPhaseWriting,
        texts::kStatusDone, texts::kStatusStopped}) {
    shown.push_back(Utf8(Wide(text, 932)));
  }
  // A part's sunken edge takes a pixel on each side, and its text begins 3 pixels in.
  for (const std::string& text : shown) {
    fits(ControlId::kStatusBar1, text, form::Scale(form::kPanel0Width, dpi) - 5);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowAtDpiTest, ::testing::Values(96, 144));

// The system's dpi, as Wine reads it when a program starts; set back when the test is over.
class SystemDpi {
 public:
  explicit SystemDpi(DWORD dpi) {
    DWORD size = sizeof before_;
    had_ = RegGetValueW(HKEY_CURRENT_USER, kKey, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &before_,
                        &size) == ERROR_SUCCESS;
    RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"LogPixels", REG_DWORD, &dpi, sizeof dpi);
  }
  ~SystemDpi() {
    if (had_) {
      RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"LogPixels", REG_DWORD, &before_, sizeof before_);
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"LogPixels");
    }
  }

 private:
  static constexpr wchar_t kKey[] = L"Control Panel\\Desktop";
  DWORD before_ = 0;
  bool had_ = false;
};

// The window started on a system of 144 dpi, rather than moved there: the same tests, in a copy
// of this program started with the system at that dpi.
TEST(WindowAtSystemDpiTest, StartsLaidOutAt144Dpi) {
  if (GetACP() != 932) GTEST_SKIP() << "the ANSI code page is " << GetACP() << ", not 932";
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  TempDir dir;
  velmora::testing::ChildOutcome child;
  {
    SystemDpi dpi(144);
    SetEnvironmentVariableA("VELMORA_SYSTEM_DPI", "144");
    child = velmora::testing::RunChild(
        dir, {program, "--gtest_brief=1", "--gtest_filter=Dpi/*:WindowTest.StartsWith*"});
    SetEnvironmentVariableA("VELMORA_SYSTEM_DPI", nullptr);
  }
  EXPECT_EQ(child.exit_status, 0) << child.out << child.err;
  EXPECT_NE(child.out.find("[  PASSED  ] 5 tests."), std::string::npos) << child.out;
}

}  // namespace
}  // namespace velmora::win
