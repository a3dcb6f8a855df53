# Helpers shared by every folder's CMakeLists.txt.

# gs_library(NAME SOURCES ... [DEPS ...]): one static library per source folder.
# Headers are included by their path from the repository root
# ("platform/core/Log.h", "model/Board.h").
function(gs_library name)
  cmake_parse_arguments(GS "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${GS_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(GS_DEPS)
    target_link_libraries(${name} PUBLIC ${GS_DEPS})
  endif()
endfunction()

# Test folders whose binaries open a GL context.
set(GS_GL_LABELS render gui assets view ui app widgets tools guided)

# gs_test(NAME LABEL label SOURCES ... [DEPS ...]): one GoogleTest binary,
# registered with CTest test by test and labelled with its folder's name.
function(gs_test name)
  cmake_parse_arguments(GS "" "LABEL" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${GS_SOURCES})
  target_link_libraries(${name} PRIVATE ${GS_DEPS} gs_test_support GTest::gtest GTest::gtest_main Threads::Threads)
  # Tests that draw through Mesa and SDL run without LeakSanitizer: its pass at
  # exit crashes inside the loaded GL driver now and then, and the driver's own
  # allocations are not ours to report. Address and UB checks stay on.
  set(environment "")
  if(GS_LABEL IN_LIST GS_GL_LABELS)
    set(environment ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${GS_LABEL} ${environment}
    DISCOVERY_TIMEOUT 60)
endfunction()
