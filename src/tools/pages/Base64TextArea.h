#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QUrl>

// The Base64 page's input area. What a person pastes or drops goes through
// here: files dropped are handed to the page rather than typed in as their
// addresses, and a text too large to lay out is handed over whole instead of
// going into the document.
class Base64TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit Base64TextArea(qsizetype largeFrom, QWidget *parent = nullptr);

signals:
    void filesDropped(const QList<QUrl> &urls);
    // The text the area would hold after the insertion, left out of it.
    void largeTextInserted(const QString &whole);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    qsizetype largeText;
};
