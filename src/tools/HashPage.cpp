#include "HashPage.h"

#include "BarValue.h"
#include "ChecksumFile.h"
#include "ExpectedDigest.h"
#include "HashJob.h"
#include "HashProgress.h"
#include "PageFrame.h"

#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>

namespace {

constexpr std::array<const char *, 8> kAlgorithmNames = {
    "MD5", "SHA-1", "SHA-224", "SHA-256", "SHA-384", "SHA-512", "SHA3-256", "SHA3-512",
};

// The SHA3 entries are the FIPS 202 functions, not the earlier Keccak variants.
constexpr std::array<QCryptographicHash::Algorithm, 8> kAlgorithms = {
    QCryptographicHash::Md5,          QCryptographicHash::Sha1,         QCryptographicHash::Sha224,
    QCryptographicHash::Sha256,       QCryptographicHash::Sha384,       QCryptographicHash::Sha512,
    QCryptographicHash::RealSha3_256, QCryptographicHash::RealSha3_512,
};

constexpr int kCopiedShownMs = 2000;

const QString kUnreadable = QStringLiteral("Не удалось прочитать файл.");

QList<ExpectedDigest::Algorithm> offeredAlgorithms()
{
    QList<ExpectedDigest::Algorithm> offered;
    for (size_t i = 0; i < kAlgorithms.size(); ++i)
        offered.append({QString::fromLatin1(kAlgorithmNames[i]), 2 * QCryptographicHash::hashLength(kAlgorithms[i])});
    return offered;
}

// The one local file a drag carries, or an empty string.
QString droppedFile(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return {};
    return mime->urls().first().toLocalFile();
}

// Takes file drops for the page and for its path field, which would otherwise
// insert the file's URL as text.
class FileDrop : public QObject
{
public:
    FileDrop(QObject *parent, std::function<void(const QString &)> onDrop)
        : QObject(parent), dropped(std::move(onDrop))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (droppedFile(drag->mimeData()).isEmpty())
                return false;
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            const QString file = droppedFile(drop->mimeData());
            if (file.isEmpty())
                return false;
            drop->acceptProposedAction();
            dropped(file);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(const QString &)> dropped;
};

QPushButton *secondaryButton(const QString &text, const QString &accessibleName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("secondaryButton"));
    button->setAccessibleName(accessibleName);
    return button;
}

QHBoxLayout *newRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    return row;
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

QString HashPage::title() const
{
    return QStringLiteral("Хеш файлов");
}

