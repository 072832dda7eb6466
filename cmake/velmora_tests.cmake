# velmora_add_gtests(TARGET): registers a GoogleTest executable's tests with CTest.
#
# Built for this machine, each test becomes a CTest test of its own. Cross-built for Windows, the
# executable is one CTest test that runs under CMAKE_CROSSCOMPILING_EMULATOR (Wine; starting
# Wine for each test would take longer than the tests), without the tests that need POSIX
# (tests/posix_only_tests.cmake), and with a time limit.
include(${PROJECT_SOURCE_DIR}/tests/posix_only_tests.cmake)

# --gtest_filter that leaves the POSIX-only tests out; empty for this machine's own build.
set(VELMORA_PLATFORM_TEST_FILTER "")
if(WIN32)
  list(JOIN VELMORA_POSIX_ONLY_TESTS ":" posix_only)
  set(VELMORA_PLATFORM_TEST_FILTER "--gtest_filter=-${posix_only}")
endif()

set(VELMORA_WINDOWS_TEST_TIMEOUT 600 CACHE STRING "Seconds a test executable may take under Wine")

function(velmora_add_gtests target)
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 ${VELMORA_PLATFORM_TEST_FILTER})
    set_tests_properties(${target} PROPERTIES TIMEOUT ${VELMORA_WINDOWS_TEST_TIMEOUT})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 ${ARGN})
  endif()
endfunction()

# The sources of target that build on this platform: the POSIX-only ones are left out on Windows.
function(velmora_platform_sources target)
  set(sources ${ARGN})
  if(WIN32)
    list(REMOVE_ITEM sources ${VELMORA_POSIX_ONLY_SOURCES})
  endif()
  target_sources(${target} PRIVATE ${sources})
endfunction()
