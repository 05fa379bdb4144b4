# The Python interpreter for the configure-time scripts. A version manager's
# shim (pyenv's python3 is a shell script that looks the version up) costs
# about half a second per call, and configuring calls Python some eighty times:
# the interpreter the shim would run is asked for once and used directly.
include_guard(GLOBAL)
if(NOT DEFINED Python3_EXECUTABLE)
  find_program(tf_python3_on_path NAMES python3 NO_CACHE)
  if(tf_python3_on_path)
    execute_process(COMMAND ${tf_python3_on_path} -c "import sys; print(sys.executable)"
                    OUTPUT_VARIABLE tf_python3_real OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE tf_python3_failed ERROR_QUIET)
    if(NOT tf_python3_failed AND IS_ABSOLUTE "${tf_python3_real}" AND EXISTS "${tf_python3_real}")
      set(Python3_EXECUTABLE ${tf_python3_real} CACHE FILEPATH "Python interpreter of the configure-time scripts")
    endif()
  endif()
endif()
find_package(Python3 COMPONENTS Interpreter QUIET)
