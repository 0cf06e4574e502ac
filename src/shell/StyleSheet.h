#pragma once

class QString;

// The one style sheet of the window; every page draws with its rules.
QString applicationStyleSheet();
