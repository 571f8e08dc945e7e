#include "reaction.h"
namespace brimvale { bool ask_picture_question = false; bool deadSheep = false; bool win = false; }
