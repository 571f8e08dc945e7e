# Lays out the player's folder FOLDER and packs it into ZIP (cmake -P; see
# windows.cmake for what goes in). Everything in the folder comes from here,
# so a file dropped from the list also leaves the zip and the setup, which
# installs this folder. EPOCH dates the zip's entries (the last commit's time).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER}/assets ${FOLDER}/sounds ${FOLDER}/licences)

# The exe without its debugging symbols (a third of its size). Debian's strip
# writes a time into the exe it makes: SOURCE_DATE_EPOCH's, where it is set.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH} ${STRIP} -o ${FOLDER}/brimvale.exe ${EXE}
                COMMAND_ERROR_IS_FATAL ANY)

file(GLOB pictures ${SOURCE_DIR}/assets/*.png)
file(COPY ${pictures} ${FONT} DESTINATION ${FOLDER}/assets)
file(COPY_FILE ${SOURCE_DIR}/assets/Minecraft.ttf.LICENSE ${FOLDER}/assets/Minecraft.ttf.LICENSE.txt)
file(GLOB voice_lines ${SOURCE_DIR}/sounds/*.wav)
file(COPY ${voice_lines} DESTINATION ${FOLDER}/sounds)
file(COPY ${WINDOWS_DIR}/README.txt DESTINATION ${FOLDER})
file(COPY_FILE ${SOURCE_DIR}/LICENSE ${FOLDER}/LICENSE.txt)
file(COPY_FILE ${SOURCE_DIR}/CREDITS.md ${FOLDER}/CREDITS.txt)

# Every library linked into the exe: its own licence files, which
# windows-deps.sh kept from the sources, and Debian's notes on the MinGW-w64
# runtime (the C runtime start-up code and winpthreads) and on GCC's runtime
# (libgcc and libstdc++, under GCC's runtime library exception).
file(COPY ${DEPS}/share/licences/ DESTINATION ${FOLDER}/licences)
# The licences' own files leave out the notices of parts under other terms
# (SDL2's maths from Sun, its YUV conversion and sorting, FreeType's BDF and
# PCF drivers, ICU's data, ...): Debian's copyright file of each source
# package lists every one. It comes with the library's Debian package of the
# same release.
foreach(source_and_binary libsdl2:libsdl2-2.0-0 libsdl2-image:libsdl2-image-2.0-0 libsdl2-ttf:libsdl2-ttf-2.0-0
        libsdl2-mixer:libsdl2-mixer-2.0-0 freetype:libfreetype6 libpng1.6:libpng16-16 zlib:zlib1g icu:libicu72)
  string(REPLACE ":" ";" pair ${source_and_binary})
  list(GET pair 0 source)
  list(GET pair 1 binary)
  if(NOT EXISTS /usr/share/doc/${binary}/copyright)
    message(FATAL_ERROR "/usr/share/doc/${binary}/copyright is missing: install Debian's ${binary}")
  endif()
  file(COPY_FILE /usr/share/doc/${binary}/copyright ${FOLDER}/licences/${source}/debian-copyright.txt)
endforeach()
file(COPY_FILE /usr/share/doc/mingw-w64-x86-64-dev/copyright ${FOLDER}/licences/mingw-w64-runtime.txt)
file(COPY_FILE /usr/share/doc/gcc-mingw-w64-base/copyright ${FOLDER}/licences/gcc-runtime.txt)
# Each ends in .txt, so that a double click opens it.
file(GLOB_RECURSE licences ${FOLDER}/licences/*)
foreach(licence ${licences})
  if(NOT licence MATCHES "\\.(txt|TXT)$")
    file(RENAME ${licence} ${licence}.txt)
  endif()
endforeach()

# Every text file with Windows' line ends, which older Notepads need to show
# lines at all.
file(GLOB_RECURSE texts ${FOLDER}/*.txt ${FOLDER}/*.TXT)
foreach(text ${texts})
  file(READ ${text} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  file(WRITE ${text} "${content}")
endforeach()

# The setup's list of the same files: what it installs, and what its
# uninstaller removes again (the folders deepest first, each only if empty).
file(GLOB_RECURSE files RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT files)
set(install "!macro BRIMVALE_INSTALL_FILES\n")
set(remove "!macro BRIMVALE_REMOVE_FILES\n")
set(folders "")
set(current "-")
foreach(file ${files})
  get_filename_component(folder ${file} DIRECTORY)
  string(REPLACE "/" "\\" windows_file "${file}")
  if(NOT "${folder}" STREQUAL "${current}")
    set(current "${folder}")
    set(windows_folder "")
    if(folder)
      string(REPLACE "/" "\\" windows_folder "\\${folder}")
    endif()
    string(APPEND install "  SetOutPath \"$INSTDIR${windows_folder}\"\n")
    # Each folder on the way, so that the uninstaller removes it too.
    while(folder AND NOT folder IN_LIST folders)
      list(APPEND folders ${folder})
      get_filename_component(folder ${folder} DIRECTORY)
    endwhile()
  endif()
  string(APPEND install "  File \"${FOLDER}/${file}\"\n")
  string(APPEND remove "  Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
list(SORT folders ORDER DESCENDING)
foreach(folder ${folders})
  string(REPLACE "/" "\\" windows_folder "${folder}")
  string(APPEND remove "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
file(WRITE ${SETUP_FILES} "${install}!macroend\n${remove}!macroend\n")

execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/cmake/reproducible-zip.py ${FOLDER} ${ZIP} ${EPOCH}
                COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${ZIP} bytes)
message(STATUS "${ZIP}: ${bytes} bytes")
