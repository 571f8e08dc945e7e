# The game for 64-bit Windows, and the zip a player unpacks and plays:
#   brimvale-<version>/brimvale.exe   the game, with SDL2, its libraries, ICU
#                                     and the C++ runtime linked in
#   brimvale-<version>/assets, sounds  the pictures, the cut font, the voice lines
#   brimvale-<version>/README.txt, LICENSE.txt, CREDITS.txt, licences/
# in build-windows/brimvale-<version>-windows-x64.zip (target windows_zip),
# and the setup that installs that folder,
# build-windows/brimvale-<version>-windows-x64-setup.exe, with SHA256SUMS
# beside them (target windows_setup; scripts/windows builds both). The exe
# finds its data beside itself, wherever it is started from
# (enter_data_folder in platform/process_windows.cpp).
enable_language(RC)

# A windowed program (no console window opens with it). SDL.h renames the
# game's main to SDL_main; SDL2main's WinMain calls it with the command line
# in UTF-8.
target_link_libraries(brimvale PRIVATE SDL2::SDL2main)
target_link_options(brimvale PRIVATE -mwindows)

# SDL2_ttf names FreeType through CMake's FindFreetype, which knows nothing of
# the zlib this FreeType is built with: a static link needs zlib after it.
find_package(ZLIB REQUIRED)
target_link_libraries(brimvale_platform PUBLIC ZLIB::ZLIB)

set(windows_dir ${CMAKE_BINARY_DIR}/windows)

# The icon, in every size Explorer and the taskbar ask for, from the
# desktop's icons (tools/make_assets); the largest is kept as PNG inside.
find_program(BRIMVALE_ICOTOOL icotool REQUIRED)
set(icon_sizes 16x16 32x32 48x48 64x64 128x128)
list(TRANSFORM icon_sizes APPEND .png OUTPUT_VARIABLE icon_files)
list(TRANSFORM icon_files PREPEND ${CMAKE_SOURCE_DIR}/data/icons/)
set(BRIMVALE_ICO ${windows_dir}/brimvale.ico)
add_custom_command(OUTPUT ${BRIMVALE_ICO}
  COMMAND ${BRIMVALE_ICOTOOL} --create --output=${BRIMVALE_ICO} ${icon_files}
          --raw=${CMAKE_SOURCE_DIR}/data/icons/256x256.png
  DEPENDS ${icon_files} ${CMAKE_SOURCE_DIR}/data/icons/256x256.png
  COMMENT "Making the Windows icon")

