# Shared settings of the project's own targets.

include(GenerateExportHeader)

function(orv_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(ORV_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# orv_add_leak_suppressions(<target>)
# In sanitizer builds, a program run by the tests ignores the leaks that Qt's platform plugins and
# the GL drivers leave at exit (and only those): see tests/common/LeakSuppressions.cpp.
function(orv_add_leak_suppressions target)
    if(ORV_SANITIZE)
        target_sources(${target} PRIVATE
            ${PROJECT_SOURCE_DIR}/libSrc/base/tests/common/LeakSuppressions.cpp)
    endif()
endfunction()

# orv_keep_libraries_loaded(<target>)
# In sanitizer builds the program unloads no library, so that the leak check can still tell the
# allocations of Qt's platform plugins and the GL driver apart: for every program that runs on a
# virtual display, also when a test starts it.
function(orv_keep_libraries_loaded target)
    if(ORV_SANITIZE)
        target_sources(${target} PRIVATE
            ${PROJECT_SOURCE_DIR}/libSrc/base/tests/common/KeepLibrariesLoaded.cpp)
        target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
    endif()
endfunction()

# The executable of a test area, linked with the test support and GoogleTest (and GoogleTest's
# main unless own_main is set).
function(_orv_test_executable name sources libs own_main)
    add_executable(${name} ${sources})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${libs} orv_test_support GTest::gtest)
    if(NOT own_main)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    orv_set_warnings(${name})
    orv_add_leak_suppressions(${name})
endfunction()

# orv_add_test(<name> SOURCES <files...> [LIBS <libs...>] [OWN_MAIN] [LABEL <label>])
# One executable per test area; every GoogleTest case becomes its own CTest test.
# Without OWN_MAIN the executable links GoogleTest's main. LABEL puts every case under a CTest
# label (slow: cases that take more than a few seconds, left out of the ordinary run).
function(orv_add_test name)
    cmake_parse_arguments(T "OWN_MAIN" "LABEL" "SOURCES;LIBS" ${ARGN})
    _orv_test_executable(${name} "${T_SOURCES}" "${T_LIBS}" "${T_OWN_MAIN}")
    set(labels)
    if(T_LABEL)
        set(labels LABELS ${T_LABEL})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 ${labels})
endfunction()

# orv_add_xvfb_test(<name> {SOURCES <files...> [LIBS <libs...>] [OWN_MAIN] | TARGET <target>}
#                   [NOT_GTEST] [LABELS <labels...>] [SCREEN <WxHxD>] [WM <program>])
# A test executable that runs on a virtual X display: cmake/xvfb-test.sh starts it on an Xvfb
# display of its own, a 1600x1000x24 screen, with QT_QPA_PLATFORM=xcb. With SOURCES the
# executable is made as by orv_add_test; TARGET takes an executable made elsewhere. Every
# GoogleTest case becomes its own CTest test; NOT_GTEST registers the executable as one test named
# <name>. The tests carry the label xvfb plus LABELS; each case has a display of its own, so they
# run in parallel. Made here, the executable links the sanitizer suppressions
# (orv_add_leak_suppressions); a TARGET made elsewhere brings its own. In sanitizer builds no
# library is unloaded, so that the leak check can tell the GL driver's allocations apart. SCREEN
# gives the display another size, e.g. 1366x768x24. WM runs the cases under that window manager
# (cmake/xvfb-wm.sh, e.g. icewm), which frames and places the windows.
function(orv_add_xvfb_test name)
    cmake_parse_arguments(T "OWN_MAIN;NOT_GTEST" "TARGET;SCREEN;WM" "SOURCES;LIBS;LABELS" ${ARGN})
    if(T_TARGET)
        set(target ${T_TARGET})
    else()
        set(target ${name})
        _orv_test_executable(${name} "${T_SOURCES}" "${T_LIBS}" "${T_OWN_MAIN}")
    endif()
    orv_keep_libraries_loaded(${target})
    set(launcher sh ${PROJECT_SOURCE_DIR}/cmake/xvfb-test.sh)
    if(T_SCREEN)
        set(launcher env ORV_XVFB_SCREEN=${T_SCREEN} ${launcher})
    endif()
    if(T_WM)
        set(launcher env ORV_XVFB_WM=${T_WM} ${launcher})
    endif()
    set(properties "LABELS \"xvfb;${T_LABELS}\" TIMEOUT 300")
    if(T_NOT_GTEST)
        add_test(NAME ${name} COMMAND ${launcher} $<TARGET_FILE:${target}>)
        set(cases ${name})
    else()
        # The launcher lists the cases without a display and runs each one on its own.
        set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_XVFB_CASES)
        set(cases "\${${target}_XVFB_CASES}")
    endif()
    # Set from a file CTest reads after the discovered cases, since the discovery flattens lists.
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${name}_xvfb_properties.cmake")
    file(WRITE ${file}
        "foreach(case IN ITEMS ${cases})\n"
        "    set_tests_properties(\"\${case}\" PROPERTIES ${properties})\n"
        "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()

# True when the fuzz targets are built: ORV_BUILD_FUZZ with clang.
macro(orv_fuzz_enabled out)
    if(ORV_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set(${out} TRUE)
    else()
        set(${out} FALSE)
    endif()
endmacro()

orv_fuzz_enabled(ORV_FUZZ_ON)
if(ORV_FUZZ_ON AND NOT ORV_SANITIZE)
    # Programs that link an instrumented library without libFuzzer take its coverage hooks from
    # the sanitizer runtime.
    message(FATAL_ERROR "ORV_BUILD_FUZZ needs ORV_SANITIZE=ON")
endif()
if(ORV_FUZZ_ON AND NOT TARGET orv_fuzz_targets)
    # Every fuzz target and what it links, without the rest of the tree: what CI builds with clang.
    add_custom_target(orv_fuzz_targets)
endif()

# orv_library_settings(<library>)
# Settings every project library shares. With the fuzz targets on, the library carries libFuzzer's
# coverage instrumentation, so the fuzzers are guided by the code they test and not only by their
# own entry file.
function(orv_library_settings target)
    orv_set_warnings(${target})
    orv_fuzz_enabled(fuzz)
    if(fuzz)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()

# orv_add_fuzz_target(<name> SOURCES <files...> [LIBS <libs...>] [CORPUS <folder>])
# A libFuzzer target linked against base, built only with ORV_BUILD_FUZZ and clang; CTest runs it
# briefly as <name>.Smoke, starting from the seed inputs in CORPUS (default: fuzz/corpus beside it).
# The seeds are passed as files, so the smoke run never writes into the source tree.
function(orv_add_fuzz_target name)
    cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    orv_fuzz_enabled(fuzz)
    if(NOT fuzz)
        return()
    endif()
    if(NOT F_CORPUS)
        set(F_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus)
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE base ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    orv_set_warnings(${name})
    file(GLOB seeds CONFIGURE_DEPENDS ${F_CORPUS}/*)
    if(NOT seeds)
        message(FATAL_ERROR "${name}: no seed inputs in ${F_CORPUS}")
    endif()
    list(JOIN seeds "," seedList)
    add_test(NAME ${name}.Smoke
        COMMAND ${name} -runs=20000 -max_len=4096 -seed=1 -seed_inputs=${seedList})
    set_tests_properties(${name}.Smoke PROPERTIES LABELS fuzz)
    add_dependencies(orv_fuzz_targets ${name})
endfunction()
