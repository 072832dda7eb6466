#include "win/gothic_font.h"

#include <utility>

#include "win/wide_text.h"

namespace velmora::win {
namespace {

int CALLBACK NoteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool IsInstalled(const std::wstring& family) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  family.copy(wanted.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

std::wstring InstalledFamily(std::span<const char* const> families) {
  for (const char* family : families) {
    std::wstring name = Wide(family);
    if (IsInstalled(name)) return name;
  }
  return Wide(families.front());
}

GothicFont::GothicFont(const form::FontSetting& setting, int dpi) {
  LOGFONTW font{};
  // The character height, rounded down where places round to the nearest pixel, so that a text
  // that fits its control at 96 dpi fits it at any dpi.
  font.lfHeight = -(setting.pixel_height * dpi / USER_DEFAULT_SCREEN_DPI);
  font.lfWeight = setting.bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfQuality = DEFAULT_QUALITY;
  InstalledFamily(setting.families).copy(font.lfFaceName, LF_FACESIZE - 1);
  font_ = CreateFontIndirectW(&font);
}

GothicFont::~GothicFont() {
  if (font_ != nullptr) DeleteObject(font_);
}

GothicFont::GothicFont(GothicFont&& other) noexcept : font_(std::exchange(other.font_, nullptr)) {}

GothicFont& GothicFont::operator=(GothicFont&& other) noexcept {
  std::swap(font_, other.font_);
  return *this;
}

}  // namespace velmora::win
