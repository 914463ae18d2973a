# Cross build of the Windows program on Debian with MinGW-w64:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# Debian's posix-threads variant of the compiler, since the program's
# worker thread and std::thread need it; the C and C++ runtimes are linked
# statically, so that songhuo.exe needs nothing but Windows' own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SONGHUO_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${SONGHUO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SONGHUO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SONGHUO_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SONGHUO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The tests run as Windows programs under Wine.
find_program(SONGHUO_WINE NAMES wine wine64)
if(SONGHUO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SONGHUO_WINE})
endif()
