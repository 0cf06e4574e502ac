#pragma once

// The colours the application speaks with, one name each, read by the style
// sheet and by the rich texts that the pages show. Macros, so that they join
// the string literals those are written as.
#define ZELVARIX_COLOUR_ERROR "#c62828"   // failure, "not available", a wrong digest
#define ZELVARIX_COLOUR_SUCCESS "#2e7d32" // "available", a matching digest, an open port
#define ZELVARIX_COLOUR_TEXT "#3c4043"    // secondary text: tables of figures, notes
#define ZELVARIX_COLOUR_WARNING "#b26a00" // amber: works, but not in every way asked (a site that ignores ping)
