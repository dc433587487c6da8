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

# orv_add_test(<name> SOURCES <files...> [LIBS <libs...>] [OWN_MAIN] [LABEL <label>])
# One executable per test area; every GoogleTest case becomes its own CTest test.
# Without OWN_MAIN the executable links GoogleTest's main. LABEL puts every case under a CTest
# label (slow: cases that take more than a few seconds, left out of the ordinary run).
function(orv_add_test name)
    cmake_parse_arguments(T "OWN_MAIN" "LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${T_LIBS} orv_test_support GTest::gtest)
    if(NOT T_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    orv_set_warnings(${name})
    orv_add_leak_suppressions(${name})
    set(labels)
    if(T_LABEL)
        set(labels LABELS ${T_LABEL})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300 ${labels})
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
endfunction()
