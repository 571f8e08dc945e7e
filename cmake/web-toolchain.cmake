# The game for the web: Debian's emscripten, with the libraries that
# web-deps.sh built from Debian's source packages into BRIMVALE_WEB_DEPS.
#   cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake -DBRIMVALE_WEB_DEPS=<prefix>
# (scripts/web does all of that.)
if(NOT EMSCRIPTEN_ROOT_PATH)
  set(EMSCRIPTEN_ROOT_PATH /usr/share/emscripten)
endif()
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)

set(BRIMVALE_WEB_DEPS "$ENV{BRIMVALE_WEB_DEPS}" CACHE PATH "The prefix that cmake/web-deps.sh printed")
if(NOT BRIMVALE_WEB_DEPS)
  message(FATAL_ERROR "Set BRIMVALE_WEB_DEPS to the prefix that cmake/web-deps.sh printed")
endif()
# Searched before emscripten's own sysroot, which holds a package file for
# emscripten's SDL2 "port" (that one would try to download SDL2).
list(PREPEND CMAKE_FIND_ROOT_PATH ${BRIMVALE_WEB_DEPS})
list(PREPEND CMAKE_PREFIX_PATH ${BRIMVALE_WEB_DEPS})
set(SDL2_DIR ${BRIMVALE_WEB_DEPS}/lib/cmake/SDL2 CACHE PATH "")

# -sUSE_SDL=0: not emscripten's own SDL. -fexceptions: the game throws and
# catches, which emscripten ignores unless asked.
set(CMAKE_C_FLAGS_INIT "-sUSE_SDL=0 -fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-sUSE_SDL=0 -fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-sUSE_SDL=0 -fexceptions")

# Every compiler and linker call runs with what Debian's emscripten needs, so
# that a plain "cmake --build build-web" works too: its JavaScript helpers
# (acorn) are found only in /usr/share/nodejs, and emcc is started through
# Debian's own python3 rather than a slower one first in PATH.
set(brimvale_emscripten_env ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs EMSDK_PYTHON=/usr/bin/python3)
set(CMAKE_C_COMPILER_LAUNCHER ${brimvale_emscripten_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${brimvale_emscripten_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${brimvale_emscripten_env})
