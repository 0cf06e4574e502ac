#pragma once

#include <QAbstractSocket>
#include <QString>

// The rich texts of the port check's result area. Hosts and error texts are
// escaped: the label shows rich text, and a host holding "<" or "&" must show
// literally.
namespace PortReport {

[[nodiscard]] QString emptyHostHtml();
// A host refused before anything was tried: an address written so that it
// would be read as another one says how, any other host "Некорректный адрес.".
[[nodiscard]] QString invalidHostHtml(const QString &typed);
[[nodiscard]] QString busyHtml(const QString &host, int port);
[[nodiscard]] QString openHtml();
[[nodiscard]] QString noAnswerHtml();
// A connection attempt that failed with the socket's error and its text. The
// reason is told from the error, never from the text, which comes translated.
[[nodiscard]] QString socketErrorHtml(QAbstractSocket::SocketError error, const QString &errorText);

// Whether a failed connection attempt was refused or ran out of time, and the
// reason in the words of the result area, as plain text.
enum class Failure { Refused, TimedOut, Other };
[[nodiscard]] Failure failureOf(QAbstractSocket::SocketError error, const QString &errorText);
[[nodiscard]] QString failureReason(QAbstractSocket::SocketError error, const QString &errorText);

} // namespace PortReport
