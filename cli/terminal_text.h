// Text for the terminal, in the encoding each system's terminal reads; one side for POSIX
// (terminal_text_posix.cc) and one for Windows (terminal_text_windows.cc).
//
// The engine's texts are code page 932 bytes and its paths are the system's own file-name bytes.
// TerminalText turns the first into the second's encoding, so a message can put both side by side:
// UTF-8 on POSIX, the ANSI code page on Windows (932 on a Japanese system, where the texts pass as
// they are). WriteTerminalText writes such text to a stream: on Windows a console gets it as
// UTF-16 (WriteConsoleW), so that it reads right whatever the console's code page; a file or a
// pipe gets the bytes, as Japanese Windows programs expect them.
//
//   WriteTerminalText(stdout, TerminalText(cp932_message) + "\n");  // 0, or the errno of a failure
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// A byte sequence the code page does not define becomes U+FFFD on POSIX and '?' on Windows (as
// does a character that the ANSI code page lacks).
std::string TerminalText(std::string_view cp932);

// Returns 0, or the errno of the write (or flush) that failed.
int WriteTerminalText(std::FILE* stream, std::string_view text);

bool IsTerminal(std::FILE* stream);

// The arguments as the program got them. On Windows, each argument that the ANSI code page cannot
// hold goes into *unfit too, as Windows hands it over: with '?' for each character the code page
// lacks, a name no file can have. On POSIX *unfit stays empty.
std::vector<std::string> CommandLine(int argc, char** argv, std::vector<std::string>* unfit);

}  // namespace velmora
