#pragma once

// Every colour the application draws, one name each: read by the style
// sheet, by the rich texts the pages show and by every painter. Macros, so
// that they join the string literals those are written as; a painter takes
// one as QColor(QLatin1String(ZELVARIX_COLOUR_ACCENT)).

// What a result says.
#define ZELVARIX_COLOUR_ERROR "#c62828"   // failure, "not available", a wrong digest, a lost request
#define ZELVARIX_COLOUR_SUCCESS "#2e7d32" // "available", a matching digest, an open port, a reached hop
#define ZELVARIX_COLOUR_WARNING "#b26a00" // amber: works, but not in every way asked (a site that ignores ping)
#define ZELVARIX_COLOUR_CORRECTED "#b3541e" // a value the program put right, beside its field
#define ZELVARIX_COLOUR_COPIED "#1e8e3e"  // "Скопировано"

// Text.
#define ZELVARIX_COLOUR_INK "#1f232b"         // headings, fields, figures
#define ZELVARIX_COLOUR_TEXT "#3c4043"        // secondary text: tables of figures, notes
#define ZELVARIX_COLOUR_MUTED "#6a717d"       // descriptions, hints, captions, silent rows
#define ZELVARIX_COLOUR_PLACEHOLDER "#9aa0a6" // a field's placeholder
#define ZELVARIX_COLOUR_DISABLED_TEXT "#a3a9b3"
#define ZELVARIX_COLOUR_DISABLED_INPUT "#8b93a5" // the text of a disabled field

// The accent: the primary button, focus, choices taken, bars and graphs.
#define ZELVARIX_COLOUR_ACCENT "#4b8cf8"
#define ZELVARIX_COLOUR_ON_ACCENT "#ffffff" // text on the accent
#define ZELVARIX_COLOUR_ACCENT_HOVER "#3d7ae0"
#define ZELVARIX_COLOUR_ACCENT_DISABLED "#9db9e8"
#define ZELVARIX_COLOUR_ACCENT_DEEP "#1f4fb0"  // focus on the primary button, a chosen secondary's text
#define ZELVARIX_COLOUR_ACCENT_PALE "#e8f0fe"  // a chosen secondary button
#define ZELVARIX_COLOUR_ACCENT_FILL "#c5d9fc"  // a bar that carries its figures as text
#define ZELVARIX_COLOUR_GRAPH_LINE "#1a73e8"   // the latency graph's line
#define ZELVARIX_COLOUR_SECOND_SERIES "#e8a317" // swap beside memory; a medium password

// Grounds and lines.
#define ZELVARIX_COLOUR_WINDOW "#f5f6f8"
#define ZELVARIX_COLOUR_BASE "#ffffff"          // fields, buttons, tables
#define ZELVARIX_COLOUR_BORDER "#c9cfd8"
#define ZELVARIX_COLOUR_BORDER_DISABLED "#dde1e7"
#define ZELVARIX_COLOUR_HOVER "#eef1f5"         // under the mouse; the ground of a disabled control
#define ZELVARIX_COLOUR_TRACK "#e4e8ee"         // the empty part of a bar or graph

// The navigation.
#define ZELVARIX_COLOUR_NAV_GROUND "#2b2f3a"
#define ZELVARIX_COLOUR_NAV_HOVER "#3a4150"     // a button under the mouse, the scroll bar's handle
#define ZELVARIX_COLOUR_NAV_TEXT "#dfe3ea"
#define ZELVARIX_COLOUR_NAV_GROUP "#8b93a5"
#define ZELVARIX_COLOUR_NAV_FOCUS "#8fb4fa"
#define ZELVARIX_COLOUR_NAV_CHOSEN_TEXT ZELVARIX_COLOUR_ON_ACCENT

// Password strength, weakest first.
#define ZELVARIX_COLOUR_STRENGTH_WEAK "#d93025"
#define ZELVARIX_COLOUR_STRENGTH_MEDIUM ZELVARIX_COLOUR_SECOND_SERIES
#define ZELVARIX_COLOUR_STRENGTH_STRONG "#34a853"
#define ZELVARIX_COLOUR_STRENGTH_VERY_STRONG ZELVARIX_COLOUR_COPIED
