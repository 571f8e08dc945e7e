# The game for 64-bit Windows, and the zip a player unpacks and plays:
#   brimvale-<version>/brimvale.exe   the game, with SDL2, its libraries, ICU
#                                     and the C++ runtime linked in
#   brimvale-<version>/assets, sounds  the pictures, the cut font, the voice lines
#   brimvale-<version>/README.txt, LICENSE.txt, CREDITS.txt, licences/
# in build-windows/brimvale-<version>-windows-x64.zip (target windows_zip;
# scripts/windows builds it). The exe finds its data beside itself, wherever
# it is started from (enter_data_folder in platform/process_windows.cpp).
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

# The player's text files, with Windows' line ends for Notepad.
configure_file(${CMAKE_SOURCE_DIR}/data/windows/README.txt.in ${windows_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${windows_dir}/LICENSE.txt COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/CREDITS.md ${windows_dir}/CREDITS.txt COPYONLY)

set(BRIMVALE_ZIP_NAME brimvale-${PROJECT_VERSION})
set(BRIMVALE_ZIP ${CMAKE_BINARY_DIR}/${BRIMVALE_ZIP_NAME}-windows-x64.zip)
file(GLOB windows_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/sounds/*)
add_custom_command(OUTPUT ${BRIMVALE_ZIP}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:brimvale> -DSTRIP=${CMAKE_STRIP} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DWINDOWS_DIR=${windows_dir} -DFONT=${windows_font} -DDEPS=${BRIMVALE_WINDOWS_DEPS}
          -DFOLDER=${CMAKE_BINARY_DIR}/${BRIMVALE_ZIP_NAME} -DZIP=${BRIMVALE_ZIP}
          -P ${CMAKE_SOURCE_DIR}/cmake/windows-zip.cmake
  DEPENDS brimvale ${windows_font} ${windows_data} ${windows_dir}/README.txt ${CMAKE_SOURCE_DIR}/cmake/windows-zip.cmake
  COMMENT "Packing ${BRIMVALE_ZIP_NAME}-windows-x64.zip")
add_custom_target(windows_zip ALL DEPENDS ${BRIMVALE_ZIP})
