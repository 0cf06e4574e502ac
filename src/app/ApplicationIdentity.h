#pragma once

// Names, version and icon by which the desktop recognises the application
// and groups its window with the menu entry. Call after the application object exists.
void applyApplicationIdentity();
