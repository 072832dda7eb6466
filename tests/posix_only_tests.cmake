# The tests left out of the Windows run, and why: the one place that says so.
#
# Test sources that need POSIX to build at all.
set(VELMORA_POSIX_ONLY_SOURCES
  # owners, groups and modes kept (chown, chmod, geteuid) and symbolic links followed
  io/replacing_file_test.cc
  # unreadable files and locked folders (chmod), FIFOs and device nodes (mkfifo, mknod)
  bad_paths_test.cc
  # a full disk made as a small tmpfs (mount), beside a file system that fails on purpose
  disk_full_test.cc
  # runs ended by signals (kill, SIGXFSZ through setrlimit, nohup's ignored signals)
  interrupted_write_test.cc
  # signals between the two renames (raise, death tests by signal) and the umask
  replaced_files_test.cc
)
# Tests, by GoogleTest name, that build on Windows but test what only POSIX has.
set(VELMORA_POSIX_ONLY_TESTS
  # the process's mappings read from /proc/self/smaps, which under Wine are the Wine loader's
  SystemPagesTest.*
  # '/' paths in UTF-8: the Windows build's host form is kWindowsPaths, tested on its own
  HostPathsTest.*
  # the child's environment set through /usr/bin/env (the per-level CTest entries still run the
  # command-line tests at every level under Wine)
  CliTest.RunsAtTheScanLevelItIsGiven
  # standard output on /dev/full, where every write fails: Windows has no such device
  CliTest.MessageThatCannotBeWrittenExitsWith1
  # the messages' UTF-8: on Windows a redirected message is in the ANSI code page (WindowsCliTest)
  CliTest.ConvertsIntoProposedNameAndPrintsTheMessageInUtf8
  CliTest.HundredBadLinesStopWithStatus3AndWriteOnlyTheLog
  CliTest.FailuresNameTheFileAndExitWith1Or2ForARefusedName
)
