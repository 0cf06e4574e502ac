#pragma once

#include <QString>

// What becomes of a host typed into a network page.
enum class HostCheck {
    Ok,
    Empty,   // nothing but blanks
    Invalid, // cannot be passed on safely
};

// Who receives the host: a console program as its last argument, or the
// system resolver through a socket.
enum class HostUse { ProgramArgument, SocketName };

// The typed text is checked trimmed. Both uses refuse a NUL character, which
// would cut the host short; a program would also read a leading "-" as one of
// its options.
[[nodiscard]] HostCheck checkHost(const QString &typed, HostUse use);
