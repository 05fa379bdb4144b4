# The target "product": the program, the converters, the shared libraries, the
# tools and the files the program reads beside itself, without the test
# programs, benchmarks or fuzz targets. `scripts/run.sh` builds only this, so
# the program is up before the test suite has been compiled.

include(TfUnity) # tf_collect_targets

function(tf_product_target)
  tf_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(product)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(output ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(excluded OR dir MATCHES "/(tests|bench|fuzz)(/|$)" OR output MATCHES "/tests$"
       OR target MATCHES "(_tests|_fuzz|Fuzz)$")
      continue()
    endif()
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY"
       OR type STREQUAL "UTILITY")
      list(APPEND product ${target})
    endif()
  endforeach()
  add_custom_target(product)
  if(product)
    add_dependencies(product ${product})
  endif()
endfunction()
