# SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
# SPDX-License-Identifier: MIT

# The windows' geometry as designed (geometry.txt), read once as the build is set up and handed
# to the C++ tests and the benchmarks as a header of constants, pobbin_designed_geometry. A line
# misread would hold the program against the wrong design, or against none: it stops the build.
set(designed_geometry "${CMAKE_CURRENT_LIST_DIR}/geometry.txt")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${designed_geometry}")
file(STRINGS "${designed_geometry}" geometry_lines)
set(number "[ \t]+(-?[0-9]+)")
set(geometry_line "^([A-Za-z0-9.]+)${number}${number}${number}${number}[ \t]*$")
set(designed_names "")
set(designed_rects "")
foreach(line IN LISTS geometry_lines)
    if(line MATCHES "^[ \t]*(#|$)")
        continue()
    endif()
    if(NOT line MATCHES "${geometry_line}" OR CMAKE_MATCH_1 IN_LIST designed_names)
        message(FATAL_ERROR "${designed_geometry}: expected a new name and four numbers: ${line}")
    endif()
    list(APPEND designed_names "${CMAKE_MATCH_1}")
    string(APPEND designed_rects "    {\"${CMAKE_MATCH_1}\", ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, "
                                 "${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}},\n")
endforeach()
configure_file("${CMAKE_CURRENT_LIST_DIR}/designed_geometry.h.in"
    "${PROJECT_BINARY_DIR}/designed/designed_geometry.h" @ONLY)

add_library(pobbin_designed_geometry INTERFACE)
target_include_directories(pobbin_designed_geometry INTERFACE "${PROJECT_BINARY_DIR}/designed")
