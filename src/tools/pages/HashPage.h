#pragma once

#include "Page.h"
#include "PageKit.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QStringList>

class ChecksumListCheck;
class ChecksumWriteJob;
class DigestTable;
class QCheckBox;
class HashJob;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class StatusLine;

// Checksum of one file in one of eight algorithms, shown in lower-case hex;
// also checks a file against an expected digest, or every file a checksum
// file lists, and writes a checksum file for a folder.
class HashPage : public Page
{
    Q_OBJECT

public:
    explicit HashPage(QWidget *parent = nullptr);

    QString title() const override;

    QCryptographicHash::Algorithm currentAlgorithm() const;

    // Verifies every file the checksum file at `path` lists, as choosing it
    // with "Проверить по файлу сумм..." does.
    void verifyChecksumFile(const QString &path);
    // Writes `target`, a checksum file in the chosen algorithm of every file
    // under `folder`, as "Создать файл сумм..." does once its dialogs are
    // answered (replacing `target` without asking).
    void writeChecksumFile(const QString &folder, const QString &target);

private slots:
    void browse();
    void onHash();

private:
    // What the page's one job is doing; the page is busy unless None.
    enum class Work { None, File, List, Sums };

    void setWork(Work now);
    // Shows the controls of a check of one file, or those of a list.
    void showListControls(bool list);
    void stopForExit();
    void onProgress(qint64 done, qint64 total);
    void onJobFinished();
    void chooseChecksumFile();
    void onSumsWritten();
    void showFileResult();
    void showSubject();
    void showVerdict();
    void copyDigest();
    void showCopied();
    // The table of every digest shows while "Все алгоритмы" is ticked and there are digests.
    void showAllDigests();

    QLineEdit *pathEdit = nullptr;
    FocusReturn focusReturn;
    QPushButton *browseButton = nullptr;
    QComboBox *algorithmBox = nullptr;
    QCheckBox *allBox = nullptr;
    DigestTable *allTable = nullptr;
    QPushButton *hashButton = nullptr;
    QLineEdit *resultEdit = nullptr;
    StatusLine *subjectLabel = nullptr; // what the digest is of, or why there is none

    QProgressBar *progressBar = nullptr;
    QPushButton *cancelButton = nullptr;
    QLineEdit *expectedEdit = nullptr;
    QLabel *expectedCaption = nullptr;
    QLabel *verdictLabel = nullptr;
    QLabel *copiedLabel = nullptr;
    QPushButton *copyButton = nullptr;
    ChecksumListCheck *listCheck = nullptr;
    QPushButton *writeSumsButton = nullptr;
    HashJob *job = nullptr;
    ChecksumWriteJob *sumsJob = nullptr;
    QString sumsName; // the name of the checksum file being written
    QString digest; // the digest shown, empty when the result field shows anything else
    QStringList allDigests; // with "Все алгоритмы": every algorithm's digest of the file, in the list's order
    int digestAlgorithmIndex = 0;
    bool digestAll = false; // whether every algorithm was asked for
    QString digestPath;   // the file the digest is of
    QString digestTyped;  // the path field's text when it was asked for
    QElapsedTimer clock; // since the start of the running job
    Work work = Work::None;
    // What the line under the result says while no digest shows: why the last
    // file could not be hashed, or what became of the last checksum file.
    QString statusNote;
};
