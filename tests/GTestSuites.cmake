# Run after a test program is linked (cmake -P): lists its cases and writes one ctest entry per
# suite, "<program>:<Suite>", which runs the suite's cases in one process. gtest's brief output keeps
# a passing suite quiet and shows each failing case in full.
# ctest starts the suites listed in SUITE_COSTS (lines "<program>:<Suite> <seconds>") first, the
# longest first, so that a long suite does not start last and hold up the whole run.
#   -D TEST_PROGRAM=<path> -D TEST_NAME=<program> -D CTEST_FILE=<out> -D SUITE_TIMEOUT=<seconds>
#   -D SUITE_COSTS=<file>
execute_process(
    COMMAND "${TEST_PROGRAM}" --gtest_list_tests
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE status
    TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests failed (${status}):\n${listing}")
endif()

set(costs "")
if(SUITE_COSTS AND EXISTS "${SUITE_COSTS}")
    file(STRINGS "${SUITE_COSTS}" costs REGEX "^[^#]")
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
        foreach(cost IN LISTS costs)
            if(cost MATCHES "^([^ ]+) +([0-9.]+)$" AND CMAKE_MATCH_1 STREQUAL test)
                string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES COST ${CMAKE_MATCH_2})\n")
            endif()
        endforeach()
    endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
