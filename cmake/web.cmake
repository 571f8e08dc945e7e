# The game as a web page. The program (brimvale.js and brimvale.wasm) and its
# data files packed into brimvale.data are linked into program/ of the build;
# cmake/web-publish.py then lays out bin/, the folder to publish: those three
# and the page's own files under names that hold their content's hash, the
# page (index.html) and the service worker (sw.js) that name them, and a
# brotli and a gzip copy beside each file that compresses.
#
# The data are the desktop game's own assets/, mounted at /assets; "/" is both
# the program's working directory and its executable's, so every lookup finds
# them as on the desktop. The font is a subset that still holds every
# character the game draws (cmake/web-font.py). The voice lines, made smaller
# from the same files (below), are not in the data package: they go to
# program/sounds/ and are published one file each, which the page brings
# into /sounds after its first frame (web/loader.js): the first frame waits
# only for what it draws.

# Debian's emcc 3.1.6 cannot write an optimised .html (its HTML minifier call
# is broken), so it writes only the program and the page is our own.
set_target_properties(brimvale PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/program)

# Nor can it run the Closure compiler (Debian's is too old for its
# JavaScript), so Debian's terser shortens brimvale.js's names: a quarter
# fewer bytes for the browser to read before the game can start. Quoted
# names stay quoted: the page's publishing looks for one of them.
find_program(BRIMVALE_TERSER terser REQUIRED)
add_custom_command(TARGET brimvale POST_BUILD
  COMMAND ${brimvale_emscripten_env} ${BRIMVALE_TERSER} $<TARGET_FILE:brimvale> --compress --mangle
          --format keep_quoted_props=true --output $<TARGET_FILE:brimvale>
  COMMENT "Shortening brimvale.js")

include(${CMAKE_SOURCE_DIR}/cmake/cut-font.cmake)
set(web_font ${CMAKE_BINARY_DIR}/web-font/Minecraft.ttf)
brimvale_cut_font(${web_font})

# The voice lines are most of what the page downloads. As 4-bit IMA ADPCM
# (which the game's checks and SDL read like any WAV) at 16 kHz they take a
# sixth of their 16-bit 22 kHz bytes and stay clear: speech lies below 8 kHz.
# cmake/web-voice.py keeps each as loud as the desktop's (sox and ffmpeg).
find_program(BRIMVALE_SOX sox REQUIRED)
find_program(BRIMVALE_FFMPEG ffmpeg REQUIRED)
set(BRIMVALE_WEB_VOICE_RATE 16000 CACHE STRING "Sample rate of the web page's voice lines (Hz)")
file(GLOB voice_lines CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/sounds/*.wav)
set(web_sounds ${CMAKE_BINARY_DIR}/program/sounds)
set(web_voice_lines)
foreach(line ${voice_lines})
  get_filename_component(name ${line} NAME)
  add_custom_command(OUTPUT ${web_sounds}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${web_sounds}
    COMMAND ${BRIMVALE_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/web-voice.py ${line} ${web_sounds}/${name}
            ${BRIMVALE_WEB_VOICE_RATE}
    DEPENDS ${line} ${CMAKE_SOURCE_DIR}/cmake/web-voice.py
    COMMENT "Voice line ${name} as IMA ADPCM")
  list(APPEND web_voice_lines ${web_sounds}/${name})
endforeach()
add_custom_target(web_data DEPENDS ${web_font})
add_custom_target(web_voice DEPENDS ${web_voice_lines})
add_dependencies(brimvale web_data)

# Keeps the C library's character-set tables out of the program (see the file).
target_sources(brimvale PRIVATE ${CMAKE_SOURCE_DIR}/src/platform/no_iconv_web.cpp)

file(GLOB web_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
target_link_options(brimvale PRIVATE
  # SDL's renderer shows the frame through WebGL (platform/display_web.cpp).
  -lGL -lEGL
  # The JavaScript helpers that SDL2's audio calls; read from a file because
  # CMake would mangle the '$' in their names.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-js-helpers.txt
  # SDL's renderer draws with plain WebGL 1 and asks for no extension:
  # enabling every one the browser has would only lengthen the game's start.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # -Os rather than -Oz: with -Oz emscripten links a C library that copies
  # and clears memory a byte at a time, and the game's start clears and
  # copies megabytes of pictures.
  -Os -sMALLOC=emmalloc -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  # Leaving main() ends the program, so that the page learns its exit status.
  -sEXIT_RUNTIME=1
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/Minecraft.ttf"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/*.LICENSE"
  "SHELL:--preload-file ${web_font}@/assets/Minecraft.ttf")
set_property(TARGET brimvale APPEND PROPERTY LINK_DEPENDS ${web_assets} ${web_font})

# The folder to publish. Every file the page names (index.html's src and href)
# is taken from web/; the icons are drawn anew from the game's icon. The same
# files, without their compressed copies, go into a zip for a game portal.
file(GLOB web_page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
file(GLOB icon_drawing CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/make_assets/icons.py
                                         ${CMAKE_SOURCE_DIR}/tools/make_assets/pixels.py)
set(web_zip ${CMAKE_BINARY_DIR}/brimvale-${PROJECT_VERSION}-web.zip)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/bin/index.html ${web_zip}
  COMMAND ${BRIMVALE_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/web-publish.py ${CMAKE_SOURCE_DIR}
          ${CMAKE_BINARY_DIR}/program ${CMAKE_BINARY_DIR}/bin ${web_zip}
  DEPENDS brimvale web_voice ${web_voice_lines} ${CMAKE_SOURCE_DIR}/cmake/web-publish.py ${web_page_files}
          ${icon_drawing}
  COMMENT "Laying out the page to publish in bin/")
add_custom_target(web_page ALL DEPENDS ${CMAKE_BINARY_DIR}/bin/index.html ${web_zip})
