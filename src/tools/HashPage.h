#pragma once

#include "Page.h"

#include <QCryptographicHash>

class QComboBox;
class QLineEdit;
class QPushButton;

// Checksum of one file in one of eight algorithms, shown in lower-case hex.
class HashPage : public Page
{
    Q_OBJECT

public:
    explicit HashPage(QWidget *parent = nullptr);

    QCryptographicHash::Algorithm currentAlgorithm() const;

    // The digest of a regular file as lower-case hex, or a null string when
    // the file cannot be read or the application is asked to quit meanwhile.
    // Runs on the GUI thread and serves the event loop once per 64 MiB.
    static QString computeHash(const QString &path, QCryptographicHash::Algorithm algorithm);

private slots:
    void browse();
    void onHash();

private:
    QLineEdit *pathEdit = nullptr;
    QPushButton *browseButton = nullptr;
    QComboBox *algorithmBox = nullptr;
    QPushButton *hashButton = nullptr;
    QLineEdit *resultEdit = nullptr;
};
