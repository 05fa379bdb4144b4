# Build settings of the test programs (every executable that links GoogleTest);
# nothing in the folders changes.
#
# Optimisation (TF_TEST_OPT, e.g. -O1): the test programs' own sources may be
# compiled with less optimisation than the product, which stays at the build
# type's level; the code under test is the product's either way.
#
# Unity builds (TF_TEST_UNITY): the sources of a test program are compiled a few
# at a time as one translation unit (cmake/TfUnity.cmake); without Universal
# Ctags and python3 they are compiled one by one.
#
# Paths (tf_test_paths): definitions that carry an absolute path, such as
# TF_TEST_DATA_DIR="<source>/scene/tests/data", would make every source's
# compile differ from one clone to another (no cache hits across folders) and
# GCC 12 warns wrongly about pasting such a literal into a std::string. They
# become calls of tf_test::Path (cmake/TfTestPaths.h), answered by one small
# source generated for each program. LSan reads its suppressions before the
# program starts, so TF_LSAN_SUPPRESSIONS stays a literal: the file is copied
# beside the test programs, where the sanitizers look for a relative name.
#
# Precompiled headers (TF_PCH): GoogleTest and the standard library headers that
# nearly every test source includes are parsed once, not once per source. GCC takes a precompiled header only where the compile flags match, so
# all programs share one made with their flags. Programs that link Qt (which
# adds -fPIC and its own definitions) go without: a header with Qt's in it is
# so large that loading it costs more than parsing them. Every executable that
# links GoogleTest takes part. CMake adds
# -Winvalid-pch, so a header that cannot be used is reported.

include(TfUnity)

set(tf_pch_std <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
               <functional> <limits> <map> <memory> <set> <sstream> <stdexcept> <string> <utility> <vector>)

# Replaces the test sources of a target by group files of up to TF_TEST_UNITY_SIZE.
function(tf_test_unity target)
  tf_unity(${target} ${TF_TEST_UNITY_SIZE} TEST)
endfunction()

# Moves the path definitions of a test program into a generated source.
function(tf_test_paths target)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  if(NOT definitions)
    return()
  endif()
  get_target_property(out_dir ${target} RUNTIME_OUTPUT_DIRECTORY)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(kept)
  set(cases)
  foreach(definition ${definitions})
    if(NOT definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=\"(/[^\"]*|\\$<TARGET_[^\"]*)\"$")
      list(APPEND kept "${definition}")
      continue()
    endif()
    set(name ${CMAKE_MATCH_1})
    set(value ${CMAKE_MATCH_2})
    if(name STREQUAL "TF_LSAN_SUPPRESSIONS" AND out_dir AND EXISTS "${value}")
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${value})
      string(REPLACE "/" "-" copy "${relative}")
      configure_file(${value} ${out_dir}/${copy} COPYONLY)
      list(APPEND kept "${name}=\"${copy}\"")
      continue()
    endif()
    list(APPEND kept "${name}=::tf_test::Path(\"${name}\")")
    string(APPEND cases "    if (std::strcmp(name, \"${name}\") == 0) {\n        return \"${value}\";\n    }\n")
  endforeach()
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS ${kept})
  if(NOT cases)
    return()
  endif()
  set(source ${binary_dir}/${target}_paths.cpp)
  file(GENERATE OUTPUT ${source} CONTENT "// Generated: the paths ${target} was built with.
#include \"cmake/TfTestPaths.h\"

#include <cstring>

const char* tf_test::Path(const char* name) {
${cases}    return \"\";
}
")
  target_sources(${target} PRIVATE ${source})
  set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(tf_test_targets)
  set(pch_source ${PROJECT_BINARY_DIR}/tf_test_pch.cpp)
  file(CONFIGURE OUTPUT ${pch_source} CONTENT "// Only carries the precompiled headers of the test programs.\n")

  separate_arguments(test_opt UNIX_COMMAND "${TF_TEST_OPT}")
  set(unity ${TF_TEST_UNITY})
  if(unity)
    tf_unity_possible(unity)
    if(NOT unity)
      message(STATUS "Test programs are built source by source: unity builds need python3 and Universal Ctags")
    endif()
  endif()
  tf_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE")
      continue()
    endif()
    set(closure)
    tf_link_closure(${target} closure)
    if(NOT "GTest::gtest" IN_LIST closure AND NOT "GTest::GTest" IN_LIST closure)
      continue()
    endif()
    target_compile_options(${target} PRIVATE ${test_opt})
    if(unity AND NOT target IN_LIST TF_TEST_UNITY_SKIP)
      tf_test_unity(${target})
    endif()
    tf_test_paths(${target})
    list(FILTER closure INCLUDE REGEX "^Qt6::")
    if(closure OR NOT TF_PCH)
      # Programs with the precompiled header find tf_test::Path in it.
      target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/cmake/TfTestPaths.h)
      continue()
    endif()
    if(NOT TARGET tf_test_pch)
      add_executable(tf_test_pch EXCLUDE_FROM_ALL ${pch_source})
      target_link_libraries(tf_test_pch PRIVATE GTest::gtest GTest::gtest_main tf_warnings)
      # The paths header by a name relative to the source tree, so that the
      # header's text is the same in every clone.
      target_include_directories(tf_test_pch PRIVATE ${PROJECT_SOURCE_DIR})
      target_precompile_headers(tf_test_pch PRIVATE <gtest/gtest.h> ${tf_pch_std} <cmake/TfTestPaths.h>)
      # Made with the flags of the programs that use it.
      target_compile_options(tf_test_pch PRIVATE ${test_opt})
      set_target_properties(tf_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/CMakeFiles)
      if(tf_ccache_base)
        # Writes the checksum that ccache hashes in place of the .gch.
        set_target_properties(tf_test_pch PROPERTIES CXX_COMPILER_LAUNCHER
          "bash;${PROJECT_SOURCE_DIR}/scripts/pch-checksum.sh;${tf_ccache_base};${CMAKE_CXX_COMPILER_LAUNCHER}")
      endif()
    endif()
    target_precompile_headers(${target} REUSE_FROM tf_test_pch)
  endforeach()
endfunction()
