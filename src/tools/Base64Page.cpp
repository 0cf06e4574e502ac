#include "Base64Page.h"

#include "Base64FileJob.h"
#include "Base64Text.h"
#include "PageFrame.h"

#include <QClipboard>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kCopiedShownMs = 2000;

QPushButton *addSecondaryButton(QHBoxLayout *row, QWidget *page, const QString &text, const QString &accessibleName)
{
    auto *button = new QPushButton(text, page);
    button->setObjectName(QStringLiteral("secondaryButton"));
    button->setAccessibleName(accessibleName);
    row->addWidget(button);
    return button;
}

} // namespace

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

    auto *resultRow = new QHBoxLayout;
    resultRow->setSpacing(10);
    copyButton = addSecondaryButton(resultRow, this, QStringLiteral("Копировать"),
                                    QStringLiteral("Копировать результат"));
    swapButton = addSecondaryButton(resultRow, this, QStringLiteral("⇅"),
                                    QStringLiteral("Перенести результат в поле ввода"));
    swapButton->setToolTip(QStringLiteral("Перенести результат в поле ввода, чтобы преобразовать обратно"));
    copiedLabel = new QLabel(QStringLiteral("Скопировано"), this);
    copiedLabel->setObjectName(QStringLiteral("copiedLabel"));
    copiedLabel->setAccessibleName(QStringLiteral("Результат скопирован"));
    copiedLabel->setStyleSheet(QStringLiteral("color: #1e8e3e; font-size: 11pt;"));
    copiedLabel->hide();
    resultRow->addWidget(copiedLabel);
    resultRow->addStretch(1);
    layout->addLayout(resultRow);

    auto *fileRow = new QHBoxLayout;
    fileRow->setSpacing(10);
    encodeFileButton = addSecondaryButton(fileRow, this, QStringLiteral("Файл → Base64…"),
                                          QStringLiteral("Кодировать файл в Base64"));
    decodeFileButton = addSecondaryButton(fileRow, this, QStringLiteral("Base64 → файл…"),
                                          QStringLiteral("Декодировать Base64 в файл"));
    fileStatus = new QLabel(this);
    fileStatus->setObjectName(QStringLiteral("fileStatus"));
    fileStatus->setAccessibleName(QStringLiteral("Состояние преобразования файла"));
    fileStatus->setTextFormat(Qt::PlainText);
    fileStatus->setWordWrap(true);
    fileStatus->setStyleSheet(QStringLiteral("font-size: 11pt; color: #3c4043;"));
    fileRow->addWidget(fileStatus, 1);
    cancelFileButton = addSecondaryButton(fileRow, this, QStringLiteral("Отмена"),
                                          QStringLiteral("Отменить преобразование файла"));
    cancelFileButton->hide();
    layout->addLayout(fileRow);

    copiedTimer = new QTimer(this);
    copiedTimer->setSingleShot(true);
    copiedTimer->setInterval(kCopiedShownMs);
    fileJob = new Base64FileJob(this);

    connect(encodeButton, &QPushButton::clicked, this, &Base64Page::onEncode);
    connect(decodeButton, &QPushButton::clicked, this, &Base64Page::onDecode);
    connect(copyButton, &QPushButton::clicked, this, &Base64Page::onCopy);
    connect(swapButton, &QPushButton::clicked, this, &Base64Page::onSwap);
    connect(copiedTimer, &QTimer::timeout, copiedLabel, &QWidget::hide);
    connect(encodeFileButton, &QPushButton::clicked, this, [this] { chooseFiles(Base64File::Direction::Encode); });
    connect(decodeFileButton, &QPushButton::clicked, this, [this] { chooseFiles(Base64File::Direction::Decode); });
    connect(cancelFileButton, &QPushButton::clicked, fileJob, &Base64FileJob::cancel);
    connect(fileJob, &Base64FileJob::progress, this, &Base64Page::onFileProgress);
    connect(fileJob, &Base64FileJob::finished, this, &Base64Page::onFileFinished);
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

void Base64Page::onCopy()
{
    QGuiApplication::clipboard()->setText(resultView->toPlainText(), QClipboard::Clipboard);
    copiedLabel->show();
    copiedTimer->start();
}

void Base64Page::onSwap()
{
    const QString result = resultView->toPlainText();
    // The warning is no data to convert back, and the input would be lost for it.
    if (result.isEmpty() || result == Base64Text::warning())
        return;
    inputEdit->setPlainText(result);
    resultView->clear();
}

void Base64Page::chooseFiles(Base64File::Direction direction)
{
    const bool encoding = direction == Base64File::Direction::Encode;
    const QString base64Filter = QStringLiteral("Base64 (*.b64 *.base64 *.txt);;Все файлы (*)");
    const QString from = QFileDialog::getOpenFileName(
        this, encoding ? QStringLiteral("Файл для кодирования") : QStringLiteral("Файл с Base64-данными"),
        QString(), encoding ? QString() : base64Filter);
    if (from.isEmpty())
        return;
    const QFileInfo source(from);
    const QString suggested = encoding ? from + QStringLiteral(".b64")
                                       : source.dir().filePath(source.completeBaseName());
    const QString to = QFileDialog::getSaveFileName(
        this, encoding ? QStringLiteral("Сохранить Base64 как") : QStringLiteral("Сохранить декодированный файл как"),
        suggested, encoding ? base64Filter : QString());
    if (!to.isEmpty())
        convertFile(direction, from, to);
}

void Base64Page::convertFile(Base64File::Direction direction, const QString &from, const QString &to)
{
    if (!fileJob->start(direction, from, to))
        return;
    setFileBusy(true);
    fileBusyText = direction == Base64File::Direction::Encode ? QStringLiteral("⏳ Кодирование файла…")
                                                             : QStringLiteral("⏳ Декодирование файла…");
    fileStatus->setText(fileBusyText);
}

void Base64Page::onFileProgress(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    fileStatus->setText(QStringLiteral("%1 %2 %").arg(fileBusyText).arg(done * 100 / total));
}

void Base64Page::onFileFinished(Base64File::Direction direction, const Base64File::Result &result, const QString &to)
{
    setFileBusy(false);
    fileStatus->setText(Base64File::message(direction, result, to));
}

void Base64Page::setFileBusy(bool busy)
{
    encodeFileButton->setEnabled(!busy);
    decodeFileButton->setEnabled(!busy);
    cancelFileButton->setVisible(busy);
}
