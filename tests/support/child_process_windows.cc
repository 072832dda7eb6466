// The Windows side of child_process.h: CreateProcess, the child's standard output and error
// handed to it as inheritable handles of the two files.
#include <gtest/gtest.h>
#include <windows.h>

#include "tests/support/child_process.h"

namespace velmora::testing {
namespace {

// One argument as the C runtime's parser of a command line reads it back.
std::string Quoted(const std::string& arg) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

HANDLE Inheritable(const std::string& path) {
  // bInheritHandle TRUE lets CreateProcess with inheritance on hand the handles to the child; the
  // share flags let the test read the files while they are open, and CREATE_ALWAYS empties an old
  // file.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), GENERIC_WRITE,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ChildProcess::ChildProcess(const TempDir& dir, std::vector<std::string> argv, ChildSetup setup)
    : out_path_(dir.File("stdout.txt")), err_path_(dir.File("stderr.txt")) {
  // Options only the POSIX side can honour fail the test and leave process_ null, so Wait returns
  // the default outcome.
  if (setup.file_size != 0 || setup.ignored_signal != 0 ||
      setup.stdout_kind != ChildSetup::Stdout::kCaught) {
    ADD_FAILURE()
        << "Windows children take no file size limit, ignored signal or other standard output";
    return;
  }
  std::string command_line;
  // argv[0] is quoted too, since the child parses its whole argument list from this one line.
  for (const std::string& arg : argv)
    command_line += (command_line.empty() ? "" : " ") + Quoted(arg);
  HANDLE out = Inheritable(out_path_);
  HANDLE err = Inheritable(err_path_);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  // The child reads the test's own standard input.
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION started{};
  // CreateProcessA may write into the command line buffer, hence data() of a string that can be
  // changed.
  if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
      CreateProcessA(argv[0].c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     nullptr, &startup, &started)) {
    // Only the process handle is kept, for Wait and the destructor.
    CloseHandle(started.hThread);
    process_ = started.hProcess;
  } else {
    ADD_FAILURE() << "cannot start " << argv[0] << " (error " << GetLastError() << ")";
  }
  // The child holds its own inherited copies, so the parent's can go whether or not the start
  // worked.
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
}

ChildProcess::~ChildProcess() {
  if (process_ == nullptr) return;
  // A child still running here ends with exit code 1.
  TerminateProcess(process_, 1);
  WaitForSingleObject(process_, INFINITE);
  CloseHandle(process_);
}

// Every call fails the test, whatever the signal number.
void ChildProcess::Signal(int) { ADD_FAILURE() << "Windows children get no signals"; }

ChildOutcome ChildProcess::Wait() {
  ChildOutcome outcome;
  if (process_ == nullptr) return outcome;
  WaitForSingleObject(process_, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  CloseHandle(process_);
  process_ = nullptr;
  // signal stays 0: a Windows child ending is always reported as an exit code.
  outcome.exit_status = static_cast<int>(code);
  outcome.out = ReadFile(out_path_);
  outcome.err = ReadFile(err_path_);
  return outcome;
}

ChildOutcome RunChild(const TempDir& dir, std::vector<std::string> argv, ChildSetup setup) {
  return ChildProcess(dir, std::move(argv), setup).Wait();
}

}  // namespace velmora::testing
