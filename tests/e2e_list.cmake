# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# Lists the end-to-end tests for CTest as pytest collects them: each test module on each desktop
# it runs on, a test of its own. A build step (tests/CMakeLists.txt) runs it whenever a module
# changes, and CTest reads what it writes as it starts.
#
#   cmake -De2e=FOLDER -Dpobbin=PROGRAM -Dlist=FILE -Dstamp=FILE -P e2e_list.cmake
#
# The stamp is left only once pytest has listed them all, so that a listing that failed is tried
# again at the next build.
file(REMOVE "${stamp}")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env PYTHONDONTWRITEBYTECODE=1
            /usr/bin/python3 -m pytest --list-sessions -q -p no:cacheprovider
    WORKING_DIRECTORY "${e2e}"
    OUTPUT_VARIABLE listed ERROR_VARIABLE errors RESULT_VARIABLE result)
string(REGEX MATCHALL "test_[a-z0-9_]+ [a-z0-9-]+ [0-9]+" sessions "${listed}")

set(tests "")
foreach(session IN LISTS sessions)
    string(REGEX REPLACE "test_([a-z0-9_]+) ([a-z0-9-]+) ([0-9]+)" "\\1;\\2;\\3" session
           "${session}")
    list(GET session 0 module)
    list(GET session 1 desktop)
    list(GET session 2 count)
    set(name "e2e_${module}_${desktop}")
    string(APPEND tests "add_test(${name} [==[${e2e}/run]==] test_${module}.py "
                        "--desktop=${desktop} [==[--pobbin=${pobbin}]==])\n"
                        "set_tests_properties(${name} PROPERTIES LABELS e2e TIMEOUT 900 "
                        "COST ${count})\n"
                        "list(APPEND e2e_tests ${name})\n")
endforeach()

# pytest ends with 5, "no tests ran", once it has listed them all. A module that did not load is
# missing from the list: one test more fails with what pytest said.
if(NOT sessions OR NOT result MATCHES "^[05]$")
    set(log "${list}.log")
    file(WRITE "${log}" "Not every end-to-end test could be listed: a module did not load "
                        "(scripts/test installs what they need).\n${errors}${listed}")
    string(APPEND tests "add_test(e2e_unlisted [==[${CMAKE_COMMAND}]==] -E cat [==[${log}]==])\n"
                        "set_tests_properties(e2e_unlisted PROPERTIES LABELS e2e "
                        "FAIL_REGULAR_EXPRESSION .)\n"
                        "list(APPEND e2e_tests e2e_unlisted)\n")
else()
    file(TOUCH "${stamp}")
endif()
file(WRITE "${list}" "${tests}")
