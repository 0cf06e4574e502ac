#pragma once

// Starts the application: log, message handler, window and event loop.
int qMain(int argc, char **argv);
