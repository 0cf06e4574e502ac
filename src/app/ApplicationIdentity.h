#pragma once

// Names, version and icon by which the desktop recognises the application
// and groups its window with the menu entry. Call after the application object
// exists. The icon's sizes above 64 pixels are added a second later, from the
// event loop.
void applyApplicationIdentity();
