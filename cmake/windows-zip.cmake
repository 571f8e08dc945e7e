# Lays out the player's folder FOLDER and packs it into ZIP (cmake -P; see
# windows.cmake for what goes in). Everything in the folder comes from here,
# so a file dropped from the list also leaves the zip.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/assets ${FOLDER}/sounds ${FOLDER}/licences)

# The exe without its debugging symbols (a third of its size).
execute_process(COMMAND ${STRIP} -o ${FOLDER}/brimvale.exe ${EXE} COMMAND_ERROR_IS_FATAL ANY)

file(GLOB pictures ${SOURCE_DIR}/assets/*.png)
file(COPY ${pictures} ${SOURCE_DIR}/assets/Minecraft.ttf.LICENSE ${FONT} DESTINATION ${FOLDER}/assets)
file(GLOB voice_lines ${SOURCE_DIR}/sounds/*.wav)
file(COPY ${voice_lines} DESTINATION ${FOLDER}/sounds)
file(COPY ${WINDOWS_DIR}/README.txt ${WINDOWS_DIR}/LICENSE.txt ${WINDOWS_DIR}/CREDITS.txt DESTINATION ${FOLDER})

# Every library linked into the exe: its own licence files, which
# windows-deps.sh kept from the sources, and Debian's notes on the MinGW-w64
# runtime (the C runtime start-up code and winpthreads) and on GCC's runtime
# (libgcc and libstdc++, under GCC's runtime library exception).
file(COPY ${DEPS}/share/licences/ DESTINATION ${FOLDER}/licences)
file(COPY_FILE /usr/share/doc/mingw-w64-x86-64-dev/copyright ${FOLDER}/licences/mingw-w64-runtime.txt)
file(COPY_FILE /usr/share/doc/gcc-mingw-w64-base/copyright ${FOLDER}/licences/gcc-runtime.txt)
# Each ends in .txt, so that a double click opens it.
file(GLOB_RECURSE licences ${FOLDER}/licences/*)
foreach(licence ${licences})
  if(NOT licence MATCHES "\\.(txt|TXT)$")
    file(RENAME ${licence} ${licence}.txt)
  endif()
endforeach()

get_filename_component(parent ${FOLDER} DIRECTORY)
get_filename_component(name ${FOLDER} NAME)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${name}
                WORKING_DIRECTORY ${parent} COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${ZIP} bytes)
message(STATUS "${ZIP}: ${bytes} bytes")
