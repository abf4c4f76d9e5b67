# Run after a test program is linked (cmake -P): lists its cases and writes one ctest entry per
# suite, "<program>:<Suite>", which runs the suite's cases in one process. gtest's brief output keeps
# a passing suite quiet and shows each failing case in full.
#   -D TEST_PROGRAM=<path> -D TEST_NAME=<program> -D CTEST_FILE=<out> -D SUITE_TIMEOUT=<seconds>
execute_process(
    COMMAND "${TEST_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()

set(script "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
    # A suite line starts in the first column and ends with "."; parametrised suites carry a comment.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        if(suite MATCHES "^DISABLED_")
            continue()
        endif()
        set(test "${TEST_NAME}:${suite}")
        string(APPEND script
            "add_test([==[${test}]==] [==[${TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
            "set_tests_properties([==[${test}]==] PROPERTIES TIMEOUT ${SUITE_TIMEOUT})\n")
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
