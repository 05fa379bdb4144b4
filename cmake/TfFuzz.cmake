# Fuzz targets and their replay.
#
#   tf_fuzz_target(NAME <name> SOURCES <file>... LIBS <target>... CORPUS <folder>...
#                  [DEFINITIONS <definition>...])
#
# With TF_FUZZ, <name> is a libFuzzer program in <build>/fuzz. With the tests,
# <name>_replay is the same entry built with the ordinary compiler around
# fuzz/FuzzReplayMain.cpp, and the test FuzzReplay.<name> runs it over every
# file of the corpus folders (seeds and the inputs that once failed), so a
# fault found once stays found without libFuzzer. The folders are relative
# to the calling folder. <build>/fuzz/corpora.txt lists each target with its
# folders for fuzz/run-all.sh.
function(tf_fuzz_target)
  cmake_parse_arguments(TF "" "NAME" "SOURCES;LIBS;CORPUS;DEFINITIONS" ${ARGN})
  set(sources)
  foreach(source ${TF_SOURCES})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND sources ${source})
  endforeach()
  set(corpus)
  foreach(folder ${TF_CORPUS})
    get_filename_component(folder ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT IS_DIRECTORY ${folder})
      message(FATAL_ERROR "${TF_NAME}: no corpus folder ${folder}")
    endif()
    list(APPEND corpus ${folder})
  endforeach()
  if(NOT corpus)
    message(FATAL_ERROR "${TF_NAME}: a fuzz target needs a corpus")
  endif()
  list(JOIN corpus " " folders)
  set_property(GLOBAL APPEND PROPERTY TF_FUZZ_CORPORA "${TF_NAME} ${folders}")

  if(TF_FUZZ)
    add_executable(${TF_NAME} ${sources})
    target_link_libraries(${TF_NAME} PRIVATE ${TF_LIBS} tf_warnings)
    target_compile_definitions(${TF_NAME} PRIVATE ${TF_DEFINITIONS})
    target_link_options(${TF_NAME} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${TF_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    if(NOT TARGET fuzz_targets)
      add_custom_target(fuzz_targets)
    endif()
    add_dependencies(fuzz_targets ${TF_NAME})
  endif()

  if(TF_BUILD_TESTS)
    add_executable(${TF_NAME}_replay ${sources} ${PROJECT_SOURCE_DIR}/fuzz/FuzzReplayMain.cpp)
    target_link_libraries(${TF_NAME}_replay PRIVATE ${TF_LIBS} tf_warnings)
    target_compile_definitions(${TF_NAME}_replay PRIVATE ${TF_DEFINITIONS})
    target_include_directories(${TF_NAME}_replay PRIVATE ${PROJECT_SOURCE_DIR})
    set_target_properties(${TF_NAME}_replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/fuzz)
    add_test(NAME FuzzReplay.${TF_NAME} COMMAND ${TF_NAME}_replay ${corpus})
    set_tests_properties(FuzzReplay.${TF_NAME} PROPERTIES LABELS fuzz-replay TIMEOUT 300)
  endif()
endfunction()

# Called once every folder is done.
function(tf_fuzz_write_corpora)
  get_property(lines GLOBAL PROPERTY TF_FUZZ_CORPORA)
  list(JOIN lines "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/fuzz/corpora.txt "${text}\n")
endfunction()
