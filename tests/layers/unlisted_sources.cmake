# The folder check (cmake/layer_sources.cmake) over a small tree: a header in a subfolder and a
# header with a suffix other than .h are found when no list names them; text files are no sources.
# cmake -DWORK=<scratch directory> -P unlisted_sources.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/layer_sources.cmake)
set(root ${WORK}/src)
file(REMOVE_RECURSE ${root})
foreach(file geometry/point.h geometry/point.cpp geometry/detail/grid.hpp geometry/plane.inl
    text/Names.H text/README.txt dll_main.cpp)
  file(WRITE ${root}/${file} "// ${file}\n")
endforeach()

tqs_unlisted_sources(found ${root} LISTED ${root}/geometry/point.h ${root}/geometry/point.cpp
  ${root}/dll_main.cpp)
list(SORT found)
set(expected ${root}/geometry/detail/grid.hpp ${root}/geometry/plane.inl ${root}/text/Names.H)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "unlisted sources:\n  ${found}\nexpected:\n  ${expected}")
endif()

tqs_unlisted_sources(found ${root} LISTED ${expected} ${root}/geometry/point.h
  ${root}/geometry/point.cpp ${root}/dll_main.cpp)
if(found)
  message(FATAL_ERROR "every source is listed, yet these were found: ${found}")
endif()
