# kelvor_add_tests(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per folder; each test case runs as its own CTest test with the offscreen
# Qt platform and a Windows directory of its own (see platform/testing/test_main.cpp). The folder's
# fixtures are found through KELVOR_TEST_DATA, its tests/data path.
include(GoogleTest)
function(kelvor_add_tests name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kelvor_test_main ${ARG_LIBS})
    target_compile_definitions(${name} PRIVATE KELVOR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
        DISCOVERY_TIMEOUT 60)
endfunction()
