# The font cut down to the characters the game draws (cmake/web-font.py):
# the texts of the scene and the voice lines' subtitles, printable ASCII and
# Latin-1, and the digits of every script the font has. The web page and the
# Windows zip carry this one; the full font is 4.4 MB.
#   brimvale_cut_font(<output file>)
find_program(BRIMVALE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(BRIMVALE_PYTHON NAMES python3 REQUIRED)
function(brimvale_cut_font output)
  set(drawn_texts ${CMAKE_SOURCE_DIR}/src/main-window.h ${CMAKE_SOURCE_DIR}/src/scene.cpp
                  ${CMAKE_SOURCE_DIR}/src/subtitle_texts.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${BRIMVALE_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/web-font.py ${CMAKE_SOURCE_DIR}/assets/Minecraft.ttf ${output}
            ${drawn_texts}
    DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web-font.py ${CMAKE_SOURCE_DIR}/assets/Minecraft.ttf ${drawn_texts}
    COMMENT "Cutting the font down to the characters the game draws")
endfunction()
