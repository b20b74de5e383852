# Builds TARGET in BUILD_DIR and passes only when the build fails on the include of HEADER: a
# failure for any other reason would prove nothing about the layers. HEADER must be a header some
# layer offers (a forwarding header in a layer's include root): one that no longer exists would
# fail to compile from every layer, and the case would pass without testing anything.
file(GLOB offered ${BUILD_DIR}/layers/*/${HEADER})
if(NOT offered)
  message(FATAL_ERROR "${HEADER} is no header of a layer: the case reaches for nothing")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: its layer reaches ${HEADER}, which it must not")
endif()
string(FIND "${output}" "${HEADER}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed to build, but not on ${HEADER}:\n${output}")
endif()
message(STATUS "${TARGET} does not compile: ${HEADER} is out of its layer's reach")
