# kelvor_add_fuzz_target(<name> SOURCES <files...> LIBS <targets...> CORPUS <folder>)
# A libFuzzer target over one reader. Its seed corpus runs as an ordinary CTest test in every
# build: under KELVOR_FUZZ through libFuzzer's own driver, elsewhere through a small driver that
# feeds each file of the folder to the target once (platform/testing/fuzz_main.cpp).
function(kelvor_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE kelvor_fuzz_support ${ARG_LIBS})
    if(KELVOR_FUZZ)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set(driver_options -runs=0)
    else()
        target_link_libraries(${name} PRIVATE kelvor_fuzz_main)
        set(driver_options)
    endif()
    add_test(NAME ${name}.corpus COMMAND ${name} ${driver_options} ${ARG_CORPUS})
    set_tests_properties(${name}.corpus PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS fuzz)
endfunction()
