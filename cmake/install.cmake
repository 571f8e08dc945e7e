# The installed game, laid out as Debian's games are, and its Debian package.
# Every path is relative to the install prefix, so the tree works wherever it
# is installed or unpacked; the launcher finds the rest from its own place.

# The game's identity for the desktop: the desktop entry's, the icons' and the
# metainfo's file names and the metainfo's id.
set(BRIMVALE_APP_ID "org.brimvale.Brimvale")

# The launcher is the command that players run; it enters the data directory
# (the goat sheet, the font and the voice lines are found from the working
# directory) and starts the program, which finds its scene's pictures beside itself.
set(BRIMVALE_INSTALL_LAUNCHER_DIR games)
set(BRIMVALE_LAUNCHER_TO_PREFIX ..)
set(BRIMVALE_INSTALL_PROGRAM_DIR lib/games/brimvale)
set(BRIMVALE_INSTALL_DATA_DIR share/games/brimvale)
set(BRIMVALE_INSTALL_DOC_DIR share/doc/brimvale)

# The metainfo shows docs/screenshot.png only from a public web address, which
# the repository does not have yet: give it here, and the metainfo lists it.
set(BRIMVALE_SCREENSHOT_URL "" CACHE STRING "Public URL of docs/screenshot.png for the metainfo (none: no screenshot)")
set(BRIMVALE_METAINFO_SCREENSHOTS "")
if(BRIMVALE_SCREENSHOT_URL)
  set(BRIMVALE_METAINFO_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>Goats in the fenced pen, the question and a typed answer</caption>
      <image>${BRIMVALE_SCREENSHOT_URL}</image>
    </screenshot>
  </screenshots>
")
endif()

set(brimvale_data ${CMAKE_SOURCE_DIR}/data)
set(brimvale_generated ${CMAKE_BINARY_DIR}/install)
configure_file(${brimvale_data}/brimvale.in ${brimvale_generated}/brimvale @ONLY)
configure_file(${brimvale_data}/brimvale.desktop.in ${brimvale_generated}/${BRIMVALE_APP_ID}.desktop @ONLY)
configure_file(${brimvale_data}/brimvale.metainfo.xml.in ${brimvale_generated}/${BRIMVALE_APP_ID}.metainfo.xml @ONLY)

# Debian wants manual pages and changelogs compressed, reproducibly (-n: no
# name or time stamp in the archive).
find_program(BRIMVALE_GZIP gzip REQUIRED)
foreach(file brimvale.6 changelog)
  add_custom_command(OUTPUT ${brimvale_generated}/${file}.gz
    COMMAND ${BRIMVALE_GZIP} -9n -c ${brimvale_data}/${file} > ${brimvale_generated}/${file}.gz
    DEPENDS ${brimvale_data}/${file}
    COMMENT "Compressing ${file}")
  list(APPEND brimvale_compressed ${brimvale_generated}/${file}.gz)
endforeach()
add_custom_target(install_files ALL DEPENDS ${brimvale_compressed})

install(PROGRAMS ${brimvale_generated}/brimvale DESTINATION ${BRIMVALE_INSTALL_LAUNCHER_DIR})
# Symbols bound at start and their table read-only from then on, as Debian builds its programs.
target_link_options(brimvale PRIVATE LINKER:-z,relro,-z,now)
install(TARGETS brimvale RUNTIME DESTINATION ${BRIMVALE_INSTALL_PROGRAM_DIR})
# Every picture but the goat sheet belongs to the scene, beside the program.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${BRIMVALE_INSTALL_PROGRAM_DIR}/assets
  FILES_MATCHING PATTERN "*.png" PATTERN "goat_walk.png" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/assets/goat_walk.png ${CMAKE_SOURCE_DIR}/assets/Minecraft.ttf
  DESTINATION ${BRIMVALE_INSTALL_DATA_DIR}/assets)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/sounds/ DESTINATION ${BRIMVALE_INSTALL_DATA_DIR}/sounds
  FILES_MATCHING PATTERN "*.wav")

install(FILES ${brimvale_generated}/${BRIMVALE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${brimvale_generated}/${BRIMVALE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 32 48 64 128 256)
  install(FILES ${brimvale_data}/icons/${size}x${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
    RENAME ${BRIMVALE_APP_ID}.png)
endforeach()
install(FILES ${brimvale_generated}/brimvale.6.gz DESTINATION share/man/man6)
# The copyright file holds both licences: ours and the font's.
install(FILES ${brimvale_data}/copyright ${brimvale_generated}/changelog.gz ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
  ${CMAKE_SOURCE_DIR}/CREDITS.md DESTINATION ${BRIMVALE_INSTALL_DOC_DIR})

# cpack -G DEB in the build directory: brimvale_<version>_<arch>.deb under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimvale)
set(CPACK_PACKAGE_VENDOR "The Brimvale developers")
set(CPACK_PACKAGE_CONTACT "Brimvale maintainers <maintainers@users.noreply.c-seed-5f855d3e.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count the goats in the pen before the time runs out")
set(CPACK_PACKAGE_DESCRIPTION "A herd of goats wanders in a fenced pen, and you have ten seconds to count
them. Whatever you answer, a voice mocks you for it, and even a correct
answer earns a twist instead of praise. The game is won only by an answer in
a certain other number system.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are exactly the shared libraries the program links, as
# dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
