#pragma once

#include "Page.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Random passwords from chosen character sets, copied to the clipboard on request.
class PasswordPage : public Page
{
    Q_OBJECT

public:
    explicit PasswordPage(QWidget *parent = nullptr);


private slots:
    void onGenerate();
    void onCopy();

private:
    QSpinBox *lengthSpin = nullptr;
    QCheckBox *lowerCheck = nullptr;
    QCheckBox *upperCheck = nullptr;
    QCheckBox *digitsCheck = nullptr;
    QCheckBox *symbolsCheck = nullptr;
    QPushButton *generateButton = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QPushButton *copyButton = nullptr;
};
