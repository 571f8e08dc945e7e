# The game for 64-bit Windows: Debian's mingw-w64 cross compilers, with the
# libraries that windows-deps.sh built from Debian's source packages into
# BRIMVALE_WINDOWS_DEPS.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-toolchain.cmake -DBRIMVALE_WINDOWS_DEPS=<prefix>
# (scripts/windows does all of that; windows-deps.sh builds the libraries
# themselves with this file too, passing its own prefix.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(brimvale_triple x86_64-w64-mingw32)

# The posix thread model: ICU's common code uses std::mutex, which GCC 12's
# win32 model lacks.
set(CMAKE_C_COMPILER ${brimvale_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${brimvale_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${brimvale_triple}-windres)
set(CMAKE_AR ${brimvale_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${brimvale_triple}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${brimvale_triple}-strip CACHE FILEPATH "")

set(BRIMVALE_WINDOWS_DEPS "$ENV{BRIMVALE_WINDOWS_DEPS}" CACHE PATH "The prefix that cmake/windows-deps.sh printed")
# CMake's own test builds read this file too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRIMVALE_WINDOWS_DEPS)
if(NOT BRIMVALE_WINDOWS_DEPS)
  message(FATAL_ERROR "Set BRIMVALE_WINDOWS_DEPS to the prefix that cmake/windows-deps.sh printed")
endif()
# Only our prefix and mingw's own headers and libraries are searched, never
# the build machine's.
set(CMAKE_FIND_ROOT_PATH ${BRIMVALE_WINDOWS_DEPS} /usr/${brimvale_triple})
list(PREPEND CMAKE_PREFIX_PATH ${BRIMVALE_WINDOWS_DEPS})
set(SDL2_DIR ${BRIMVALE_WINDOWS_DEPS}/lib/cmake/SDL2 CACHE PATH "")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# ICU is a static library here: without this its headers declare every
# function dllimport, and the game would look for ICU in a DLL.
set(CMAKE_C_FLAGS_INIT "-DU_STATIC_IMPLEMENTATION")
set(CMAKE_CXX_FLAGS_INIT "-DU_STATIC_IMPLEMENTATION")

# One self-contained .exe: the C++ runtime, libgcc and winpthread are linked
# in, so that it needs only Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
