# Helpers for the project's own targets: one static library per source
# folder, GoogleTest executables that CTest runs under Wine, and what a test
# or benchmark program installs at its start.
include(GoogleTest)

# Precompiled headers. A Windows source preprocesses to some 150-200
# thousand lines, half of them windows.h, before its own code: the Windows
# headers, the standard library's common headers and the class library's
# core and window headers are compiled once, by orvanta_platform_core, and
# every project library reuses that (test programs reuse the same headers
# with GoogleTest's, compiled once by orvanta_test_support). They are
# included ahead of every C++ source of those targets, the Windows-free ones
# too: the native build (tests/native) still compiles those without any
# Windows header and runs their tests, so they stay free of it. A
# Windows-free source that meets a name windows.h also declares must name
# its own function with its namespace (a call through a using-directive
# would be ambiguous).
# They are on because a build must fit a two-core machine: a sample of 52
# sources (30 of the product, 22 tests), each time with an empty ccache in
# depend mode, two at a time on two cores took 97-99 s with them and
# 145-161 s without (a third less); six at a time on six cores 47.8 s
# against 47.5 s (even: the six compiles' kernel time, each mapping the
# 189 MB header, eats what they save). A single compile takes half as long
# (wall/DrawWndPageLoad.cpp: 1.6 s against 3.4 s). GCC writes a header's
# bytes differently on each run, so a fresh clone's sources hit in ccache
# only because the header's own build was a hit too: should that entry be
# missing from the cache, every source misses once.
# scripts/pch-measure.sh compares whole builds with and without them;
# -DORVANTA_PRECOMPILED_HEADERS=OFF turns them off.
option(ORVANTA_PRECOMPILED_HEADERS "Compile the common headers once" ON)
set(ORVANTA_PCH_HEADERS
    # winsock2.h must come before windows.h (which would bring winsock.h).
    # The project's headers are named from the top folder, not by their full
    # path: the generated header then reads the same in every clone, and so
    # ccache finds the compiled header a clone at another path compiled
    # (with full paths every fresh clone compiled everything again).
    <winsock2.h> <windows.h> <commctrl.h>
    <algorithm> <array> <atomic> <cstdarg> <cstdint> <cstring> <functional> <map> <memory>
    <mutex> <string> <unordered_map> <utility> <vector>
    [["platform/core/CString.h"]] [["platform/core/Object.h"]]
    [["platform/core/CmdTarget.h"]] [["platform/core/Geometry.h"]]
    [["platform/core/Debug.h"]] [["platform/core/Exceptions.h"]]
    [["platform/core/Archive.h"]] [["platform/core/CollectionElements.h"]]
    [["platform/core/Array.h"]]
    [["platform/ui/WindowMessages.h"]] [["platform/ui/MessageMap.h"]]
    [["platform/ui/Wnd.h"]] [["platform/ui/GdiObject.h"]]
    [["platform/ui/DC.h"]])

