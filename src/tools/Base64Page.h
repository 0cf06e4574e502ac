#pragma once

#include "Page.h"

class QPlainTextEdit;
class QPushButton;

// Converts text to Base64 and back.
class Base64Page : public Page
{
    Q_OBJECT

public:
    explicit Base64Page(QWidget *parent = nullptr);


private slots:
    void onEncode();
    void onDecode();

private:
    QPlainTextEdit *inputEdit = nullptr;
    QPlainTextEdit *resultView = nullptr;
    QPushButton *encodeButton = nullptr;
    QPushButton *decodeButton = nullptr;
};
