# Helpers shared by every folder's CMakeLists.txt.

# gs_library(NAME SOURCES ... [DEPS ...]): one static library per source folder.
# Headers are included by their path from the repository root
# ("platform/core/Log.h", "model/Board.h"). That include path is shared by
# every library, so the compiler would let any folder include any header:
# DEPS must name every folder whose headers the library includes, all of them
# lower in the layer order (GS_FOLDERS), and scripts/check-layers fails when
# an include reaches a folder above or one that is not linked.
function(gs_library name)
  cmake_parse_arguments(GS "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${GS_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(GS_DEPS)
    target_link_libraries(${name} PUBLIC ${GS_DEPS})
  endif()
endfunction()

# Every test's time-out in seconds: a deadlock fails its test instead of
# hanging the run. The slowest tests take 15 to 25 s under the address
# sanitizer on a loaded machine; the time-out leaves them five times that.
set(GS_TEST_TIMEOUT 120 CACHE STRING "Seconds a single test may run before it fails")

# Test folders whose binaries open a GL context.
set(GS_GL_LABELS render gui assets view ui menu app widgets tools guided)

# gs_test(NAME LABEL label SOURCES ... [DEPS ...]): one GoogleTest binary,
# registered with CTest test by test and labelled with its folder's name. A
# test of folder X sits in tests/X and links only X and folders below it; every
# test links the platform half of the test support (gs_test_support), and
# names in DEPS the rendering fixture (gs_test_render) or the board pictures
# (gs_test_model) when it uses them.
function(gs_test name)
  cmake_parse_arguments(GS "" "LABEL" "SOURCES;DEPS;PROPERTIES" ${ARGN})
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
    PROPERTIES LABELS ${GS_LABEL} TIMEOUT ${GS_TEST_TIMEOUT} ${environment} ${GS_PROPERTIES}
    DISCOVERY_TIMEOUT 60)
endfunction()

# gs_write_layer_map(FILE): writes, for every target built from this tree, the
# folders of its own sources and of every target it links (following the
# public links of those), one line per target:
#   target|type|folder|own source folders|linked folders|source files
# scripts/check-layers reads it to fail on an include of a folder that a
# target does not link. Paths are relative to the repository root.
function(gs_write_layer_map file)
  set(targets "")
  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${here})
    list(APPEND dirs ${subs})
  endwhile()

  set(lines "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    _gs_source_folders(${target} own files)
    get_target_property(folder ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    # Every target reached through the links, breadth first.
    get_target_property(queue ${target} LINK_LIBRARIES)
    set(seen "")
    set(linked "")
    while(queue)
      list(POP_FRONT queue item)
      # A static library's private links show as $<LINK_ONLY:...>: linked, but
      # not offered to its users' includes.
      if(NOT TARGET "${item}" OR item IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${item})
      get_target_property(imported ${item} IMPORTED)
      if(imported)
        continue()
      endif()
      _gs_source_folders(${item} item_folders item_files)
      list(APPEND linked ${item_folders})
      get_target_property(next ${item} INTERFACE_LINK_LIBRARIES)
      if(next)
        list(APPEND queue ${next})
      endif()
    endwhile()
    list(REMOVE_DUPLICATES linked)
    list(JOIN own " " own)
    list(JOIN linked " " linked)
    list(JOIN files " " files)
    string(APPEND lines "${target}|${type}|${folder}|${own}|${linked}|${files}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

# The repository-relative source files of a target and the folders they sit in.
function(_gs_source_folders target folders_var files_var)
  get_target_property(sources ${target} SOURCES)
  get_target_property(base ${target} SOURCE_DIR)
  set(folders "")
  set(files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${path} NORMALIZE inside)
    if(NOT inside)
      continue()
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    cmake_path(GET relative PARENT_PATH parent)
    list(APPEND files ${relative})
    list(APPEND folders ${parent})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(${folders_var} ${folders} PARENT_SCOPE)
  set(${files_var} ${files} PARENT_SCOPE)
endfunction()