# orvanta_precompiled_headers(TARGET OWNER [EXTRA headers...]): TARGET
# compiles the common headers (and EXTRA) when it is OWNER, else reuses
# OWNER's. A reusing target must compile with the owner's flags and with no
# macro the headers read defined differently (GCC, told -Winvalid-pch,
# warns and reads the headers themselves if one is).
function(orvanta_precompiled_headers target owner)
    if(NOT ORVANTA_PRECOMPILED_HEADERS)
        return()
    endif()
    if(target STREQUAL owner)
        # C++ sources only (a ">" inside a generator expression is written $<ANGLE-R>).
        set(headers)
        foreach(header IN LISTS ORVANTA_PCH_HEADERS ARGN)
            string(REPLACE ">" "$<ANGLE-R>" header "${header}")
            list(APPEND headers "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
        endforeach()
        target_precompile_headers(${target} PRIVATE ${headers})
    else()
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
endfunction()

# Batched compiles. A library's sources are compiled a few at a time, each
# batch one translation unit that includes them in turn: what their headers
# declare beyond the precompiled ones is parsed, and the inline functions
# they share are instantiated and optimised, once per batch instead of once
# per source. scripts/batch_sources.py chooses the batches: sources that
# would meet through a name of internal linkage (the same helper in two
# files, or one's helper named in the other) are kept apart, and a source
# with a using-directive, #define, #undef or #pragma ends its batch;
# the test Build.BatchesShareNoInternalName checks a build folder's batches
# against the sources as they are. The batch files include the sources by
# their path from the top folder, so they read the same in every clone and
# ccache finds what another clone compiled. -DORVANTA_BATCHED_BUILD=OFF
# compiles every source on its own (an edit then recompiles only its file).
option(ORVANTA_BATCHED_BUILD "Compile the product's libraries in batches of sources" ON)
set(ORVANTA_BATCH_SIZE 8 CACHE STRING "Sources per batch of a batched library")

# orvanta_batch_sources(TARGET SOURCES...): compiles TARGET's sources from
# the source tree in batches (scripts/batch_sources.py chooses them); the
# others (generated ones, and those marked SKIP_UNITY_BUILD_INCLUSION) on
# their own.
find_program(PYTHON3 python3 REQUIRED)
function(orvanta_batch_sources target)
    set(members)
    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        file(RELATIVE_PATH relative "${CMAKE_SOURCE_DIR}" "${path}")
        file(RELATIVE_PATH in_build "${CMAKE_BINARY_DIR}" "${path}")
        get_source_file_property(alone "${path}" SKIP_UNITY_BUILD_INCLUSION)
        if(NOT path MATCHES "\\.cpp$" OR relative MATCHES "^\\.\\." OR NOT in_build MATCHES "^\\.\\." OR alone)
            continue()
        endif()
        list(APPEND members "${relative}")
        set_source_files_properties("${path}" PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    if(NOT members)
        return()
    endif()
    execute_process(
        COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/batch_sources.py write ${CMAKE_SOURCE_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/batches ${target} ${ORVANTA_BATCH_SIZE} ${members}
        OUTPUT_VARIABLE batches OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "Could not batch ${target}'s sources")
    endif()
    string(REPLACE "\n" ";" batches "${batches}")
    target_sources(${target} PRIVATE ${batches})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scripts/batch_sources.py)
endfunction()

# orvanta_library(NAME SOURCES... [LIBS libs...])
function(orvanta_library name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
    orvanta_precompiled_headers(${name} orvanta_platform_core)
    if(ORVANTA_BATCHED_BUILD)
        orvanta_batch_sources(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
    endif()
endfunction()

# A program of pure-logic tests runs all its cases in one process.
set(ORVANTA_UNIT_PROGRAM_TIMEOUT 900)
# The line a test program writes when every test it was given ran and
# passed (tests/support/test_main.cpp). CTest passes a test on that line
# alone: a program ended early from inside a test, by any road and with
# any exit status, or one whose tests failed, never writes it.
set(ORVANTA_EVERY_TEST_RAN "ORVANTA: every test given ran and passed")
# CTest starts the tests of the highest COST first; the timings of an
# earlier run in the same build folder give the others theirs (seconds).
set(ORVANTA_LONG_TEST_COST 1000)

# orvanta_test_compile_options(TARGET): test code is built without debug
# information. The test programs are linked without it (below), so it only
# cost time: a third of a test source's compile time went into writing it.
# (-DORVANTA_TEST_DEBUG_INFO=ON keeps it, to step through a test's own code.)
# It is also optimised less (-Og; the product's libraries it tests keep
# -O2): with the common headers precompiled, optimising is a large part of
# what is left of a test source's compile, and -O1 took a sixth to a fifth
# off it (25 test sources on two cores: 42 s against 49-54 s), -Og another
# eighth (24 test sources, eight at a time: 96 processor-seconds against
# 109). -O0 saves less than -Og and writes objects five times the size
# (every inline helper kept). A test's time goes into the product's code
# and Wine, not into its own code.
# The test programs' precompiled header is compiled with the same options
# by its owner (orvanta_test_support), as the sources that use it are.
option(ORVANTA_TEST_DEBUG_INFO "Compile test code with debug information" OFF)
function(orvanta_test_compile_options target)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Og>)
    if(NOT ORVANTA_TEST_DEBUG_INFO)
        target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-g0>)
    endif()
endfunction()

# orvanta_program_services(TARGET): links the test or benchmark program
# TARGET the testsupport::InstallProgramServices its start calls
# (tests/support/program_services.h): the toolkit's hand-overs when the
# program links orvanta_toolkit, directly or through any library it links,
# else an empty one. Decided once every target of the build is known (at the
# end of the top folder), so a library defined after the program counts too.
function(orvanta_program_services target)
    # A deferred call reads its arguments' variables when it runs: the name
    # is written into it now.
    cmake_language(EVAL CODE
        "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _orvanta_link_program_services [[${target}]])")
endfunction()

function(_orvanta_link_program_services target)
    set(seen)
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending item)
        # A library linked through a static library's private dependency is
        # named $<LINK_ONLY:...>; any other generator expression, and the
        # markers of a link made from another folder (::@...), name nothing
        # the program links for sure.
        if(item MATCHES "^\\$<LINK_ONLY:([^$<>]+)>$")
            set(item ${CMAKE_MATCH_1})
        endif()
        if(item IN_LIST seen OR item MATCHES "^::@|\\$<" OR NOT TARGET ${item})
            continue()
        endif()
        list(APPEND seen ${item})
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(aliased)
            list(APPEND pending ${aliased})
            continue()
        endif()
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(libraries ${item} ${property})
            if(libraries)
                list(APPEND pending ${libraries})
            endif()
        endforeach()
    endwhile()
    if(orvanta_toolkit IN_LIST seen)
        target_link_libraries(${target} PRIVATE orvanta_program_services_toolkit)
    else()
        target_link_libraries(${target} PRIVATE orvanta_program_services_none)
    endif()
endfunction()

set(ORVANTA_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
file(MAKE_DIRECTORY ${ORVANTA_SCREENSHOT_DIR})

# orvanta_test(NAME SOURCES... [LIBS libs...] [DISPLAY] [SERIAL] [LABELS labels...])
# DISPLAY marks programs that open windows: ./test runs them under Xvfb when
# there is no screen, and they keep the shared pointer parked. Each of their
# test cases is a CTest test of its own (its own process, named
# "Suite.Case"), so a window one case leaves or the focus it takes cannot
# spoil the next. A program without DISPLAY (label "unit": no window, no
# display, no real pointer) is one CTest test named after the program
# (e.g. "link_network_link_test"), all its cases in one process: a Wine
# start costs more than most such cases, and GoogleTest's output, shown on
# a failure, names the failing case. Tests run in parallel, so anything one
# binds or writes must be its own (tests/support/test_paths.h). SERIAL tests
# run alone on their display (they move the real pointer or press real
# keys), as do DISPLAY programs built from an *_input_test.cpp and the single
# window tests ORVANTA_ALONE_TESTS names: when ./test has started extra seats
# (a display, a Wine prefix and a wineserver each; their count is the
# variable ORVANTA_SEATS when CTest reads the tests) each such test is given
# a seat in turn (ORVANTA_SEAT) and runs alone on it (a lock per seat),
# while the other tests go on on the main display; without seats they run
# alone. The tests
# ORVANTA_TIMED_ALONE_TESTS names time the window's answers: they always run
# alone on the machine. The pure-logic programs ORVANTA_PER_CASE_PROGRAMS
# names keep one process per case, as window tests do. The tests and
# programs ORVANTA_LONG_TESTS names are started first (a COST above any
# test's time in seconds).
function(orvanta_test name)
    cmake_parse_arguments(A "DISPLAY;SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
    # Test programs carry the program's own resources (string tables,
    # dialog templates, language files), as Orvanta.exe does.
    add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS} $<TARGET_OBJECTS:orvanta_res>)
    target_link_libraries(${name} PRIVATE orvanta_test_support ${A_LIBS})
    orvanta_program_services(${name})
    orvanta_test_compile_options(${name})
    orvanta_precompiled_headers(${name} orvanta_test_support)
    # A test program without its debug information is a tenth of the size:
    # a hundred of them would otherwise fill the disk of a build machine.
    target_link_options(${name} PRIVATE -Wl,--strip-debug)
    set(labels ${A_LABELS} unit)
    set(environment "ORVANTA_SCREENSHOTS=Z:${ORVANTA_SCREENSHOT_DIR}" "ORVANTA_TEST_TMP=Z:${CMAKE_BINARY_DIR}/testtmp")
    if(A_DISPLAY)
        list(REMOVE_ITEM labels unit)
        list(APPEND labels display)
        # The shared pointer rests where no window lies (tests/support/input_driver.h).
        list(APPEND environment ORVANTA_PARK_POINTER=1)
        # A window-test program named *_input_test moves the pointer or
        # presses real keys: it runs alone, in whichever folder it is.
        foreach(source IN LISTS A_SOURCES A_UNPARSED_ARGUMENTS)
            if(source MATCHES "_input_test\\.cpp$")
                set(A_SERIAL TRUE)
            endif()
        endforeach()
    endif()
    if(NOT A_DISPLAY AND NOT name MATCHES "${ORVANTA_PER_CASE_PROGRAMS}")
        add_test(NAME ${name} COMMAND ${name})
        # The whole program has the time its slowest cases had each.
        set_tests_properties(${name} PROPERTIES
            LABELS "${labels}"
            PASS_REGULAR_EXPRESSION "${ORVANTA_EVERY_TEST_RAN}"
            TIMEOUT ${ORVANTA_UNIT_PROGRAM_TIMEOUT}
            RUN_SERIAL ${A_SERIAL}
            ENVIRONMENT "${environment}")
        if(name MATCHES "${ORVANTA_LONG_TESTS}")
            set_tests_properties(${name} PROPERTIES COST ${ORVANTA_LONG_TEST_COST})
        endif()
        return()
    endif()
    # Listed once, right after the link, while the build runs other steps
    # beside it: listed when CTest starts instead, the hundred programs of a
    # fresh build folder started one after another for a minute before the
    # first test ran.
    gtest_discover_tests(${name}
        DISCOVERY_MODE POST_BUILD
        DISCOVERY_TIMEOUT 120
        TEST_LIST ${name}_TESTS)
    # The discovered tests' file writes every item of a property given to
    # gtest_discover_tests as a word of its own: of a list (two variables of
    # the environment) only the first item would stay the value, and the rest
    # would be read as property names. The properties are set instead from a
    # file CTest reads after that one, on the tests it listed.
    set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    file(CONFIGURE OUTPUT ${properties_file} @ONLY CONTENT [==[
if(@name@_TESTS)
    set_tests_properties(${@name@_TESTS} PROPERTIES
        LABELS [=[@labels@]=]
        PASS_REGULAR_EXPRESSION [=[@ORVANTA_EVERY_TEST_RAN@]=]
        TIMEOUT 300
        ENVIRONMENT [=[@environment@]=])
    set(alone_program "@A_SERIAL@")
    foreach(test IN LISTS @name@_TESTS)
        if(test MATCHES [=[@ORVANTA_LONG_TESTS@]=])
            set_tests_properties(${test} PROPERTIES COST @ORVANTA_LONG_TEST_COST@)
        endif()
        if(test MATCHES [=[@ORVANTA_TIMED_ALONE_TESTS@]=])
            set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
        elseif(alone_program OR test MATCHES [=[@ORVANTA_ALONE_TESTS@]=])
            if("$ENV{ORVANTA_SEATS}" MATCHES "^[1-9][0-9]*$")
                # The seats in turn; one seat's tests run one at a time.
                if(NOT DEFINED orvanta_seat_turn)
                    set(orvanta_seat_turn 0)
                endif()
                math(EXPR seat "${orvanta_seat_turn} % $ENV{ORVANTA_SEATS} + 1")
                math(EXPR orvanta_seat_turn "${orvanta_seat_turn} + 1")
                set_tests_properties(${test} PROPERTIES
                    RESOURCE_LOCK orvanta_seat_${seat}
                    ENVIRONMENT ORVANTA_SEAT=${seat})
            else()
                set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
            endif()
        endif()
    endforeach()
endif()
]==])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()
