// The window's modal dialogs on Windows: the open dialog and the message boxes, owned by the
// window, which they disable while they are up. Texts are UTF-8.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "form/form_texts.h"

namespace velmora::win {

// GetOpenFileNameW prepared as settings say, the chosen file free to not exist yet: the full path
// the user confirmed, or nothing when cancelled. Throws std::runtime_error when the dialog fails.
std::optional<std::wstring> ChooseFile(HWND owner, const form::OpenDialogSettings& settings);

// MessageBoxW with one OK button and icon (0 for none, or MB_ICONERROR); returns once closed.
void ShowMessageBox(HWND owner, std::string_view caption, std::string_view text, UINT icon);

}  // namespace velmora::win