HashPage::HashPage(QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, title(), 16, QStringLiteral("Вычисление контрольной суммы файла (хеша)."));

    auto *pathRow = newRow();
    pathEdit = new QLineEdit(this);
    pathEdit->setAccessibleName(QStringLiteral("Путь к файлу"));
    pathEdit->setObjectName(QStringLiteral("input"));
    pathEdit->setPlaceholderText(QStringLiteral("Выберите файл или укажите путь"));
    pathRow->addWidget(pathEdit, 1);
    browseButton = new QPushButton(QStringLiteral("Обзор..."), this);
    browseButton->setAccessibleName(QStringLiteral("Обзор"));
    browseButton->setAccessibleDescription(QStringLiteral("Выбрать файл"));
    browseButton->setObjectName(QStringLiteral("secondaryButton"));
    pathRow->addWidget(browseButton);
    layout->addLayout(pathRow);

    auto *algorithmRow = newRow();
    algorithmBox = new QComboBox(this);
    algorithmBox->setAccessibleName(QStringLiteral("Алгоритм"));
    for (const char *name : kAlgorithmNames)
        algorithmBox->addItem(QString::fromLatin1(name));
    algorithmBox->setCurrentIndex(3);
    algorithmRow->addWidget(algorithmBox);
    hashButton = new QPushButton(QStringLiteral("Вычислить"), this);
    hashButton->setAccessibleDescription(QStringLiteral("Вычислить контрольную сумму файла"));
    hashButton->setObjectName(QStringLiteral("primaryButton"));
    algorithmRow->addWidget(hashButton, 1);
    layout->addLayout(algorithmRow);

    resultEdit = new QLineEdit(this);
    resultEdit->setAccessibleName(QStringLiteral("Контрольная сумма"));
    resultEdit->setObjectName(QStringLiteral("hashResult"));
    resultEdit->setReadOnly(true);
    resultEdit->setPlaceholderText(QStringLiteral("Результат появится здесь"));
    layout->addWidget(resultEdit);

    // Below the specified controls: progress, verification, copy, checksum files.
    auto *progressRow = newRow();
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("hashProgress"));
    progressBar->setAccessibleName(QStringLiteral("Ход вычисления"));
    progressBar->setRange(0, 1000);
    progressBar->setVisible(false);
    progressRow->addWidget(progressBar, 1);
    cancelButton = secondaryButton(QStringLiteral("Отмена"), QStringLiteral("Отменить вычисление"), this);
    cancelButton->setVisible(false);
    progressRow->addWidget(cancelButton);
    layout->addLayout(progressRow);

    auto *expectedRow = newRow();
    auto *expectedCaption = new QLabel(QStringLiteral("Ожидаемый хеш:"), this);
    expectedRow->addWidget(expectedCaption);
    expectedEdit = new QLineEdit(this);
    expectedEdit->setObjectName(QStringLiteral("expectedHash"));
    expectedEdit->setPlaceholderText(QStringLiteral("необязательно: вставьте хеш для сверки"));
    expectedEdit->setAccessibleName(QStringLiteral("Ожидаемый хеш"));
    expectedCaption->setBuddy(expectedEdit);
    expectedRow->addWidget(expectedEdit, 1);
    layout->addLayout(expectedRow);

    auto *verdictRow = newRow();
    verdictLabel = new QLabel(this);
    verdictLabel->setObjectName(QStringLiteral("hashVerdict"));
    verdictLabel->setAccessibleName(QStringLiteral("Итог сверки"));
    verdictLabel->setTextFormat(Qt::RichText);
    verdictLabel->setWordWrap(true);
    verdictRow->addWidget(verdictLabel, 1);
    copiedLabel = new QLabel(this);
    copiedLabel->setObjectName(QStringLiteral("copiedNote"));
    copiedLabel->setAccessibleName(QStringLiteral("Отметка о копировании"));
    verdictRow->addWidget(copiedLabel);
    copyButton = secondaryButton(QStringLiteral("Копировать"), QStringLiteral("Копировать хеш"), this);
    copyButton->setEnabled(false);
    verdictRow->addWidget(copyButton);
    layout->addLayout(verdictRow);

    auto *checksumRow = newRow();
    checksumButton = secondaryButton(QStringLiteral("Проверить по файлу сумм..."),
                                     QStringLiteral("Проверить файлы по файлу контрольных сумм"), this);
    checksumRow->addWidget(checksumButton);
    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("checksumSummary"));
    summaryLabel->setAccessibleName(QStringLiteral("Итог проверки по файлу сумм"));
    summaryLabel->setWordWrap(true);
    checksumRow->addWidget(summaryLabel, 1);
    layout->addLayout(checksumRow);

    checksumTable = new QTableWidget(0, 3, this);
    checksumTable->setObjectName(QStringLiteral("checksumTable"));
    checksumTable->setAccessibleName(QStringLiteral("Результаты проверки по файлу сумм"));
    checksumTable->setHorizontalHeaderLabels(
        {QStringLiteral("Файл"), QStringLiteral("Ожидаемый хеш"), QStringLiteral("Результат")});
    checksumTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    checksumTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    checksumTable->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    checksumTable->setColumnWidth(1, 180);
    checksumTable->setTextElideMode(Qt::ElideMiddle);
    checksumTable->verticalHeader()->setVisible(false);
    checksumTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    checksumTable->setVisible(false);
    layout->addWidget(checksumTable, 1);

    job = new HashJob(this);
    connect(job, &HashJob::progress, this, &HashPage::onProgress);

    setAcceptDrops(true);
    auto *drop = new FileDrop(this, [this](const QString &file) { pathEdit->setText(file); });
    installEventFilter(drop);
    pathEdit->installEventFilter(drop);

    connect(browseButton, &QPushButton::clicked, this, &HashPage::browse);
    connect(hashButton, &QPushButton::clicked, this, &HashPage::onHash);
    connect(cancelButton, &QPushButton::clicked, job, &HashJob::cancel);
    connect(expectedEdit, &QLineEdit::textChanged, this, &HashPage::showVerdict);
    connect(copyButton, &QPushButton::clicked, this, &HashPage::copyDigest);
    connect(checksumButton, &QPushButton::clicked, this, &HashPage::browseChecksumFile);
}

QCryptographicHash::Algorithm HashPage::currentAlgorithm() const
{
    const int last = static_cast<int>(kAlgorithms.size()) - 1;
    const int index = std::clamp(algorithmBox->currentIndex(), 0, last);
    return kAlgorithms[static_cast<size_t>(index)];
}

QString HashPage::computeHash(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    return HashJob::hashFile(path, algorithm).hex;
}

void HashPage::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Выберите файл"), QString(), QString());
    if (!path.isEmpty())
        pathEdit->setText(path);
}

void HashPage::onHash()
{
    const QString path = pathEdit->text().trimmed();
    if (path.isEmpty()) {
        resultEdit->setText(QStringLiteral("Укажите файл."));
        return;
    }
    digest.clear();
    showVerdict();
    setBusy(true);
    resultEdit->setText(QStringLiteral("⏳ Вычисление..."));

    const int index = std::clamp(algorithmBox->currentIndex(), 0, static_cast<int>(kAlgorithms.size()) - 1);
    job->startFile(path, kAlgorithms[static_cast<size_t>(index)]);
    const bool ran = runJob();
    const FileHasher::Result result = job->fileResult();
    if (!ran) {
        // The application is leaving; no digest to show.
        resultEdit->clear();
    } else {
        switch (result.status) {
        case FileHasher::Status::Done:
            digest = result.hex;
            digestAlgorithmIndex = index;
            resultEdit->setText(result.hex);
            break;
        case FileHasher::Status::Unreadable:
            resultEdit->setText(kUnreadable);
            break;
        case FileHasher::Status::DigestFailed:
            resultEdit->setText(QStringLiteral("Не удалось вычислить хеш."));
            break;
        case FileHasher::Status::Interrupted:
            resultEdit->setText(QStringLiteral("Вычисление отменено."));
            break;
        }
    }
    showVerdict();
    setBusy(false);
}

