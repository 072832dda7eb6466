// velmora-cli: converts one dictionary file from the command line.
//
// Exit status: 0 the conversion completed, 3 it stopped at too many bad lines (only the log was
// written), 1 a file could not be read or written (standard output included), 2 the command line
// was wrong (an output name whose log would replace a file included, and on Windows a name the
// ANSI code page cannot hold) or VELMORA_SCANS names a scan level this processor cannot run.
// SIGINT, SIGTERM, SIGHUP and SIGQUIT (on Windows Ctrl-C, Ctrl-Break and closing the console)
// remove the run's temporary files and end it as the signal would (run_signals.h).
#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "cli/terminal_host.h"
#include "cli/terminal_text.h"
#include "engine/io/file_error.h"
#include "engine/io/replacing_file.h"
#include "engine/io/run_signals.h"
#include "engine/run/converter.h"
#include "engine/simd/scan_level.h"
#include "engine/text/paths.h"
#include "engine/text/quoted_name.h"
#include "velmora_version.h"

namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStopped = 3;

struct OptionFlag {
  const char* name;
  const char* help;
};

// One flag per removal option, in velmora::RemovalOption order.
constexpr OptionFlag kOptionFlags[velmora::kRemovalOptionCount] = {
    {"--readings", "remove kanji readings in braces"},
    {"--pronunciation", "remove the pronunciation field"},
    {"--kana", "remove the katakana pronunciation field"},
    {"--syllables", "remove the syllabification field"},
    {"--inflections", "remove the inflection fields"},
    {"--levels", "remove level and entrance-exam marks"},
    {"--notes", "remove supplementary notes"},
    {"--examples", "remove example sentences"},
};

// The output names refused because of what the log would replace: a mistake on the command line.
bool IsNameRefusal(velmora::FileError::Kind kind) {
  return kind == velmora::FileError::Kind::kLogExtension ||
         kind == velmora::FileError::Kind::kLogIsSource;
}

// text: terminal text (terminal_text.h).
void PrintError(const std::string& text) {
  velmora::WriteTerminalText(stderr, "velmora-cli: " + text + "\n");
}

// Whether the output is where standard output goes (velmora-cli dic.txt /dev/stdout): the closing
// message then goes to standard error, so that it never mixes with the dictionary.
bool OutputIsStandardOutput(const velmora::RunRequest& request) {
  velmora::FileSystem& fs = velmora::FileSystem::Host();
  velmora::FileInfo out, target;
  return fs.Fstat(fileno(stdout), &out) == 0 &&
         fs.Stat(velmora::ResolvedOutputPath(request).c_str(), &target) == 0 &&
         out.SameFileAs(target);
}

}  // namespace

int main(int argc, char** argv) {
  // First of all: --version tells the level, and a run must never take another.
  try {
    velmora::SetScanLevel(std::getenv("VELMORA_SCANS"));
  } catch (const velmora::ScanLevelError& e) {
    PrintError(e.what());
    return kExitUsage;
  }
  CLI::App app{
      "Sorts an English-Japanese dictionary (code page 932, one entry per line) by\n"
      "headword, strips the selected fields and writes the result and a log beside it.",
      "velmora-cli"};
  velmora::RunRequest request;
  velmora::TerminalSettings settings;
  std::array<bool, velmora::kRemovalOptionCount> options{};
  bool all = false;
  app.add_option("SOURCE", request.source, "the dictionary file")->required();
  app.add_option("OUTPUT", request.result,
                 "the output file (default: SOURCE with \"s\" before its extension); a bare name "
                 "goes into SOURCE's folder");
  for (int k = 0; k < velmora::kRemovalOptionCount; ++k) {
    app.add_flag(kOptionFlags[k].name, options[k], kOptionFlags[k].help);
  }
  app.add_flag("--all", all, "all eight removals");
  app.add_flag("-q,--quiet", settings.quiet, "print nothing but errors");
  app.set_version_flag("--version",
                       "velmora-cli " + std::string(velmora::kVersionText) + "\nscans: " +
                           std::string(velmora::ScanLevelName(velmora::ActiveScanLevel())));
  std::vector<std::string> unfit;
  std::vector<std::string> args = velmora::CommandLine(argc, argv, &unfit);
  for (const std::string& name : unfit) {
    PrintError(velmora::QuotedName(name) +
               " holds characters this system's code page cannot hold; name the file in "
               "characters of that code page");
  }
  if (!unfit.empty()) return kExitUsage;
  std::vector<char*> arg_pointers;
  for (std::string& arg : args) arg_pointers.push_back(arg.data());
  try {
    app.parse(static_cast<int>(arg_pointers.size()), arg_pointers.data());
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? kExitDone : kExitUsage;
  }

  for (int k = 0; k < velmora::kRemovalOptionCount; ++k) {
    request.options.Check(static_cast<velmora::RemovalOption>(k), all || options[k]);
  }
  if (request.result.empty()) {
    // No name is made up beside a pipe or a device: that would be a file among the devices.
    if (velmora::IsStream(velmora::FileSystem::Host(), request.source)) {
      PrintError(velmora::QuotedName(request.source) +
                 " is a pipe or a device, beside which no output is made: name the OUTPUT");
      return kExitUsage;
    }
    request.result = velmora::ProposeOutputPath(request.source);
  }
  settings.show_progress = !settings.quiet && velmora::IsTerminal(stderr);

  velmora::EndRunsCleanlyOnSignals();
  velmora::TerminalHost host(settings, OutputIsStandardOutput(request) ? stderr : stdout, stderr);
  velmora::Converter converter;
  try {
    converter.Execute(request, host);
  } catch (const velmora::FileError& e) {
    PrintError(e.Describe(velmora::TerminalText));
    return IsNameRefusal(e.kind()) ? kExitUsage : kExitFailed;
  } catch (const std::exception& e) {
    PrintError(e.what());
    return kExitFailed;
  }
  // As GNU tools do: a result that could not be told is a failure, though the files are written.
  if (host.output_error() != 0) {
    PrintError("cannot write to standard output (" + velmora::ErrorText(host.output_error()) + ")");
    return kExitFailed;
  }
  return converter.ErrorCount < velmora::Converter::kMaxErrors ? kExitDone : kExitStopped;
}
