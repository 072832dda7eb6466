/*
 * Decodes code page 932 bytes with Qt's windows-31j decoder, either to a QString or on to UTF-8.
 */
#include "ui/cp932_text.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <stdexcept>

namespace velmora::ui {

QString DecodeCp932(std::string_view cp932) {
  // A fresh decoder on each call, so no decoding state carries over from one text to the next.
  QStringDecoder decoder("windows-31j");
  if (!decoder.isValid()) {
    throw std::runtime_error("this Qt has no code page 932 decoder (it was built without ICU)");
  }
  return decoder.decode(QByteArrayView(cp932.data(), static_cast<qsizetype>(cp932.size())));
}

std::string Cp932ToUtf8(std::string_view cp932) { return DecodeCp932(cp932).toStdString(); }

}  // namespace velmora::ui
