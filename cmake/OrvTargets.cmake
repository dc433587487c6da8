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

# orv_add_test(<name> SOURCES <files...> [LIBS <libs...>] [OWN_MAIN])
# One executable per test area; every GoogleTest case becomes its own CTest test.
# Without OWN_MAIN the executable links GoogleTest's main.
function(orv_add_test name)
    cmake_parse_arguments(T "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE ${T_LIBS} orv_test_support GTest::gtest)
    if(NOT T_OWN_MAIN)
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    orv_set_warnings(${name})
    orv_add_leak_suppressions(${name})
    gtest_discover_tests(${name}
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# orv_add_fuzz_target(<name> SOURCES <files...> [LIBS <libs...>])
# A libFuzzer target linked against base, built only with ORV_BUILD_FUZZ and clang; CTest runs it
# briefly as <name>.Smoke.
function(orv_add_fuzz_target name)
    cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT ORV_BUILD_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return()
    endif()
    add_executable(${name} ${F_SOURCES})
    target_link_libraries(${name} PRIVATE base ${F_LIBS})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    orv_set_warnings(${name})
    add_test(NAME ${name}.Smoke COMMAND ${name} -runs=20000 -max_len=4096 -seed=1)
    set_tests_properties(${name}.Smoke PROPERTIES LABELS fuzz)
endfunction()
