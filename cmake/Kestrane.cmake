# Core code and window code are kept apart. Core targets (the default) never link
# Qt6::Widgets, and a QtWidgets header included from core code stops the compile: the folder
# cmake/core-guard comes first on their include path and holds a qtwidgetsglobal.h that every
# QtWidgets header reaches. Window classes live in windows/ folders (platform/widgets for the
# platform's Qt boxes) whose targets pass WINDOWS. kestrane_check_core_targets() at the end of
# the top CMakeLists.txt walks every core target's link closure and fails the configure if
# Qt6::Widgets is in it.

# Precompiled headers (KESTRANE_PRECOMPILE): the standard library, Qt Widgets and GoogleTest are
# parsed once per target instead of once per source; most of a source's compile time goes
# there. `kind` names a header of cmake/pch.
function(kestrane_pch target kind)
  if(KESTRANE_PRECOMPILE)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
  endif()
endfunction()

# Marks <target> as core: the include guard on its own sources, and a place on the list that
# kestrane_check_core_targets() checks.
function(kestrane_core_target target)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/core-guard)
  endif()
  set_property(GLOBAL APPEND PROPERTY KESTRANE_CORE_TARGETS ${target})
endfunction()

# Unity builds (KESTRANE_UNITY): the sources of a library or test target are compiled sixteen to
# a batch, each batch one file that includes them in turn: the headers and the templates they use
# are compiled once per batch (a cold build compiles about 6 % faster than with eight to a
# batch). A name in one source's anonymous namespace is then seen by the sources after it, so
# within a target such names are unique (a test file keeps its fixtures in a namespace named
# after the file), and a class that a header names holds no member of a type from an anonymous
# namespace (-Wsubobject-linkage).
set(KESTRANE_UNITY_BATCH 16)

# kestrane_library(<target> [WINDOWS] [EXCLUDE <files>...] [DEPS <targets>...])
# Builds every .cpp of the calling folder (not its subfolders) into one static library.
# Headers are included from the repository root: #include "platform/Clock.h".
# WINDOWS: a library of Qt Widgets classes; without it the library is core.
# EXCLUDE: files of the folder that are not part of the library (a program's entry).
function(kestrane_library target)
  cmake_parse_arguments(ARG "WINDOWS" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB cpp CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
    list(REMOVE_ITEM cpp ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT cpp)
    # A folder of headers only (or none yet) is an interface library.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  else()
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    set_target_properties(${target} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON
                          UNITY_BUILD ${KESTRANE_UNITY} UNITY_BUILD_BATCH_SIZE ${KESTRANE_UNITY_BATCH})
    if(ARG_WINDOWS)
      kestrane_pch(${target} widgets)
    else()
      kestrane_pch(${target} std)
    endif()
  endif()
  if(NOT ARG_WINDOWS)
    kestrane_core_target(${target})
  endif()
endfunction()

# kestrane_test(<target> [WINDOWS] [DEPS <targets>...])
# Builds every *Test.cpp of the calling folder into one GoogleTest program registered with CTest.
# WINDOWS: a program that tests window classes (the tests/.../windows folders); without it the
# program is core and links no Qt Widgets.
# Every test runs without a screen, in UTC, with the null audio output: tests/TestMain.cpp sets
# that up, so a test program run by hand behaves as under CTest. (gtest_discover_tests of CMake
# 3.25 cannot pass a list in PROPERTIES: an ENVIRONMENT list would be cut at its first item.)
function(kestrane_test target)
  cmake_parse_arguments(ARG "WINDOWS" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} kestrane_test_main kestrane_test_support GTest::gtest
                        GTest::gmock)
  set_target_properties(${target} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # Test sources are compiled without optimisation: they call into the libraries, which are
  # optimised, and spend next to no time of their own, while optimising their many expanded
  # assertions takes most of their compile time.
  target_compile_options(${target} PRIVATE -O0)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${KESTRANE_UNITY} UNITY_BUILD_BATCH_SIZE ${KESTRANE_UNITY_BATCH})
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  if(ARG_WINDOWS)
    # Window tests click and type through Qt Test, as the window system delivers the events.
    target_link_libraries(${target} PRIVATE Qt6::Test)
    kestrane_pch(${target} test_widgets)
  else()
    kestrane_pch(${target} test)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  if(NOT ARG_WINDOWS)
    kestrane_core_target(${target})
  endif()
endfunction()

# kestrane_bench(<target> SOURCES <files>... DEPS <targets>...)
function(kestrane_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  kestrane_core_target(${target})
endfunction()

# kestrane_fuzz(<target> SOURCES <files>... DEPS <targets>...): a libFuzzer target (clang).
function(kestrane_fuzz target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzz_all ${target})
  kestrane_core_target(${target})
endfunction()

# Fails the configure when a core target links Qt6::Widgets, directly or through any library it
# links, and names the chain that brings it in.
function(kestrane_check_core_targets)
  get_property(core GLOBAL PROPERTY KESTRANE_CORE_TARGETS)
  foreach(target IN LISTS core)
    set(seen "")
    set(queue ${target})
    set(via_${target} ${target})
    while(queue)
      list(POP_FRONT queue item)
      if(item IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${item})
      if(item MATCHES "^Qt[0-9]*::Widgets$")
        message(FATAL_ERROR "Core target ${target} links Qt Widgets (${via_${item}}). Window "
                            "classes belong in a windows/ folder whose target passes WINDOWS.")
      endif()
      if(NOT TARGET ${item})
        continue()
      endif()
      get_target_property(type ${item} TYPE)
      get_target_property(imported ${item} IMPORTED)
      set(links "")
      if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(links ${item} LINK_LIBRARIES)
      endif()
      get_target_property(interface_links ${item} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links interface_links)
        if(link MATCHES "^\\$<LINK_ONLY:([^<>]+)>$")
          set(link ${CMAKE_MATCH_1})
        elseif(link MATCHES "^\\$<" OR link MATCHES "-NOTFOUND$" OR NOT link)
          continue()
        endif()
        if(NOT link IN_LIST seen)
          list(APPEND queue ${link})
          if(NOT DEFINED via_${link})
            set(via_${link} "${via_${item}} -> ${link}")
          endif()
        endif()
      endforeach()
    endwhile()
  endforeach()
  list(LENGTH core count)
  message(STATUS "Core targets checked: ${count}, none links Qt Widgets")
endfunction()
