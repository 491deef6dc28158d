# Helpers for the project's own targets: one static library per source
# folder, and GoogleTest executables that CTest runs under Wine.
include(GoogleTest)

# orvanta_library(NAME SOURCES... [LIBS libs...])
function(orvanta_library name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${A_SOURCES} ${A_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

set(ORVANTA_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
file(MAKE_DIRECTORY ${ORVANTA_SCREENSHOT_DIR})

# orvanta_test(NAME SOURCES... [LIBS libs...] [DISPLAY] [SERIAL] [LABELS labels...])
# Every test case becomes its own CTest test (its own process), so tests run
# in parallel and anything one binds or writes must be its own. DISPLAY marks
# tests that open windows: ./test runs them under Xvfb when there is no screen,
# and they keep the shared pointer parked. SERIAL tests run alone (they move
# the real pointer or press real keys), as do DISPLAY programs built from an
# *_input_test.cpp and the single tests ORVANTA_ALONE_TESTS names.
function(orvanta_test name)
    cmake_parse_arguments(A "DISPLAY;SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
    # Test programs carry the program's own resources (string tables,
    # dialog templates, language files), as Orvanta.exe does.
    add_executable(${name} ${A_SOURCES} ${A_UNPARSED_ARGUMENTS} $<TARGET_OBJECTS:orvanta_res>)
    target_link_libraries(${name} PRIVATE orvanta_test_support ${A_LIBS})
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
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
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
        TIMEOUT 300
        RUN_SERIAL @A_SERIAL@
        ENVIRONMENT [=[@environment@]=])
    foreach(test IN LISTS @name@_TESTS)
        if(test MATCHES [=[@ORVANTA_ALONE_TESTS@]=])
            set_tests_properties(${test} PROPERTIES RUN_SERIAL TRUE)
        endif()
    endforeach()
endif()
]==])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${properties_file})
endfunction()
