#pragma once

class QProgressBar;

// Sets a progress bar's value to be painted with the window's next frame.
// QProgressBar::setValue repaints at once whenever the change shows, which
// from a timer or a worker's report paints the window out of turn, on the
// spot, once for every bar that moved.
void setBarValue(QProgressBar *bar, int value);
