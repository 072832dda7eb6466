# GoogleTest for a cross-build: Debian's sources (package googletest, /usr/src/googletest) built
# with the same toolchain as the tests, since a test and its GoogleTest must share one runtime.
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Not our code: our warning flags (and -Werror) are not its business.
target_compile_options(gtest PRIVATE -w)
