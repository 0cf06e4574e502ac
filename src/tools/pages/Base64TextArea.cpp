#include "Base64TextArea.h"

#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace {

bool holdsLocalFiles(const QMimeData *source)
{
    if (!source->hasUrls())
        return false;
    const QList<QUrl> urls = source->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl &url) { return url.isLocalFile(); });
}

} // namespace

Base64TextArea::Base64TextArea(qsizetype largeFrom, QWidget *parent)
    : QPlainTextEdit(parent), largeText(largeFrom)
{
}

bool Base64TextArea::canInsertFromMimeData(const QMimeData *source) const
{
    return holdsLocalFiles(source) || QPlainTextEdit::canInsertFromMimeData(source);
}

void Base64TextArea::insertFromMimeData(const QMimeData *source)
{
    if (holdsLocalFiles(source)) {
        emit filesDropped(source->urls());
        return;
    }
    if (source->hasText()) {
        const QString text = source->text();
        // characterCount() counts one more than the text: the end of the document.
        if (text.size() + document()->characterCount() - 1 > largeText) {
            const QTextCursor cursor = textCursor();
            const QString held = toPlainText();
            if (held.isEmpty()) {
                emit largeTextInserted(text); // shared, not copied
                return;
            }
            // Built by appending: QString::replace() takes far longer on tens of megabytes.
            QString whole;
            whole.reserve(held.size() + text.size());
            whole += QStringView(held).left(cursor.selectionStart());
            whole += text;
            whole += QStringView(held).mid(cursor.selectionEnd());
            emit largeTextInserted(whole);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}
