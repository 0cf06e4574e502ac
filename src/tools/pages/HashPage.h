#pragma once

#include "Page.h"

#include <QCryptographicHash>
#include <QElapsedTimer>

class HashJob;
class QComboBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

// Checksum of one file in one of eight algorithms, shown in lower-case hex;
// also checks a file against an expected digest, or every file a checksum
// file lists.
class HashPage : public Page
{
    Q_OBJECT

public:
    explicit HashPage(QWidget *parent = nullptr);

    QString title() const override;

    QCryptographicHash::Algorithm currentAlgorithm() const;

    // The digest of a regular file as lower-case hex, or a null string when
    // the file cannot be read. Blocks the calling thread; the page itself
    // hashes on a worker.
    static QString computeHash(const QString &path, QCryptographicHash::Algorithm algorithm);

    // Verifies every file the checksum file at `path` lists, as choosing it
    // with "Проверить по файлу сумм..." does.
    void verifyChecksumFile(const QString &path);

private slots:
    void browse();
    void onHash();

private:
    bool runJob();
    void setBusy(bool busy);
    void onProgress(qint64 done, qint64 total);
    void onJobFinished();
    void showFileResult();
    void showListRead();
    void fillRows();
    void showChecked();
    void settleList();
    void showSubject();
    void showVerdict();
    void copyDigest();
    void browseChecksumFile();

    QLineEdit *pathEdit = nullptr;
    QPushButton *browseButton = nullptr;
    QComboBox *algorithmBox = nullptr;
    QPushButton *hashButton = nullptr;
    QLineEdit *resultEdit = nullptr;
    QLabel *subjectLabel = nullptr; // what the digest is of, or why there is none

    QProgressBar *progressBar = nullptr;
    QPushButton *cancelButton = nullptr;
    QLineEdit *expectedEdit = nullptr;
    QLabel *verdictLabel = nullptr;
    QLabel *copiedLabel = nullptr;
    QPushButton *copyButton = nullptr;
    QPushButton *checksumButton = nullptr;
    QLabel *summaryLabel = nullptr;
    QTableWidget *checksumTable = nullptr;
    HashJob *job = nullptr;
    QString digest; // the digest shown, empty when the result field shows anything else
    int digestAlgorithmIndex = 0;
    QString digestPath;   // the file the digest is of
    QString digestTyped;  // the path field's text when it was asked for
    QElapsedTimer clock; // since the start of the running job
    QEventLoop *waiting = nullptr; // served while a job runs
    bool busy = false;
    bool checkingList = false;
    bool listEnded = false; // the list job has finished
    int rowsFilled = 0;
    int resultsShown = 0; // rows whose result cell is up to date
    int listedFiles = 0;
    int skippedLines = 0;
    QTimer *fillTimer = nullptr;
    QString failureNote; // why the last file could not be hashed
};
