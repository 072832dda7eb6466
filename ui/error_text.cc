/*
 * Turns any exception into error-box text by rethrowing it. A FileError describes itself in UTF-8,
 * other exceptions have their what() decoded from code page 932, and anything else gets a fixed
 * text.
 */
#include "ui/error_text.h"

#include <stdexcept>

#include "engine/io/file_error.h"
#include "ui/cp932_text.h"

namespace velmora::ui {

QString DescribeException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const FileError& e) {
    return QString::fromStdString(e.Describe(Cp932ToUtf8));
  } catch (const std::exception& e) {
    return DecodeCp932(e.what());
  } catch (...) {
    return QStringLiteral("不明なエラーが発生しました");
  }
}

}  // namespace velmora::ui
