# scripts/format-check.sh over a small tree outside any git work tree: a source that includes a
# header by a path climbing out of its folder ("../") fails the check, naming the line; the same
# source including by the layer path passes.
# cmake -DSOURCE_DIR=<project> -DWORK=<scratch directory> -P climbing_include.cmake
set(root ${WORK}/climbing)
file(REMOVE_RECURSE ${root})
foreach(folder include src/geometry tools tests bench fuzz)
  file(MAKE_DIRECTORY ${root}/${folder})
endforeach()
file(COPY ${SOURCE_DIR}/scripts/format-check.sh DESTINATION ${root}/scripts)
file(COPY ${SOURCE_DIR}/.clang-format DESTINATION ${root})
find_program(BASH bash REQUIRED)

function(check include expect_pass)
  file(WRITE ${root}/src/geometry/reach.cpp "// A geometry source.\n#include ${include}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${WORK}
      ${BASH} ${root}/scripts/format-check.sh
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(expect_pass AND NOT status EQUAL 0)
    message(FATAL_ERROR "#include ${include} was refused:\n${output}")
  endif()
  if(NOT expect_pass)
    string(FIND "${output}" "reach.cpp:2:#include ${include}" named)
    string(FIND "${output}" "climbs out of its folder" why)
    if(status EQUAL 0 OR named EQUAL -1 OR why EQUAL -1)
      message(FATAL_ERROR "#include ${include} was not refused at its line:\n${output}")
    endif()
  endif()
endfunction()

check([["../solver/run.h"]] FALSE)
check([["../../include/tqsolver/types.h"]] FALSE)
check([["solver/run.h"]] TRUE)
