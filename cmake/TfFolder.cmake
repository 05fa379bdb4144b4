# Each subsystem folder is one library target named after the folder, built from
# every source file in it (sub-folders included, tests excluded), with a test
# program of its own built from <folder>/tests/*.cpp and <folder>/tests/<sub>/*.cpp.
#
#   tf_folder_library(NAME <name> [SUBDIRS dir...] [DEPS target...] [INCLUDES dir...]
#                     [TEST_DEPS target...])
# QtTest's target tells every program that links it where its sources and
# build folder are (for QFINDTESTDATA and QTEST_MAIN, which no test uses); left
# out, so that a test source compiles to the same text wherever the tree is.
# Call where Qt6::Test is seen (the folder that found it).
function(tf_qt_test_without_paths)
  if(TARGET Qt6::Test)
    get_target_property(definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
    if(definitions)
      list(FILTER definitions EXCLUDE REGEX "^QT_TESTCASE_")
      set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS ${definitions})
    endif()
  endif()
endfunction()

# Precompiled headers (TF_PCH): each library's sources are compiled with a
# header of the standard library headers that at least half of them reach
# (directly or through the project's headers, scripts/pch-candidates.py), made
# once per library with its own flags, which GCC needs to match. Qt and Eigen
# stay out: no library has them in half its sources. The header is forced in
# before every source, so a source that forgets an include still compiles with
# it: a TF_PCH=OFF build shows that. Decided when the folder's CMakeLists.txt
# is done, so that sources a folder adds or replaces count; a library with
# fewer than four sources goes without (making the header costs more than it
# saves). Like the test programs' header (cmake/TfTestTargets.cmake), it is made
# through scripts/pch-checksum.sh, so that ccache hits the compiles using it.
include(TfPython)
set(tf_pch_min_share 0.5)

function(tf_folder_pch target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(cpp)
  foreach(source ${sources})
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "\\$<")
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
      # Generated sources keep their own settings, and count for nothing: they
      # exist only once a build made them, and the header must not depend on
      # that, or a build folder configured again would make another one than
      # a new folder (and every compile using it would miss the cache).
      get_source_file_property(generated ${source} TARGET_DIRECTORY ${target} GENERATED)
      if(EXISTS ${source} AND NOT generated)
        list(APPEND cpp ${source})
      endif()
    endif()
  endforeach()
  list(LENGTH cpp count)
  if(count LESS 4)
    return()
  endif()
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/pch-candidates.py --cmake
                          ${tf_pch_min_share} ${cpp}
                  OUTPUT_VARIABLE headers RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(WARNING "${target}: no precompiled header (${error})")
    return()
  endif()
  if(NOT headers)
    return()
  endif()
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:<")
  list(TRANSFORM headers APPEND ">>")
  target_precompile_headers(${target} PRIVATE ${headers})
  if(tf_ccache_base)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "bash;${PROJECT_SOURCE_DIR}/scripts/pch-checksum.sh;${tf_ccache_base};${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# The same for a library made outside tf_folder_library, once its sources are set.
function(tf_library_pch target)
  if(TF_PCH AND Python3_Interpreter_FOUND)
    tf_folder_pch(${target})
  endif()
endfunction()

function(tf_folder_library)
  cmake_parse_arguments(TF "" "NAME" "SUBDIRS;DEPS;INCLUDES;TEST_DEPS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(sub ${TF_SUBDIRS})
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
  endforeach()
  set(sources)
  foreach(dir ${dirs})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()

  if(sources)
    add_library(${TF_NAME} STATIC ${sources})
    target_include_directories(${TF_NAME} PUBLIC ${PROJECT_SOURCE_DIR} ${TF_INCLUDES})
    target_link_libraries(${TF_NAME} PUBLIC ${TF_DEPS} PRIVATE tf_warnings)
    if(TF_PCH AND Python3_Interpreter_FOUND)
      cmake_language(EVAL CODE "cmake_language(DEFER CALL tf_folder_pch [[${TF_NAME}]])")
    endif()
  else()
    add_library(${TF_NAME} INTERFACE)
    target_include_directories(${TF_NAME} INTERFACE ${PROJECT_SOURCE_DIR} ${TF_INCLUDES})
    target_link_libraries(${TF_NAME} INTERFACE ${TF_DEPS})
  endif()

  if(TF_BUILD_TESTS)
    # A sub-folder's tests live in tests/<sub>/; tests of the folder as a whole
    # in tests/ itself, beside the support headers they all share.
    set(test_dirs ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    foreach(sub ${TF_SUBDIRS})
      list(APPEND test_dirs ${CMAKE_CURRENT_SOURCE_DIR}/tests/${sub})
    endforeach()
    set(tests)
    foreach(dir ${test_dirs})
      file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
      list(APPEND tests ${found})
    endforeach()
    if(tests)
      tf_qt_test_without_paths()
      add_executable(${TF_NAME}_tests ${tests})
      target_include_directories(${TF_NAME}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
      target_link_libraries(${TF_NAME}_tests PRIVATE ${TF_NAME} ${TF_TEST_DEPS}
                            GTest::gtest GTest::gmock GTest::gtest_main tf_warnings)
      target_compile_definitions(${TF_NAME}_tests PRIVATE
        TF_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
      set_target_properties(${TF_NAME}_tests PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
      gtest_discover_tests(${TF_NAME}_tests
        WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${TF_NAME})
    endif()
  endif()
endfunction()
