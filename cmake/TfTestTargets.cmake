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
# another's helpers; the group files include the sources by relative paths, so
# a clone in another folder compiles the same text. Needs Universal Ctags (and
# python3); without it the sources are compiled one by one.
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
  foreach(line ${lines})
    string(REGEX MATCH "^([0-9]+)\t(.*)$" matched "${line}")
    if(NOT matched)
      continue()
    endif()
    set(group ${CMAKE_MATCH_1})
    file(RELATIVE_PATH relative ${unity_dir} ${CMAKE_MATCH_2})
    list(APPEND groups ${group})
    list(APPEND members_${group} ${CMAKE_MATCH_2})
    string(APPEND content_${group} "#include \"${relative}\"\n")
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
  # A source that gains a name may have to leave its group.
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${members})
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
    list(FILTER closure INCLUDE REGEX "^Qt6::")
    if(closure OR NOT TF_PCH)
      continue()
    endif()
    if(NOT TARGET tf_test_pch)
      add_executable(tf_test_pch EXCLUDE_FROM_ALL ${pch_source})
      target_link_libraries(tf_test_pch PRIVATE GTest::gtest GTest::gtest_main tf_warnings)
      target_precompile_headers(tf_test_pch PRIVATE <gtest/gtest.h> ${tf_pch_std})
      # Made with the flags of the programs that use it.
      target_compile_options(tf_test_pch PRIVATE ${test_opt})
      set_target_properties(tf_test_pch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/CMakeFiles)
    endif()
    target_precompile_headers(${target} REUSE_FROM tf_test_pch)
  endforeach()
endfunction()