// Serves the event loop until the worker is done, so the window paints and
// answers meanwhile. False when the loop was left because the application is
// quitting: the worker is then stopped at its next chunk.
bool HashPage::runJob()
{
    clock.start();
    QEventLoop loop;
    connect(job, &HashJob::finished, &loop, &QEventLoop::quit);
    if (job->isRunning())
        loop.exec();
    if (!job->isRunning())
        return true;
    job->stop();
    return false;
}

void HashPage::setBusy(bool busy)
{
    hashButton->setEnabled(!busy);
    checksumButton->setEnabled(!busy);
    copyButton->setEnabled(!busy && !digest.isEmpty());
    setBarValue(progressBar, 0);
    progressBar->setFormat(busy ? HashProgress::describe(0, 0, 0) : QString());
    progressBar->setVisible(busy);
    cancelButton->setVisible(busy);
    if (busy)
        copiedLabel->clear();
}

void HashPage::onProgress(qint64 done, qint64 total)
{
    setBarValue(progressBar, HashProgress::permille(done, total));
    progressBar->setFormat(HashProgress::describe(done, total, clock.elapsed()));
}

void HashPage::showVerdict()
{
    verdictLabel->setText(ExpectedDigest::html(
        ExpectedDigest::check(expectedEdit->text(), digest, offeredAlgorithms(), digestAlgorithmIndex)));
}

void HashPage::copyDigest()
{
    if (digest.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(digest);
    copiedLabel->setText(QStringLiteral("Скопировано"));
    QTimer::singleShot(kCopiedShownMs, copiedLabel, &QLabel::clear);
}

void HashPage::browseChecksumFile()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Выберите файл контрольных сумм"), QString(),
        QStringLiteral("Файлы сумм (*.sha256 *.sha512 *.sha1 *.md5 *.sha224 *.sha384 *SUMS *sums *.txt);;Все файлы (*)"));
    if (!path.isEmpty())
        verifyChecksumFile(path);
}

void HashPage::verifyChecksumFile(const QString &path)
{
    if (job->isRunning())
        return;
    checksumTable->setRowCount(0);
    checksumTable->setVisible(false);
    const QFileInfo info(path);
    QFile file(path);
    // Regular files only, as for hashing; a FIFO would block the open.
    if (!info.isFile() || info.size() > ChecksumFile::kMaxBytes || !file.open(QIODevice::ReadOnly)) {
        summaryLabel->setText(QStringLiteral("Не удалось прочитать файл сумм."));
        return;
    }
    // Read on to the end: a read that fails part way gives a short first
    // read and the error only on the next, and a list read in part would
    // pass over the lines after the failure.
    QByteArray text = file.read(ChecksumFile::kMaxBytes + 1);
    while (file.error() == QFileDevice::NoError && text.size() <= ChecksumFile::kMaxBytes) {
        const QByteArray more = file.read(ChecksumFile::kMaxBytes + 1 - text.size());
        if (more.isEmpty())
            break;
        text += more;
    }
    if (file.error() != QFileDevice::NoError) {
        summaryLabel->setText(QStringLiteral("Не удалось прочитать файл сумм."));
        return;
    }
    const ChecksumList list = ChecksumFile::parse(text, info.fileName());
    if (list.refused || list.entries.isEmpty()) {
        summaryLabel->setText(QStringLiteral("В файле нет строк с контрольными суммами."));
        return;
    }

    checksumTable->setRowCount(static_cast<int>(list.entries.size()));
    for (int row = 0; row < list.entries.size(); ++row) {
        checksumTable->setItem(row, 0, cell(list.entries[row].name));
        checksumTable->setItem(row, 1, cell(list.entries[row].hex));
        checksumTable->setItem(row, 2, cell(QStringLiteral("—")));
    }
    checksumTable->setVisible(true);
    summaryLabel->setText(QStringLiteral("⏳ Проверка..."));
    setBusy(true);
    job->startList(info.absolutePath(), list.entries);
    const bool ran = runJob();
    setBusy(false);
    if (!ran)
        return;
    const QList<ChecksumCheck> &checks = job->listResult();
    for (int row = 0; row < checks.size(); ++row) {
        const ChecksumStatus status = checks[row].status;
        QTableWidgetItem *item = cell(ChecksumFile::statusText(status));
        item->setForeground(QColor(status == ChecksumStatus::Match ? 0x2e7d32 : 0xc62828));
        checksumTable->setItem(row, 2, item);
    }
    QString summary = ChecksumFile::summary(checks, list.skippedLines);
    if (checks.size() < list.entries.size())
        summary = QStringLiteral("Проверка отменена. ") + summary;
    summaryLabel->setText(summary);
}
