#include "text_input.h"
