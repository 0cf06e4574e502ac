#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "PortReport.h"
#include "TestFiles.h"

#include <QString>

#include <cstddef>
#include <cstdint>

using namespace testsupport;

// A socket's error and its text mapped to the reason the port page shows, and
// a host typed by the user in the line shown while a check runs. Both are rich text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const QString closedPrefix = PortReport::socketErrorHtml(QAbstractSocket::UnknownSocketError, QString());
    // A name that did not resolve has a heading of its own.
    static const QString notFoundPrefix = PortReport::socketErrorHtml(QAbstractSocket::HostNotFoundError, QString());
    static const QString refusedReason =
        PortReport::socketErrorHtml(QAbstractSocket::ConnectionRefusedError, QString()).mid(closedPrefix.size());
    static const QString timeoutReason =
        PortReport::socketErrorHtml(QAbstractSocket::SocketTimeoutError, QString()).mid(closedPrefix.size());

    const QString text = fuzzText(data, size);
    // The first byte picks the error, from UnknownSocketError (-1) on.
    const auto error = static_cast<QAbstractSocket::SocketError>(size > 0 ? data[0] % 32 - 1 : -1);

    const QString html = PortReport::socketErrorHtml(error, text);
    const QString &prefix = error == QAbstractSocket::HostNotFoundError ? notFoundPrefix : closedPrefix;
    FUZZ_CHECK(html.startsWith(prefix));
    const QString reason = html.mid(prefix.size());
    // The text is shown escaped as it came, or replaced by one of the fixed reasons.
    FUZZ_CHECK(reason == text.toHtmlEscaped() || reason == refusedReason || reason == timeoutReason);
    FUZZ_CHECK(markupOf(reason) == 0);

    const int port = size >= 2 ? (data[size - 2] << 8 | data[size - 1]) : 80;
    const QString busy = PortReport::busyHtml(text, port);
    FUZZ_CHECK(markupOf(busy) == 0);
    FUZZ_CHECK(busy.contains(text.toHtmlEscaped()));
    return 0;
}
