// The window's own texts, in UTF-8: the guidance in the status bar, the check-all button's two
// captions, the open dialog's settings and the error box's. The run's texts (phases, outcome,
// message) are the engine's, in code page 932 (engine/text/texts.h).
#pragma once

#include <string_view>

namespace velmora::form {

// The application's name: the title of every error box (and, on Linux, the window class).
inline constexpr char kApplicationTitle[] = "Velmora";

// Guidance at idle, the first that applies: no dictionary named, no output named, ready.
inline constexpr std::string_view kGuideSource = "Korynの辞書データ(テキスト)を指定してください";
inline constexpr std::string_view kGuideResult = "出力ファイル名を指定してください";
inline constexpr std::string_view kGuideStart = "オプションを指定し、開始ボタンを押してください";

inline constexpr std::string_view kCheckAllCaption = "全てチェック";
inline constexpr std::string_view kClearAllCaption = "全てクリア";

// How the open dialog is prepared before each use. The file need not exist.
struct OpenDialogSettings {
  std::string_view title;
  std::string_view filter_name;        // what the dialog lists the filter as
  std::string_view filter_pattern;     // the names it shows, matched without regard to case
  std::string_view default_extension;  // given to a name typed without one
  std::string_view file_name;          // the name the dialog starts with
};
inline constexpr OpenDialogSettings kOpenDialog{"辞書を選択", "Korynファイル (*.TXT)", "*.TXT",
                                                "TXT", "*.TXT"};

// The error box's text for an error that is not the engine's own.
inline constexpr std::string_view kUnknownError = "不明なエラーが発生しました";
// A path the system's code page cannot hold: %s stands for it, in double quotes.
inline constexpr std::string_view kUnfitName =
    "ファイル名 %s には、このシステムの文字コード (ANSI コードページ) にない文字があります。"
    "その文字を使わない名前にしてください";

}  // namespace velmora::form
