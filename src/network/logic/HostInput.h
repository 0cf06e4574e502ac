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
// would cut the host short, and an IPv4 address in any but its plain form
// (see dottedForm()); a program would also read a leading "-" as one of its
// options.
[[nodiscard]] HostCheck checkHost(const QString &typed, HostUse use);

// Why checkHost() refused `typed`, in Russian, for the page to show after its
// warning sign: an address in another form says what is wrong with it, any
// other refusal reads "Некорректный адрес.".
[[nodiscard]] QString hostRefusalText(const QString &typed);

// How a host reads when it is written in numbers, as an IPv4 address is.
// The system's resolvers (inet_aton on Linux, inet_addr on Windows) and Qt
// read a part with a leading zero as octal, "0x" parts as hexadecimal and
// fewer than four parts as the last one filling the rest, so such text is
// silently another address: 010.010.010.010 is 8.8.8.8, 127.1 is 127.0.0.1.
enum class DottedForm {
    Name,         // not all numbers: a host name, or IPv6 without an IPv4 tail
    Plain,        // four decimal numbers 0–255 without leading zeros
    LeadingZeros, // four decimal numbers 0–255, some with leading zeros
    Unclear,      // hexadecimal parts or fewer than four: read as another address
    Malformed,    // a number over 255 in four parts, more than four, an empty part
};

// The form of the part up to the first blank, which is all inet_addr reads;
// IPv6 is judged by an IPv4 tail ("::ffff:1.2.3.4"). Full-width digits and
// dots count as the ASCII ones they become in a name lookup.
[[nodiscard]] DottedForm dottedForm(const QString &host);

// What is wrong with an address in a form other than Plain, in Russian,
// without a warning sign; empty for Plain and Name.
[[nodiscard]] QString dottedFormProblem(const QString &host);
