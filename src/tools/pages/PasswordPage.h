#pragma once

#include "Page.h"

class CopiedNote;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// Random passwords from chosen character sets, copied to the clipboard on request.
class PasswordPage : public Page
{
    Q_OBJECT

public:
    explicit PasswordPage(QWidget *parent = nullptr);
    ~PasswordPage() override;

    QString title() const override;

private slots:
    void onGenerate();
    void onCopy();

private:
    void updateStrength();
    void showWhole(const QString &password);

    QSpinBox *lengthSpin = nullptr;
    QCheckBox *lowerCheck = nullptr;
    QCheckBox *upperCheck = nullptr;
    QCheckBox *digitsCheck = nullptr;
    QCheckBox *symbolsCheck = nullptr;
    QPushButton *generateButton = nullptr;
    QLineEdit *passwordEdit = nullptr;
    QPushButton *copyButton = nullptr;
    QCheckBox *similarCheck = nullptr;
    QLabel *wholePassword = nullptr;
    CopiedNote *copiedLabel = nullptr;
    QProgressBar *strengthBar = nullptr;
    QLabel *strengthLabel = nullptr;
};
