#pragma once

#include "Base64File.h"
#include "Page.h"

class Base64FileJob;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// Converts text to Base64 and back, and files to Base64 and back on a worker.
class Base64Page : public Page
{
    Q_OBJECT

public:
    explicit Base64Page(QWidget *parent = nullptr);

    // What the file buttons do once their dialogs have named both files.
    void convertFile(Base64File::Direction direction, const QString &from, const QString &to);

private slots:
    void onEncode();
    void onDecode();

private:
    void onCopy();
    void onSwap();
    void chooseFiles(Base64File::Direction direction);
    void onFileProgress(qint64 done, qint64 total);
    void onFileFinished(Base64File::Direction direction, const Base64File::Result &result, const QString &to);
    void setFileBusy(bool busy);

    QPlainTextEdit *inputEdit = nullptr;
    QPlainTextEdit *resultView = nullptr;
    QPushButton *encodeButton = nullptr;
    QPushButton *decodeButton = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *swapButton = nullptr;
    QLabel *copiedLabel = nullptr;
    QTimer *copiedTimer = nullptr;
    QPushButton *encodeFileButton = nullptr;
    QPushButton *decodeFileButton = nullptr;
    QPushButton *cancelFileButton = nullptr;
    QLabel *fileStatus = nullptr;
    Base64FileJob *fileJob = nullptr;
    QString fileBusyText;
};
