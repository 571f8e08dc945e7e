// Stand-ins for the C library's character-set conversion, linked into the web
// build only. The one caller in the program is SDL_mixer's reader of MP3 tags,
// and the web build plays WAV voice lines only, so it never runs; the C
// library's own conversion brings its tables of Asian character sets, about a
// fifth of the compressed program that every visitor downloads. A conversion
// asked for anyway is refused, as for a character set the library lacks.
#include <cerrno>
#include <cstddef>
#include <iconv.h>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) {
    errno = EBADF;
    return static_cast<std::size_t>(-1);
}

int iconv_close(iconv_t) { return 0; }
}
