#include "win/win32_dialogs.h"

#include <commdlg.h>

#include <stdexcept>
#include <vector>

#include "win/wide_text.h"

namespace velmora::win {

std::optional<std::wstring> ChooseFile(HWND owner, const form::OpenDialogSettings& settings) {
  std::wstring title = Wide(settings.title);
  std::wstring filter = Wide(settings.filter_name) + L'\0' + Wide(settings.filter_pattern) + L'\0';
  std::wstring extension = Wide(settings.default_extension);
  std::vector<wchar_t> file(32768, L'\0');  // the longest path Windows takes
  Wide(settings.file_name).copy(file.data(), file.size() - 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();  // two terminating zeros: the string's and its own
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.c_str();
  // No OFN_FILEMUSTEXIST: a name typed into the dialog is taken as it is. The current folder stays
  // where it was, so that a relative output name keeps meaning what it meant.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  if (GetOpenFileNameW(&dialog)) return std::wstring(file.data());
  if (DWORD error = CommDlgExtendedError(); error != 0) {
    throw std::runtime_error("the open dialog failed (error " + std::to_string(error) + ")");
  }
  return std::nullopt;
}

void ShowMessageBox(HWND owner, std::string_view caption, std::string_view text, UINT icon) {
  MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | icon);
}

}  // namespace velmora::win
