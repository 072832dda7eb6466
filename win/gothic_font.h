// The window's fonts on Windows: a face of the control table's family list (form_controls.h),
// the first the system has, at the window's dpi.
//
// Windows does not fall back from a missing face to a like one: it takes whatever its mapper
// finds (under Wine a fixed-pitch face, which clips the captions). So the families are tried in
// turn, ＭＳ Ｐゴシック first, and the first that is installed is used.
//
//   GothicFont font(form::Font(form::FontRole::kFormFont), 144);
//   SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), TRUE);
#pragma once

#include <windows.h>

#include <string>

#include "form/form_controls.h"

namespace velmora::win {

// The first of families that the system has; the first of all when it has none.
std::wstring InstalledFamily(std::span<const char* const> families);

// Owns its font. Movable, not copyable.
class GothicFont {
 public:
  GothicFont() = default;
  GothicFont(const form::FontSetting& setting, int dpi);
  ~GothicFont();
  GothicFont(GothicFont&& other) noexcept;
  GothicFont& operator=(GothicFont&& other) noexcept;

  HFONT handle() const { return font_; }

 private:
  HFONT font_ = nullptr;
};

}  // namespace velmora::win
