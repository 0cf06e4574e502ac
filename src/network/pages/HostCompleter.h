#pragma once

class QLineEdit;

// Offers the hosts typed since start (HostHistory) as completions in `edit`.
void completeHosts(QLineEdit *edit);
