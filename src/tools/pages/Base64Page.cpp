#include "Base64Page.h"

#include "Base64FileJob.h"
#include "Base64Text.h"
#include "Base64TextArea.h"
#include "PageFrame.h"
#include "PageKit.h"

#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace {

// Two lines of the areas' font with their padding: the least the window may
// shrink them to, which keeps its least height within a low screen's free area.
constexpr int kLeastAreaHeight = 57;

const QString kBase64Filter = QStringLiteral("Base64 (*.b64 *.base64 *.txt);;Все файлы (*)");

// The beginning of a text held whole, cut between characters.
QString shownPart(const QString &text)
{
    qsizetype size = Base64Page::kShownPart;
    if (text.at(size - 1).isHighSurrogate())
        --size;
    return text.left(size);
}

QString sizeNote(qsizetype size)
{
    const QLocale russian(QLocale::Russian);
    return QStringLiteral("Текст целиком: %1 символов, показаны первые %2. Преобразование, «Копировать» и «⇅» "
                          "работают со всем текстом.")
        .arg(russian.toString(qint64(size)), russian.toString(qint64(Base64Page::kShownPart)));
}

bool looksLikeBase64File(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("b64") || suffix == QLatin1String("base64");
}

} // namespace

QString Base64Page::title() const
{
    return QStringLiteral("Base64");
}

Base64Page::Base64Page(QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, title(), 16, QStringLiteral("Кодирование и декодирование текста в Base64."));

    // Both areas carry "output" so that they look alike.
    inputEdit = new Base64TextArea(kShownWhole, this);
    inputEdit->setAccessibleName(QStringLiteral("Исходный текст"));
    inputEdit->setObjectName(QStringLiteral("output"));
    inputEdit->setPlaceholderText(QStringLiteral("Введите текст или Base64-данные"));
    inputEdit->setMinimumHeight(kLeastAreaHeight);
    layout->addWidget(inputEdit, 1);

    // Shown only while the input holds a text too large to show whole.
    auto *noteRow = pagekit::row();
    inputNote = pagekit::hintLabel(QString(), this);
    inputNote->setObjectName(QStringLiteral("inputNote"));
    inputNote->hide();
    noteRow->addWidget(inputNote, 1);
    clearInputButton = pagekit::secondaryButton(QStringLiteral("Очистить"), QStringLiteral("Очистить поле ввода"), this);
    clearInputButton->hide();
    noteRow->addWidget(clearInputButton);
    layout->addLayout(noteRow);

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
    resultView->setMinimumHeight(kLeastAreaHeight);
    layout->addWidget(resultView, 1);

    auto *resultRow = pagekit::row();
    copyButton = pagekit::secondaryButton(QStringLiteral("Копировать"), QStringLiteral("Копировать результат"), this);
    resultRow->addWidget(copyButton);
    swapButton = pagekit::secondaryButton(QStringLiteral("⇅"), QStringLiteral("Перенести результат в поле ввода"), this);
    swapButton->setToolTip(QStringLiteral("Перенести результат в поле ввода, чтобы преобразовать обратно"));
    resultRow->addWidget(swapButton);
    copiedLabel = new CopiedNote(QStringLiteral("Результат скопирован"), this);
    resultRow->addWidget(copiedLabel);
    resultNote = pagekit::hintLabel(QString(), this);
    resultNote->setObjectName(QStringLiteral("resultNote"));
    resultNote->hide();
    resultRow->addWidget(resultNote, 1);
    resultRow->addStretch(0);
    layout->addLayout(resultRow);
    // Only a result can be copied or moved up, never a warning or nothing.
    copyButton->setEnabled(false);
    swapButton->setEnabled(false);

    auto *fileRow = pagekit::row();
    encodeFileButton = pagekit::secondaryButton(QStringLiteral("Файл → Base64…"),
                                                QStringLiteral("Кодировать файл в Base64"), this);
    fileRow->addWidget(encodeFileButton);
    decodeFileButton = pagekit::secondaryButton(QStringLiteral("Base64 → файл…"),
                                                QStringLiteral("Декодировать Base64 в файл"), this);
    fileRow->addWidget(decodeFileButton);
    // "Отмена" stands in place of the two file buttons while a file converts.
    cancelFileButton = pagekit::secondaryButton(QStringLiteral("Отмена"),
                                                QStringLiteral("Отменить преобразование файла"), this);
    cancelFileButton->hide();
    fileRow->addWidget(cancelFileButton);
    fileRow->addStretch(1);
    // The status gets a line of its own under the buttons, close to them: a
    // name in it has the page's width before it is shortened.
    auto *fileBox = new QVBoxLayout;
    fileBox->setSpacing(4);
    fileBox->addLayout(fileRow);
    fileStatus = new StatusLine(QStringLiteral("Состояние преобразования файла"), this);
    fileStatus->setObjectName(QStringLiteral("fileStatus"));
    fileBox->addWidget(fileStatus);
    layout->addLayout(fileBox);

    fileJob = new Base64FileJob(this);
    // A file dropped anywhere on the page, not only on the input, converts it.
    setAcceptDrops(true);

    connect(encodeButton, &QPushButton::clicked, this, &Base64Page::onEncode);
    connect(decodeButton, &QPushButton::clicked, this, &Base64Page::onDecode);
    connect(copyButton, &QPushButton::clicked, this, &Base64Page::onCopy);
    connect(swapButton, &QPushButton::clicked, this, &Base64Page::onSwap);
    connect(clearInputButton, &QPushButton::clicked, this, &Base64Page::releaseInput);
    connect(inputEdit, &Base64TextArea::largeTextInserted, this, &Base64Page::holdInput);
    connect(inputEdit, &Base64TextArea::filesDropped, this, &Base64Page::onFilesDropped);
    connect(encodeFileButton, &QPushButton::clicked, this, [this] { chooseFiles(Base64File::Direction::Encode); });
    connect(decodeFileButton, &QPushButton::clicked, this, [this] { chooseFiles(Base64File::Direction::Decode); });
    connect(cancelFileButton, &QPushButton::clicked, fileJob, &Base64FileJob::cancel);
    connect(fileJob, &Base64FileJob::progress, this, &Base64Page::onFileProgress);
    connect(fileJob, &Base64FileJob::finished, this, &Base64Page::onFileFinished);
}

