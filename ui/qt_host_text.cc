#include "ui/qt_host_text.h"

#include <QFile>
#include <QString>

#include "engine/io/file_system.h"
#include "ui/cp932_text.h"

namespace velmora::ui {

std::string QtHostText::FromCp932(std::string_view cp932) const { return Cp932ToUtf8(cp932); }

std::optional<std::string> QtHostText::PathBytes(std::string_view path) const {
  return QFile::encodeName(QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size())))
      .toStdString();
}

bool QtHostText::IsExistingFile(std::string_view path) const {
  return velmora::IsExistingFile(*PathBytes(path));
}

// The file's name is the host's bytes, UTF-8 as the rest of the message.
std::string QtHostText::Describe(const FileError& error) const {
  return error.Describe(Cp932ToUtf8);
}

}  // namespace velmora::ui
