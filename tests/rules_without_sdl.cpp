// The game's rules (the level, the reactions' decisions, the line editor) speak
// only our own types: this file is compiled with nothing but src/ on the
// include path, so a rule header that reaches for SDL's headers breaks the build.
#include "level.h"
#include "reaction.h"
#include "text_input.h"
