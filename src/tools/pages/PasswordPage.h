#pragma once

#include "Page.h"

#include <QList>

class CopiedNote;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

// Random passwords from chosen character sets, or passphrases of words from a
// list ("Фраза"), copied to the clipboard on request.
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
    void showMode();

private:
    void updateStrength();
    void showWhole(const QString &password);
    bool phraseMode() const;

    // The switch above the rows, and what each of its modes shows.
    QPushButton *passwordModeButton = nullptr;
    QPushButton *phraseModeButton = nullptr;
    QList<QWidget *> passwordControls;
    QWidget *phraseControls = nullptr;
    QSpinBox *wordsSpin = nullptr;
    QComboBox *separatorBox = nullptr;
    QComboBox *listBox = nullptr;
    QCheckBox *capitalsCheck = nullptr;
    QCheckBox *digitCheck = nullptr;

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
