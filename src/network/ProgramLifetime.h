#pragma once

class QProcess;

// Ends a program that a page still runs while the page goes away: killed and
// reaped at once, without reporting to the page, which is being destroyed.
// Left to QProcess's own destructor, it would warn in the log.
void endProgram(QProcess &process);
