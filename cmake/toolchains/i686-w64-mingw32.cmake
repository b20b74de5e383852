# Cross toolchain: 32-bit Windows with Debian's mingw-w64 (POSIX threads variant, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TQS_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TQS_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TQS_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TQS_MINGW_TRIPLET}-windres)

# Libraries and packages come from the target's root only; programs run on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${TQS_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs and discovery run under 32-bit Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
