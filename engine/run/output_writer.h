// The output writer: the last phase of a run, which puts DicLines into the output file.
//
// The rule: every line that is not empty, in list order, each followed by CR LF, and nothing else.
// Empty lines (the rejected entries and those the passes emptied) leave no trace. The file is
// written all or nothing: output is a ReplacingFile (replacing_file.h), which takes the place of
// any old file only when its caller finishes it, so a failure leaves the old file as it was.
//
//   ReplacingFile output(fs, path, mode);
//   WrittenCount = WriteOutputLines(DicLines, output, progress);  // {"a", "", "b"} -> "a\r\nb\r\n", 2
//   output.Finish();
#pragma once

#include <cstdint>

#include "engine/io/line_list.h"
#include "engine/io/replacing_file.h"
#include "engine/run/run_progress.h"

namespace velmora {

// Writes the lines of DicLines, which it only reads, by the rule above, showing the line progress
// a block of lines at a time; returns how many lines it wrote (the run's WrittenCount). Throws
// FileError.
int32_t WriteOutputLines(const LineList& DicLines, ReplacingFile& output, RunProgress& progress);

}  // namespace velmora