Base64Page::~Base64Page()
{
    // A text conversion cannot be stopped part way; it takes a second at most.
    if (textThread) {
        textThread->wait();
        delete textThread;
    }
}

void Base64Page::onEncode()
{
    convertText(false);
}

void Base64Page::onDecode()
{
    convertText(true);
}

void Base64Page::convertText(bool decoding)
{
    if (textThread)
        return;
    if (!inputHeld) {
        const QString text = inputEdit->toPlainText();
        showResult(decoding ? Base64Text::decode(text) : Base64Text::encode(text), decoding);
        return;
    }
    // A held text is large: converted on a thread of its own, so the window
    // keeps answering; the buttons wait for it.
    wholeResult.clear();
    copyButton->setEnabled(false);
    swapButton->setEnabled(false);
    resultNote->hide();
    resultView->setPlainText(QStringLiteral("⏳ Преобразование…"));
    encodeButton->setEnabled(false);
    decodeButton->setEnabled(false);
    const QString text = heldInput;
    textThread = QThread::create([this, decoding, text] {
        const QString converted = decoding ? Base64Text::decode(text) : Base64Text::encode(text);
        QMetaObject::invokeMethod(
            this, [this, decoding, converted] { onLargeConversionDone(decoding, converted); }, Qt::QueuedConnection);
    });
    textThread->start();
}

void Base64Page::onLargeConversionDone(bool decoding, const QString &converted)
{
    textThread->wait();
    delete textThread;
    textThread = nullptr;
    encodeButton->setEnabled(true);
    decodeButton->setEnabled(true);
    showResult(converted, decoding);
}

void Base64Page::showResult(const QString &converted, bool decoding)
{
    // Base64 has no word boundaries, so wrapping anywhere looks the same, but
    // it spares the widget a search for one that makes a long line take
    // quadratic time to lay out (minutes for a megabyte).
    resultView->setWordWrapMode(decoding ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WrapAnywhere);
    const bool warning = decoding && converted == Base64Text::warning();
    wholeResult = warning ? QString() : converted;
    if (converted.size() > kShownWhole) {
        resultView->setPlainText(shownPart(converted));
        resultNote->setText(sizeNote(converted.size()));
        resultNote->show();
    } else {
        resultView->setPlainText(converted);
        resultNote->hide();
    }
    copyButton->setEnabled(!wholeResult.isEmpty());
    swapButton->setEnabled(!wholeResult.isEmpty());
}

void Base64Page::holdInput(const QString &text)
{
    releaseInput();
    if (text.size() <= kShownWhole) {
        inputEdit->setPlainText(text);
        return;
    }
    inputHeld = true;
    heldInput = text;
    inputEdit->setPlainText(shownPart(text));
    // What is shown is not all there is: typing into it would mislead.
    inputEdit->setReadOnly(true);
    inputNote->setText(sizeNote(text.size()));
    inputNote->show();
    clearInputButton->show();
}

void Base64Page::releaseInput()
{
    if (inputHeld) {
        inputHeld = false;
        heldInput.clear();
        inputEdit->clear();
    }
    inputEdit->setReadOnly(false);
    inputNote->hide();
    clearInputButton->hide();
}

