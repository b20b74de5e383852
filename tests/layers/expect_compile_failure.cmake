# Builds TARGET in BUILD_DIR and passes only when the build fails on the include of HEADER, or,
# with EXPECT instead, with a message holding EXPECT (and REASON, when given): a failure for any other reason would prove
# nothing. HEADER must be a header some layer offers (a forwarding header in a layer's include
# root): one that no longer exists would fail to compile from every layer, and the case would pass
# without testing anything.
if(DEFINED HEADER)
  file(GLOB offered ${BUILD_DIR}/layers/*/${HEADER})
  if(NOT offered)
    message(FATAL_ERROR "${HEADER} is no header of a layer: the case reaches for nothing")
  endif()
  set(EXPECT ${HEADER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled, which it must not: ${EXPECT}")
endif()
string(FIND "${output}" "${EXPECT}" at)
if(DEFINED REASON)
  string(FIND "${output}" "${REASON}" why)
  if(why EQUAL -1)
    set(at -1)
  endif()
endif()
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed to build, but not on ${EXPECT}:\n${output}")
endif()
message(STATUS "${TARGET} does not compile: ${EXPECT} ${REASON}")
