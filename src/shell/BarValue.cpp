#include "BarValue.h"

#include <QProgressBar>

void setBarValue(QProgressBar *bar, int value)
{
    // With updates off the immediate repaint does nothing; turning them on
    // again asks for an ordinary update.
    const bool wereEnabled = bar->updatesEnabled();
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(wereEnabled);
}
