# orvane_add_test(NAME <name> SOURCES <files...> LIBRARIES <targets...> LABELS <labels...>
#                 [LAUNCHER <command...>])
# Builds one GoogleTest executable and registers its tests with CTest under the given labels;
# LAUNCHER runs it (dbus-run-session, for a private session bus).
find_package(GTest QUIET)
if(NOT GTest_FOUND)
    message(STATUS "GoogleTest not found: tests are not built")
endif()

function(orvane_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT;LAUNCHER" ${ARGN})
    if(NOT GTest_FOUND OR NOT BUILD_TESTING)
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${T_NAME}>)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT})
    if(T_ENVIRONMENT)
        set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
    endif()
endfunction()

# orvane_add_benchmark(NAME <name> SOURCES <files...> LIBRARIES <targets...>)
find_package(benchmark QUIET)
function(orvane_add_benchmark)
    cmake_parse_arguments(B "" "NAME" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ORVANE_BENCHMARKS OR NOT benchmark_FOUND)
        return()
    endif()
    add_executable(${B_NAME} ${B_SOURCES})
    target_link_libraries(${B_NAME} PRIVATE ${B_LIBRARIES} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# orvane_add_fuzzer(NAME <name> SOURCES <files...> LIBRARIES <targets...>)
# A libFuzzer target. The fuzz preset builds everything with clang 16 and libc++; libFuzzer's own
# runtime in Debian is built against libstdc++, so that library is linked in beside it.
function(orvane_add_fuzzer)
    cmake_parse_arguments(F "" "NAME" "SOURCES;LIBRARIES" ${ARGN})
    if(NOT ORVANE_FUZZERS)
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=address,undefined)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.fuzzer-x86_64.a
                    OUTPUT_VARIABLE fuzzer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${fuzzer_runtime}")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-resource-dir
                        OUTPUT_VARIABLE resource_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
        set(fuzzer_runtime "${resource_dir}/lib/linux/libclang_rt.fuzzer-x86_64.a")
    endif()
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBRARIES} "${fuzzer_runtime}"
                          /usr/lib/x86_64-linux-gnu/libstdc++.so.6)
endfunction()
