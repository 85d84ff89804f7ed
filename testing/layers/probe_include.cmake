# cmake -DCOMPILER=<c++> -DFLAGS=<file of -I flags> -DOWN=<header> -DFORBIDDEN=<header> -DWORK=<dir>
#       -P probe_include.cmake
# Compiles a probe of one line with a target's include flags twice (position independent, as Qt
# asks of code that uses it): including one of the target's own headers must compile (the flags
# are right), including the forbidden one must fail because the header is not found, not for any
# other reason.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${FLAGS} flags)
file(MAKE_DIRECTORY ${WORK})

function(probe header out_result out_text)
  string(MAKE_C_IDENTIFIER "${header}" id)
  set(source ${WORK}/probe_${id}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++17 -fPIC -fsyntax-only ${flags} ${source}
                  RESULT_VARIABLE result OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

probe("${OWN}" result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The target's own header ${OWN} does not compile:\n${text}")
endif()
probe("${FORBIDDEN}" result text)
if(result EQUAL 0)
  message(FATAL_ERROR "${FORBIDDEN} compiles where its layer must not be seen")
endif()
if(NOT text MATCHES "${FORBIDDEN}: No such file or directory")
  message(FATAL_ERROR "${FORBIDDEN} fails to compile, but not for being out of sight:\n${text}")
endif()