void Base64Page::onCopy()
{
    if (wholeResult.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(wholeResult, QClipboard::Clipboard);
    copiedLabel->flash();
}

void Base64Page::onSwap()
{
    // The warning is no data to convert back, and the input would be lost for it.
    if (wholeResult.isEmpty())
        return;
    const QString moved = wholeResult;
    holdInput(moved);
    resultView->clear();
    resultNote->hide();
    wholeResult.clear();
    copyButton->setEnabled(false);
    swapButton->setEnabled(false);
}

void Base64Page::askForFile(const QString &title, bool saving, const QString &suggested, const QString &filter,
                            const std::function<void(const QString &)> &then)
{
    // Opened, not run: the handler returns and the choice arrives later.
    auto *dialog = new QFileDialog(this, title, QString(), filter);
    dialog->setObjectName(QStringLiteral("base64FileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!suggested.isEmpty())
        dialog->selectFile(suggested);
    connect(dialog, &QFileDialog::fileSelected, this, [then](const QString &path) {
        if (!path.isEmpty())
            then(path);
    });
    dialog->open();
}

void Base64Page::chooseFiles(Base64File::Direction direction)
{
    const bool encoding = direction == Base64File::Direction::Encode;
    askForFile(encoding ? QStringLiteral("Файл для кодирования") : QStringLiteral("Файл с Base64-данными"), false,
               QString(), encoding ? QString() : kBase64Filter, [this, direction, encoding](const QString &from) {
                   const QFileInfo source(from);
                   const QString suggested = encoding ? from + QStringLiteral(".b64")
                                                      : source.dir().filePath(source.completeBaseName());
                   askForFile(encoding ? QStringLiteral("Сохранить Base64 как")
                                       : QStringLiteral("Сохранить декодированный файл как"),
                              true, suggested, encoding ? kBase64Filter : QString(),
                              [this, direction, from](const QString &to) { convertFile(direction, from, to); });
               });
}

void Base64Page::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void Base64Page::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    onFilesDropped(event->mimeData()->urls());
}

void Base64Page::onFilesDropped(const QList<QUrl> &urls)
{
    if (fileJob->isRunning()) {
        setFileStatus(QStringLiteral("⚠ Файл уже преобразуется: дождитесь конца или нажмите «Отмена»."));
        return;
    }
    if (urls.size() != 1) {
        setFileStatus(QStringLiteral("⚠ Перетащите один файл: за раз преобразуется только один."));
        return;
    }
    if (!urls.first().isLocalFile()) {
        setFileStatus(QStringLiteral("⚠ Перетащите файл с этого компьютера."));
        return;
    }
    const QString from = QDir::cleanPath(urls.first().toLocalFile());
    const QFileInfo source(from);
    // Only what the name is, no opening: the worker reads the file.
    if (source.isDir()) {
        setFileStatus(QStringLiteral("⚠ «%1» — папка. Перетащите один файл.").arg(source.fileName()));
        return;
    }
    const bool decoding = looksLikeBase64File(from);
    const auto direction = decoding ? Base64File::Direction::Decode : Base64File::Direction::Encode;
    setFileStatus(decoding ? QStringLiteral("Файл «%1» будет декодирован из Base64: выберите, куда сохранить.")
                                 .arg(source.fileName())
                           : QStringLiteral("Файл «%1» будет закодирован в Base64: выберите, куда сохранить.")
                                 .arg(source.fileName()));
    askForFile(decoding ? QStringLiteral("Сохранить декодированный файл как") : QStringLiteral("Сохранить Base64 как"),
               true,
               decoding ? source.dir().filePath(source.completeBaseName()) : from + QStringLiteral(".b64"),
               decoding ? QString() : kBase64Filter,
               [this, direction, from](const QString &to) { convertFile(direction, from, to); });
}

void Base64Page::convertFile(Base64File::Direction direction, const QString &from, const QString &to)
{
    if (!fileJob->start(direction, from, to))
        return;
    setFileBusy(true);
    fileBusyText = direction == Base64File::Direction::Encode ? QStringLiteral("⏳ Кодирование файла…")
                                                             : QStringLiteral("⏳ Декодирование файла…");
    setFileStatus(fileBusyText);
}

void Base64Page::onFileProgress(qint64 done, qint64 total)
{
    if (total <= 0)
        return;
    setFileStatus(QStringLiteral("%1 %2 %").arg(fileBusyText).arg(done * 100 / total));
}

void Base64Page::onFileFinished(Base64File::Direction direction, const Base64File::Result &result, const QString &to)
{
    setFileBusy(false);
    setFileStatus(Base64File::message(direction, result, to));
}

void Base64Page::setFileBusy(bool busy)
{
    encodeFileButton->setEnabled(!busy);
    decodeFileButton->setEnabled(!busy);
    encodeFileButton->setVisible(!busy);
    decodeFileButton->setVisible(!busy);
    cancelFileButton->setVisible(busy);
}

void Base64Page::setFileStatus(const QString &text)
{
    // Names may be longer than the page is wide: shortened, never widening it.
    fileStatus->setFullText(text);
}
