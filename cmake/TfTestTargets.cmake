# Build settings of the test programs (every executable that links GoogleTest);
# nothing in the folders changes.
#
# Optimisation (TF_TEST_OPT, e.g. -O1): the test programs' own sources may be
# compiled with less optimisation than the product, which stays at the build
# type's level; the code under test is the product's either way.
#
# Unity builds (TF_TEST_UNITY): the sources of a test program are compiled a few
# at a time as one translation unit, so the headers they share are parsed once
# per group. scripts/unity-groups.py makes the groups such that no two sources
# of one define the same name outside a function or class, so no source can see
# another's helpers, and only sources with the same using-directives share one;
# the macros a source defines are restored after it. The group files include
# the sources by relative paths, so a clone in another folder compiles the same
# text. Needs Universal Ctags (and python3); without it the sources are
# compiled one by one.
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

set(tf_pch_std <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
               <functional> <limits> <map> <memory> <set> <sstream> <stdexcept> <string> <utility> <vector>)

# The targets a target links, directly or through our own libraries.
function(tf_link_closure target out)
  set(seen ${${out}})
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  foreach(link ${links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link IN_LIST seen)
      continue()
    endif()
    if(NOT TARGET ${link})
      # Imported targets of packages found in a folder are not seen here.
      if(link MATCHES "::")
        list(APPEND seen ${link})
      endif()
      continue()
    endif()
    list(APPEND seen ${link})
    get_target_property(imported ${link} IMPORTED)
    if(NOT imported)
      tf_link_closure(${link} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(tf_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    tf_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Replaces the test sources of a target by group files of up to TF_TEST_UNITY_SIZE.
function(tf_test_unity target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(cpp)
  set(kept)
  foreach(source ${sources})
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "\\$<")
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
      list(APPEND cpp ${source})
    else()
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(members ${cpp})
  list(LENGTH cpp count)
  if(count LESS 2)
    return()
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/unity-groups.py
                          ${TF_TEST_UNITY_SIZE} ${cpp}
                  OUTPUT_VARIABLE lines RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(WARNING "${target}: no unity build (${error})")
    return()
  endif()
  string(REPLACE "\n" ";" lines "${lines}")
  set(unity_dir ${binary_dir}/${target}_unity)
  set(groups)
  set(headers)
  foreach(line ${lines})
    if(line MATCHES "^h\t(.+)$")
      list(APPEND headers ${CMAKE_MATCH_1})
      continue()
    endif()
    string(REGEX MATCH "^([0-9]+)\t([^\t]+)\t?(.*)$" matched "${line}")
    if(NOT matched)
      continue()
    endif()
    set(group ${CMAKE_MATCH_1})
    set(source ${CMAKE_MATCH_2})
    string(REPLACE "," ";" macros "${CMAKE_MATCH_3}")
    file(RELATIVE_PATH relative ${unity_dir} ${source})
    list(APPEND groups ${group})
    list(APPEND members_${group} ${source})
    # The macros a source defines end with it, as they would alone.
    foreach(macro ${macros})
      string(APPEND content_${group} "#pragma push_macro(\"${macro}\")\n")
    endforeach()
    string(APPEND content_${group} "#include \"${relative}\"\n")
    foreach(macro ${macros})
      string(APPEND content_${group} "#pragma pop_macro(\"${macro}\")\n")
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES groups)
  foreach(group ${groups})
    list(LENGTH members_${group} size)
    if(size LESS 2)
      continue()
    endif()
    set(unity_source ${unity_dir}/unity_${group}.cpp)
    file(CONFIGURE OUTPUT ${unity_source} CONTENT "// Test sources compiled as one unit.\n${content_${group}}")
    # GCC takes the included sources for headers and warns that their test
    # classes derive from fixtures in an unnamed namespace, which is only a
    # fault where a header is compiled into more than one unit.
    set_source_files_properties(${unity_source} TARGET_DIRECTORY ${target} PROPERTIES
                                COMPILE_OPTIONS -Wno-subobject-linkage)
    list(REMOVE_ITEM cpp ${members_${group}})
    list(APPEND cpp ${unity_source})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${cpp})
  # A source or test header that gains a name may change the groups.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${members} ${headers})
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
    find_package(Python3 COMPONENTS Interpreter QUIET)
    find_program(TF_CTAGS ctags)
    set(ctags_version)
    if(TF_CTAGS)
      execute_process(COMMAND ${TF_CTAGS} --version OUTPUT_VARIABLE ctags_version ERROR_QUIET)
    endif()
    if(NOT Python3_Interpreter_FOUND OR NOT ctags_version MATCHES "Universal Ctags")
      message(STATUS "Test programs are built source by source: unity builds need python3 and Universal Ctags")
      set(unity OFF)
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
