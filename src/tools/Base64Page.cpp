#include "Base64Page.h"

#include "Base64Text.h"
#include "PageFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Base64Page::Base64Page(QWidget *parent)
    : Page(QStringLiteral("Base64"), parent)
{
    QVBoxLayout *layout = createPageFrame(
        this, 16, QStringLiteral("Кодирование и декодирование текста в Base64."));

    // Both areas carry "output" so that they look alike.
    inputEdit = new QPlainTextEdit(this);
    inputEdit->setAccessibleName(QStringLiteral("Исходный текст"));
    inputEdit->setObjectName(QStringLiteral("output"));
    inputEdit->setPlaceholderText(QStringLiteral("Введите текст или Base64-данные"));
    layout->addWidget(inputEdit, 1);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    encodeButton = new QPushButton(QStringLiteral("Кодировать →"), this);
    encodeButton->setAccessibleName(QStringLiteral("Кодировать"));
    encodeButton->setAccessibleDescription(QStringLiteral("Кодировать текст в Base64"));
    encodeButton->setObjectName(QStringLiteral("primaryButton"));
    buttonRow->addWidget(encodeButton);
    decodeButton = new QPushButton(QStringLiteral("→ Декодировать"), this);
    decodeButton->setAccessibleName(QStringLiteral("Декодировать"));
    decodeButton->setAccessibleDescription(QStringLiteral("Декодировать Base64 в текст"));
    decodeButton->setObjectName(QStringLiteral("primaryButton"));
    buttonRow->addWidget(decodeButton);
    layout->addLayout(buttonRow);

    resultView = new QPlainTextEdit(this);
    resultView->setAccessibleName(QStringLiteral("Результат"));
    resultView->setObjectName(QStringLiteral("output"));
    resultView->setReadOnly(true);
    resultView->setPlaceholderText(QStringLiteral("Результат"));
    layout->addWidget(resultView, 1);

    connect(encodeButton, &QPushButton::clicked, this, &Base64Page::onEncode);
    connect(decodeButton, &QPushButton::clicked, this, &Base64Page::onDecode);
}

void Base64Page::onEncode()
{
    // Base64 has no word boundaries, so wrapping anywhere looks the same, but
    // it spares the widget a search for one that makes a long line take
    // quadratic time to lay out (minutes for a megabyte).
    resultView->setWordWrapMode(QTextOption::WrapAnywhere);
    resultView->setPlainText(Base64Text::encode(inputEdit->toPlainText()));
}

void Base64Page::onDecode()
{
    resultView->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    resultView->setPlainText(Base64Text::decode(inputEdit->toPlainText()));
}
