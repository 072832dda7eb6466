/*
 * Rethrows the exception to choose its text by type: a FileError's full description, another
 * exception's what() decoded from code page 932, or else a fixed message.
 */
#include "form/error_text.h"

#include <stdexcept>

#include "form/form_texts.h"

namespace velmora::form {

std::string DescribeException(std::exception_ptr error, const HostText& text) {
  try {
    std::rethrow_exception(error);
  } catch (const FileError& e) {
    return text.Describe(e);
  } catch (const std::exception& e) {
    return text.FromCp932(e.what());
  } catch (...) {
    return std::string(kUnknownError);
  }
}

}  // namespace velmora::form
