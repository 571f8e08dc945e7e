# The game as a web page, in bin/ of the build: the page (index.html,
# page.js, the on-screen pad's pad.js and pad.css, icon.png), the program
# (brimvale.js and brimvale.wasm) and its data files packed into
# brimvale.data. The data are the desktop game's own assets/
# and sounds/, mounted at /assets and /sounds; "/" is both the program's
# working directory and its executable's, so every lookup finds them as on
# the desktop. The font is a subset that still holds every character the game
# draws (cmake/web-font.py).

# Debian's emcc 3.1.6 cannot write an optimised .html (its HTML minifier call
# is broken), so it writes only the program and the page is our own.
set_target_properties(brimvale PROPERTIES SUFFIX ".js")

find_program(BRIMVALE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(BRIMVALE_PYTHON NAMES python3 REQUIRED)
set(web_font ${CMAKE_BINARY_DIR}/web-font/Minecraft.ttf)
add_custom_command(OUTPUT ${web_font}
  COMMAND ${BRIMVALE_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/web-font.py ${CMAKE_SOURCE_DIR}/assets/Minecraft.ttf ${web_font}
          ${CMAKE_SOURCE_DIR}/src/main-window.h ${CMAKE_SOURCE_DIR}/src/scene.cpp
          ${CMAKE_SOURCE_DIR}/src/subtitle_texts.cpp
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web-font.py ${CMAKE_SOURCE_DIR}/assets/Minecraft.ttf
          ${CMAKE_SOURCE_DIR}/src/main-window.h ${CMAKE_SOURCE_DIR}/src/scene.cpp
          ${CMAKE_SOURCE_DIR}/src/subtitle_texts.cpp
  COMMENT "Cutting the font down to the characters the game draws")
add_custom_target(web_font DEPENDS ${web_font})
add_dependencies(brimvale web_font)

set(page_files index.html page.js pad.js pad.css)
foreach(file ${page_files})
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/bin/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/data/icons/64x64.png ${CMAKE_BINARY_DIR}/bin/icon.png COPYONLY)

file(GLOB web_data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/sounds/*)
target_link_options(brimvale PRIVATE
  # SDL's renderer shows the frame through WebGL (platform/display_web.cpp).
  -lGL -lEGL
  # The JavaScript helpers that SDL2's audio calls; read from a file because
  # CMake would mangle the '$' in their names.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-js-helpers.txt
  -Oz -sMALLOC=emmalloc -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  # Leaving main() ends the program, so that the page learns its exit status.
  -sEXIT_RUNTIME=1
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/Minecraft.ttf"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/*.LICENSE"
  "SHELL:--preload-file ${web_font}@/assets/Minecraft.ttf"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/sounds@/sounds")
set_property(TARGET brimvale APPEND PROPERTY LINK_DEPENDS ${web_data} ${web_font})
