#pragma once

#include "Base64File.h"
#include "Page.h"

#include <functional>

#include <QList>
#include <QString>
#include <QUrl>

class Base64FileJob;
class Base64TextArea;
class CopiedNote;
class QLabel;
class StatusLine;
class QPlainTextEdit;
class QPushButton;
class QThread;

// Converts text to Base64 and back, and files to Base64 and back on a worker.
// Texts too large to lay out are held whole and shown by their beginning.
class Base64Page : public Page
{
    Q_OBJECT

public:
    explicit Base64Page(QWidget *parent = nullptr);
    ~Base64Page() override;

    QString title() const override;

    // What the file buttons do once their dialogs have named both files.
    void convertFile(Base64File::Direction direction, const QString &from, const QString &to);

    // Texts longer than this are not put into an area whole.
    static constexpr qsizetype kShownWhole = 64 * 1024;
    // How much of such a text is shown.
    static constexpr qsizetype kShownPart = 16 * 1024;

private slots:
    void onEncode();
    void onDecode();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void convertText(bool decoding);
    void onLargeConversionDone(bool decoding, const QString &result);
    void showResult(const QString &result, bool decoding);
    void holdInput(const QString &text);
    void releaseInput();
    void onCopy();
    void onSwap();
    void chooseFiles(Base64File::Direction direction);
    void askForFile(const QString &title, bool saving, const QString &suggested, const QString &filter,
                    const std::function<void(const QString &)> &then);
    void onFilesDropped(const QList<QUrl> &urls);
    void onFileProgress(qint64 done, qint64 total);
    void onFileFinished(Base64File::Direction direction, const Base64File::Result &result, const QString &to);
    void setFileBusy(bool busy);
    void setFileStatus(const QString &text);

    Base64TextArea *inputEdit = nullptr;
    QPlainTextEdit *resultView = nullptr;
    QPushButton *encodeButton = nullptr;
    QPushButton *decodeButton = nullptr;
    QLabel *inputNote = nullptr;
    QPushButton *clearInputButton = nullptr;
    QLabel *resultNote = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *swapButton = nullptr;
    CopiedNote *copiedLabel = nullptr;
    QPushButton *encodeFileButton = nullptr;
    QPushButton *decodeFileButton = nullptr;
    QPushButton *cancelFileButton = nullptr;
    StatusLine *fileStatus = nullptr;
    Base64FileJob *fileJob = nullptr;
    QString fileBusyText;

    QThread *textThread = nullptr;
    bool inputHeld = false;
    QString heldInput; // the whole input while inputHeld
    QString wholeResult; // the whole last result, empty while there is none to copy
};
