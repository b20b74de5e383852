# The 32-bit Windows build: the same arithmetic as the 64-bit Linux build, the header-only packages
# without the build machine's include directory, and the compiler's runtime DLLs beside the programs.
if(NOT WIN32)
  return()
endif()

# The names a Windows host links and loads: tqsolver.dll and its import library tqsolver.dll.a.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_IMPORT_LIBRARY_PREFIX "")

# i686 code computes in the 80-bit x87 registers by default, which rounds differently from x86-64;
# SSE2 rounds every operation to double, so every figure and output matches the Linux build.
add_compile_options(-msse2 -mfpmath=sse)

# Debian's CMake configs of the header-only packages put /usr/include, with the build machine's C
# library headers, on the include path of a cross build. Their headers and configs are staged into
# a prefix of their own in the build tree, searched as one more root of the target.
set(TQS_STAGED_PREFIX ${PROJECT_BINARY_DIR}/staged)
foreach(header_dir CLI nlohmann fast_float)
  file(COPY /usr/include/${header_dir} DESTINATION ${TQS_STAGED_PREFIX}/include)
endforeach()
file(COPY /usr/share/cmake/CLI11 /usr/share/cmake/nlohmann_json DESTINATION ${TQS_STAGED_PREFIX}/share/cmake)
# Debian builds toml++ as a shared library for the build machine alone; for the target it is used
# header-only, as it is made to be used too.
file(COPY /usr/include/toml++ DESTINATION ${TQS_STAGED_PREFIX}/include)
file(WRITE ${TQS_STAGED_PREFIX}/share/cmake/tomlplusplus/tomlplusplusConfig.cmake [=[
if(NOT TARGET tomlplusplus::tomlplusplus)
  add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
  get_filename_component(_tomlplusplus_include "${CMAKE_CURRENT_LIST_DIR}/../../../include" ABSOLUTE)
  set_target_properties(tomlplusplus::tomlplusplus PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_tomlplusplus_include}" INTERFACE_COMPILE_DEFINITIONS TOML_HEADER_ONLY=1)
endif()
]=])
list(APPEND CMAKE_FIND_ROOT_PATH ${TQS_STAGED_PREFIX})

# Test programs are discovered when ctest runs them under Wine, not at build time.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# The C++ runtime is linked as DLLs, shipped beside the library: with DWARF-2 unwinding on i686 an
# exception thrown in one module is caught in another only through the one shared libgcc.
set(TQS_RUNTIME_DLLS)
foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${dll_path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} ships no ${dll}")
  endif()
  list(APPEND TQS_RUNTIME_DLLS ${dll_path})
endforeach()
file(COPY ${TQS_RUNTIME_DLLS} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
include(GNUInstallDirs)
install(FILES ${TQS_RUNTIME_DLLS} DESTINATION ${CMAKE_INSTALL_BINDIR})
