#include "PasswordPage.h"

#include "PageFrame.h"
#include "PasswordGenerator.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

PasswordPage::PasswordPage(QWidget *parent)
    : Page(QStringLiteral("Генератор паролей"), parent)
{
    QVBoxLayout *layout = createPageFrame(
        this, 16, QStringLiteral("Генерация случайного пароля по выбранным наборам символов."));

    auto *lengthRow = new QHBoxLayout;
    lengthRow->setSpacing(10);
    auto *lengthLabel = new QLabel(QStringLiteral("Длина:"), this);
    lengthRow->addWidget(lengthLabel);
    lengthSpin = new QSpinBox(this);
    lengthSpin->setAccessibleName(QStringLiteral("Длина пароля"));
    lengthLabel->setBuddy(lengthSpin);
    lengthSpin->setObjectName(QStringLiteral("lengthSpin"));
    lengthSpin->setRange(8, 64);
    lengthSpin->setValue(16);
    lengthSpin->setFixedWidth(90);
    lengthRow->addWidget(lengthSpin);
    lengthRow->addStretch(1);
    layout->addLayout(lengthRow);

    auto *setRow = new QHBoxLayout;
    setRow->setSpacing(14);
    auto addSet = [this, setRow](const QString &text, const char *name) {
        auto *box = new QCheckBox(text, this);
        box->setObjectName(QLatin1String(name));
        box->setChecked(true);
        setRow->addWidget(box);
        return box;
    };
    lowerCheck = addSet(QStringLiteral("a-z"), "lowerCheck");
    upperCheck = addSet(QStringLiteral("A-Z"), "upperCheck");
    digitsCheck = addSet(QStringLiteral("0-9"), "digitsCheck");
    symbolsCheck = addSet(QStringLiteral("Символы"), "symbolsCheck");
    setRow->addStretch(1);
    layout->addLayout(setRow);

    auto *outputRow = new QHBoxLayout;
    outputRow->setSpacing(10);
    passwordEdit = new QLineEdit(this);
    passwordEdit->setAccessibleName(QStringLiteral("Пароль"));
    passwordEdit->setObjectName(QStringLiteral("hashResult"));
    passwordEdit->setReadOnly(true);
    passwordEdit->setPlaceholderText(QStringLiteral("Сгенерированный пароль"));
    outputRow->addWidget(passwordEdit, 1);
    copyButton = new QPushButton(QStringLiteral("Копировать"), this);
    copyButton->setAccessibleDescription(QStringLiteral("Копировать пароль в буфер обмена"));
    copyButton->setObjectName(QStringLiteral("secondaryButton"));
    outputRow->addWidget(copyButton);
    generateButton = new QPushButton(QStringLiteral("Сгенерировать"), this);
    generateButton->setAccessibleDescription(QStringLiteral("Создать новый случайный пароль"));
    generateButton->setObjectName(QStringLiteral("primaryButton"));
    outputRow->addWidget(generateButton);
    layout->addLayout(outputRow);

    layout->addStretch(1);

    connect(generateButton, &QPushButton::clicked, this, &PasswordPage::onGenerate);
    connect(copyButton, &QPushButton::clicked, this, &PasswordPage::onCopy);
}

void PasswordPage::onGenerate()
{
    PasswordGenerator::Sets sets;
    sets.lower = lowerCheck->isChecked();
    sets.upper = upperCheck->isChecked();
    sets.digits = digitsCheck->isChecked();
    sets.symbols = symbolsCheck->isChecked();
    if (PasswordGenerator::pool(sets).isEmpty()) {
        passwordEdit->setText(QStringLiteral("Выберите хотя бы один набор символов."));
        return;
    }
    passwordEdit->setText(PasswordGenerator::generate(sets, lengthSpin->value(), *QRandomGenerator::global()));
}

void PasswordPage::onCopy()
{
    QGuiApplication::clipboard()->setText(passwordEdit->text(), QClipboard::Clipboard);
}