# The manifest and the version information, compiled into the exe.
set(BRIMVALE_VERSION_4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(BRIMVALE_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
set(BRIMVALE_MANIFEST ${windows_dir}/brimvale.exe.manifest)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/brimvale.exe.manifest.in ${BRIMVALE_MANIFEST} @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/brimvale.rc.in ${windows_dir}/brimvale.rc @ONLY)
target_sources(brimvale PRIVATE ${windows_dir}/brimvale.rc)
set_source_files_properties(${windows_dir}/brimvale.rc PROPERTIES OBJECT_DEPENDS "${BRIMVALE_ICO};${BRIMVALE_MANIFEST}")

# The font cut down to the characters the game draws, as for the web page.
include(${CMAKE_SOURCE_DIR}/cmake/cut-font.cmake)
set(windows_font ${windows_dir}/Minecraft.ttf)
brimvale_cut_font(${windows_font})

# The player's README, with Windows' line ends for Notepad (windows-zip.cmake
# gives every other text file of the zip the same), its title underlined to
# the title's length.
set(BRIMVALE_README_TITLE "Brimvale ${PROJECT_VERSION} for Windows (64-bit)")
string(LENGTH "${BRIMVALE_README_TITLE}" title_length)
string(REPEAT "=" ${title_length} BRIMVALE_README_UNDERLINE)
configure_file(${CMAKE_SOURCE_DIR}/data/windows/README.txt.in ${windows_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)

# One source gives one exe, font, zip and setup, byte for byte: the linker
# writes no time into the exe, the cut font keeps the font's own date
# (web-font.py), and the zip's entries carry the last commit's time
# (SOURCE_DATE_EPOCH where the builder sets it, as scripts/windows does).
target_link_options(brimvale PRIVATE -Wl,--no-insert-timestamp)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(BRIMVALE_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE BRIMVALE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT BRIMVALE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    set(BRIMVALE_SOURCE_DATE_EPOCH 315532800)  # no history: 1980, the earliest date a zip holds
  endif()
endif()

set(BRIMVALE_ZIP_NAME brimvale-${PROJECT_VERSION})
set(BRIMVALE_ZIP ${CMAKE_BINARY_DIR}/${BRIMVALE_ZIP_NAME}-windows-x64.zip)
set(BRIMVALE_SETUP_FILES ${windows_dir}/setup-files.nsh)
file(GLOB windows_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/sounds/*)
add_custom_command(OUTPUT ${BRIMVALE_ZIP} ${BRIMVALE_SETUP_FILES}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:brimvale> -DSTRIP=${CMAKE_STRIP} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DWINDOWS_DIR=${windows_dir} -DFONT=${windows_font} -DDEPS=${BRIMVALE_WINDOWS_DEPS}
          -DFOLDER=${CMAKE_BINARY_DIR}/${BRIMVALE_ZIP_NAME} -DZIP=${BRIMVALE_ZIP} -DSETUP_FILES=${BRIMVALE_SETUP_FILES}
          -DPYTHON=${BRIMVALE_PYTHON} -DEPOCH=${BRIMVALE_SOURCE_DATE_EPOCH}
          -P ${CMAKE_SOURCE_DIR}/cmake/windows-zip.cmake
  DEPENDS brimvale ${windows_font} ${windows_data} ${windows_dir}/README.txt ${CMAKE_SOURCE_DIR}/cmake/windows-zip.cmake
          ${CMAKE_SOURCE_DIR}/cmake/reproducible-zip.py ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/CREDITS.md
  COMMENT "Packing ${BRIMVALE_ZIP_NAME}-windows-x64.zip")
add_custom_target(windows_zip ALL DEPENDS ${BRIMVALE_ZIP})

# The setup (data/windows/setup.nsi): the same folder, installed for the
# player alone, by Debian's makensis. SHA256SUMS beside the two names both.
find_program(BRIMVALE_MAKENSIS makensis REQUIRED)
set(BRIMVALE_SETUP ${CMAKE_BINARY_DIR}/${BRIMVALE_ZIP_NAME}-windows-x64-setup.exe)
add_custom_command(OUTPUT ${BRIMVALE_SETUP}
  COMMAND ${BRIMVALE_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DFOLDER=${CMAKE_BINARY_DIR}/${BRIMVALE_ZIP_NAME}
          -DFILES=${BRIMVALE_SETUP_FILES} -DICON=${BRIMVALE_ICO} -DOUTFILE=${BRIMVALE_SETUP}
          ${CMAKE_SOURCE_DIR}/data/windows/setup.nsi
  DEPENDS ${BRIMVALE_ZIP} ${BRIMVALE_SETUP_FILES} ${BRIMVALE_ICO} ${CMAKE_SOURCE_DIR}/data/windows/setup.nsi
  COMMENT "Making ${BRIMVALE_ZIP_NAME}-windows-x64-setup.exe")
set(BRIMVALE_SUMS ${CMAKE_BINARY_DIR}/SHA256SUMS)
add_custom_command(OUTPUT ${BRIMVALE_SUMS}
  COMMAND sha256sum ${BRIMVALE_ZIP_NAME}-windows-x64.zip ${BRIMVALE_ZIP_NAME}-windows-x64-setup.exe > SHA256SUMS
  DEPENDS ${BRIMVALE_ZIP} ${BRIMVALE_SETUP}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  COMMENT "Writing SHA256SUMS")
add_custom_target(windows_setup ALL DEPENDS ${BRIMVALE_SETUP} ${BRIMVALE_SUMS})
