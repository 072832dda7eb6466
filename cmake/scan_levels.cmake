# velmora_add_test_per_scan_level(TARGET): one CTest entry per scan level (engine/simd/scan_level.h)
# that runs every test of TARGET with VELMORA_SCANS set to that level; on a processor that cannot
# run a level its entry is reported as skipped.
function(velmora_add_test_per_scan_level target)
  foreach(level scalar sse2 avx512)
    add_test(NAME ${target}_scans_${level}
             COMMAND ${target} --gtest_brief=1 ${VELMORA_PLATFORM_TEST_FILTER})
    set_tests_properties(${target}_scans_${level} PROPERTIES
      ENVIRONMENT VELMORA_SCANS=${level}
      SKIP_REGULAR_EXPRESSION "this processor cannot run the ${level} scans")
    if(WIN32)
      set_tests_properties(${target}_scans_${level} PROPERTIES TIMEOUT ${VELMORA_WINDOWS_TEST_TIMEOUT})
    endif()
  endforeach()
endfunction()
