#include "HashPage.h"

#include "BarValue.h"
#include "ChecksumFile.h"
#include "ExpectedDigest.h"
#include "HashJob.h"
#include "HashProgress.h"
#include "PageFrame.h"
#include "PageKit.h"

#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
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
#include <QSignalBlocker>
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

QHBoxLayout *newRow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    return row;
}

// One line that never widens the page: elided in the middle, whole in its
// tooltip and accessible description.
class ElidedLabel : public QLabel
{
public:
    explicit ElidedLabel(QWidget *parent) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // Kept when empty, so the page does not move when a text comes.
        setMinimumHeight(fontMetrics().height());
    }

    void setFullText(const QString &text, const QString &tip)
    {
        full = text;
        setToolTip(tip);
        setAccessibleDescription(text);
        elide();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide() { setText(fontMetrics().elidedText(full, Qt::ElideMiddle, std::max(width(), 1))); }

    QString full;
};

QString reasonText(FileHasher::Reason reason)
{
    switch (reason) {
    case FileHasher::Reason::NotFound: return QStringLiteral("Такого файла нет.");
    case FileHasher::Reason::IsFolder: return QStringLiteral("Это папка, а не файл.");
    case FileHasher::Reason::NoPermission: return QStringLiteral("Нет прав на чтение файла.");
    case FileHasher::Reason::NotRegular: return QStringLiteral("Это не обычный файл (устройство или канал).");
    case FileHasher::Reason::ReadFailed: return QStringLiteral("Ошибка при чтении файла.");
    case FileHasher::Reason::None: break;
    }
    return {};
}

// Rows of the list table made per pass of the event loop, within this time.
constexpr int kFillBudgetMs = 5;
constexpr int kRowsAtOnce = 16;
constexpr int kRowsAhead = 4096;

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem *resultCell(ChecksumStatus status)
{
    QTableWidgetItem *item = cell(ChecksumFile::statusText(status));
    item->setForeground(QColor(status == ChecksumStatus::Match ? 0x2e7d32 : 0xc62828));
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

    // Below the specified controls, three rows whose heights never change,
    // so nothing moves when a hash starts or ends: what the digest is of and
    // its copy button, with the progress and "Отмена" in the same row while
    // a hash runs; the expected digest; its verdict beside the checksum-file
    // button. A list's summary and table come under them.
    auto *stateRow = newRow();
    auto *subject = new ElidedLabel(this);
    subject->setObjectName(QStringLiteral("hashSubject"));
    subject->setProperty("role", QStringLiteral("caption"));
    subject->setAccessibleName(QStringLiteral("Чей это хеш"));
    subjectLabel = subject;
    stateRow->addWidget(subjectLabel, 1);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("hashProgress"));
    progressBar->setProperty("role", QStringLiteral("progress"));
    progressBar->setAccessibleName(QStringLiteral("Ход вычисления"));
    progressBar->setRange(0, 1000);
    progressBar->setVisible(false);
    stateRow->addWidget(progressBar, 1);
    copiedLabel = new QLabel(this);
    copiedLabel->setObjectName(QStringLiteral("copiedNote"));
    copiedLabel->setAccessibleName(QStringLiteral("Отметка о копировании"));
    stateRow->addWidget(copiedLabel);
    cancelButton = pagekit::secondaryButton(QStringLiteral("Отмена"), QStringLiteral("Отменить вычисление"), this);
    cancelButton->setVisible(false);
    stateRow->addWidget(cancelButton);
    copyButton = pagekit::secondaryButton(QStringLiteral("Копировать"), QStringLiteral("Копировать хеш"), this);
    copyButton->setEnabled(false);
    stateRow->addWidget(copyButton);
    copiedLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    copyButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cancelButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addLayout(stateRow);

    auto *expectedRow = newRow();
    auto *expectedCaption = new QLabel(QStringLiteral("Ожидаемый хеш:"), this);
    expectedRow->addWidget(expectedCaption);
    expectedCaption->setProperty("role", QStringLiteral("fieldLabel"));
    expectedEdit = pagekit::inputField(QStringLiteral("Ожидаемый хеш"), this);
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
    // Wrapped to the row's width; a long unbroken text never widens the page.
    verdictLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    verdictRow->addWidget(verdictLabel, 1);
    checksumButton = pagekit::secondaryButton(QStringLiteral("Проверить по файлу сумм..."),
                                     QStringLiteral("Проверить файлы по файлу контрольных сумм"), this);
    verdictRow->addWidget(checksumButton);
    layout->addLayout(verdictRow);

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("checksumSummary"));
    summaryLabel->setAccessibleName(QStringLiteral("Итог проверки по файлу сумм"));
    summaryLabel->setWordWrap(true);
    summaryLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Shown from the first check of a list on, with the table under it.
    summaryLabel->setVisible(false);
    layout->addWidget(summaryLabel);

    checksumTable = new QTableWidget(0, 3, this);
    checksumTable->setObjectName(QStringLiteral("checksumTable"));
    checksumTable->setAccessibleName(QStringLiteral("Результаты проверки по файлу сумм"));
    checksumTable->setHorizontalHeaderLabels(
        {QStringLiteral("Файл"), QStringLiteral("Ожидаемый хеш"), QStringLiteral("Результат")});
    checksumTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    checksumTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    // Sized once for the longest result text: measuring the column again for
    // every result made a long list crawl.
    int resultWidth = checksumTable->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Результат"));
    for (ChecksumStatus status : {ChecksumStatus::Match, ChecksumStatus::Mismatch, ChecksumStatus::Missing,
                                  ChecksumStatus::Unreadable})
        resultWidth = std::max(resultWidth, checksumTable->fontMetrics().horizontalAdvance(ChecksumFile::statusText(status)));
    checksumTable->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    checksumTable->setColumnWidth(2, resultWidth + 24);
    checksumTable->setColumnWidth(1, 180);
    checksumTable->setTextElideMode(Qt::ElideMiddle);
    checksumTable->verticalHeader()->setVisible(false);
    checksumTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    checksumTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    checksumTable->setVisible(false);
    layout->addWidget(checksumTable, 1);
    // While there is no table, spare height stays below the controls instead
    // of going to the heading and the description.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    fillTimer = new QTimer(this);
    fillTimer->setInterval(0);
    connect(fillTimer, &QTimer::timeout, this, &HashPage::fillRows);

    job = new HashJob(this);
    connect(job, &HashJob::progress, this, &HashPage::onProgress);
    connect(job, &HashJob::finished, this, &HashPage::onJobFinished);
    connect(job, &HashJob::listRead, this, &HashPage::showListRead);
    connect(job, &HashJob::checked, this, &HashPage::showChecked);

    setAcceptDrops(true);
    auto *drop = new FileDrop(this, [this](const QString &file) { pathEdit->setText(file); });
    installEventFilter(drop);
    pathEdit->installEventFilter(drop);

    connect(browseButton, &QPushButton::clicked, this, &HashPage::browse);
    connect(hashButton, &QPushButton::clicked, this, &HashPage::onHash);
    // Enter in either field means "compute"; ignored while a computation runs.
    for (QLineEdit *field : {pathEdit, expectedEdit})
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (!busy)
                onHash();
        });
    connect(cancelButton, &QPushButton::clicked, job, &HashJob::cancel);
    connect(expectedEdit, &QLineEdit::textChanged, this, &HashPage::showVerdict);
    connect(pathEdit, &QLineEdit::textChanged, this, &HashPage::showSubject);
    connect(algorithmBox, &QComboBox::currentIndexChanged, this, &HashPage::showSubject);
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
    if (busy)
        return;
    const QString typed = pathEdit->text();
    const QString path = typed.trimmed();
    digest.clear();
    failureNote.clear();
    if (path.isEmpty()) {
        resultEdit->setText(QStringLiteral("Укажите файл."));
        showVerdict();
        showSubject();
        copyButton->setEnabled(false);
        return;
    }
    showVerdict();
    showSubject();
    setBusy(true);
    resultEdit->setText(QStringLiteral("⏳ Вычисление..."));

    // What is asked now is what the result will be shown against, whatever
    // the fields hold by the time it comes.
    digestAlgorithmIndex = std::clamp(algorithmBox->currentIndex(), 0, static_cast<int>(kAlgorithms.size()) - 1);
    digestTyped = typed;
    // A name may end in a space: the path as typed when it names a file,
    // trimmed only otherwise.
    job->startFile(typed, kAlgorithms[static_cast<size_t>(digestAlgorithmIndex)], path);
    if (!runJob())
        resultEdit->clear(); // the application is leaving; no digest to show
}

// Serves the event loop until the page is idle again, so the window paints
// and answers meanwhile. False when the loop was left because the
// application is quitting: the worker is then stopped at its next chunk.
bool HashPage::runJob()
{
    clock.start();
    QEventLoop loop;
    waiting = &loop;
    if (busy)
        loop.exec();
    waiting = nullptr;
    if (!busy)
        return true;
    const QSignalBlocker quiet(job);
    job->stop();
    fillTimer->stop();
    checkingList = false;
    setBusy(false);
    return false;
}

void HashPage::setBusy(bool on)
{
    busy = on;
    hashButton->setEnabled(!on);
    checksumButton->setEnabled(!on);
    copyButton->setEnabled(!on && !digest.isEmpty());
    setBarValue(progressBar, 0);
    progressBar->setFormat(on ? HashProgress::describe(0, 0, 0) : QString());
    progressBar->setVisible(on);
    cancelButton->setVisible(on);
    // One row shows either what the digest is of with its copy button, or the
    // progress with "Отмена": the bar has the room its figures need.
    subjectLabel->setVisible(!on);
    copiedLabel->setVisible(!on);
    copyButton->setVisible(!on);
    if (on)
        copiedLabel->clear();
    if (!on && waiting)
        waiting->quit();
}

void HashPage::onProgress(qint64 done, qint64 total)
{
    setBarValue(progressBar, HashProgress::permille(done, total));
    progressBar->setFormat(HashProgress::describe(done, total, clock.elapsed()));
}

void HashPage::onJobFinished()
{
    if (checkingList) {
        listEnded = true;
        settleList();
    } else {
        showFileResult();
    }
}

void HashPage::showFileResult()
{
    const FileHasher::Result result = job->fileResult();
    switch (result.status) {
    case FileHasher::Status::Done:
        digest = result.hex;
        digestPath = job->filePath();
        resultEdit->setText(result.hex);
        // From its first digit, not scrolled to its end.
        resultEdit->setCursorPosition(0);
        break;
    case FileHasher::Status::Unreadable:
        resultEdit->setText(kUnreadable);
        failureNote = reasonText(result.reason);
        break;
    case FileHasher::Status::DigestFailed:
        resultEdit->setText(QStringLiteral("Не удалось вычислить хеш."));
        break;
    case FileHasher::Status::Interrupted:
        resultEdit->setText(QStringLiteral("Вычисление отменено."));
        break;
    }
    showVerdict();
    showSubject();
    setBusy(false);
}

// Under the result: the algorithm and file of the digest shown, marked when
// the fields have changed since; or why no digest could be computed.
void HashPage::showSubject()
{
    auto *label = static_cast<ElidedLabel *>(subjectLabel);
    if (digest.isEmpty()) {
        label->setFullText(failureNote, QString());
        return;
    }
    const QString algorithm = QString::fromLatin1(kAlgorithmNames[static_cast<size_t>(digestAlgorithmIndex)]);
    QString text = QStringLiteral("%1 · %2").arg(algorithm, QFileInfo(digestPath).fileName());
    if (pathEdit->text() != digestTyped || algorithmBox->currentIndex() != digestAlgorithmIndex)
        text += QStringLiteral(" — вычислен до изменения выбора");
    label->setFullText(text, QStringLiteral("%1 · %2").arg(algorithm, QDir::toNativeSeparators(digestPath)));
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
    if (busy)
        return;
    fillTimer->stop();
    checksumTable->setRowCount(0);
    checksumTable->setVisible(false);
    checkingList = true;
    listEnded = false;
    rowsFilled = 0;
    resultsShown = 0;
    listedFiles = 0;
    skippedLines = 0;
    summaryLabel->setText(QStringLiteral("⏳ Чтение файла сумм..."));
    summaryLabel->setVisible(true);
    setBusy(true);
    // Read, parsed and checked on the worker; rows come in pieces.
    job->startListFile(path);
    runJob();
}

void HashPage::showListRead()
{
    const ChecksumFile::Read &read = job->listFile();
    if (read.outcome != ChecksumFile::Read::Outcome::Listed)
        return;
    listedFiles = static_cast<int>(read.list.entries.size());
    skippedLines = read.list.skippedLines;
    checksumTable->setVisible(true);
    summaryLabel->setText(QStringLiteral("⏳ Проверка..."));
    fillTimer->start();
}

// Rows go into the table and results into their rows a few at a time, within
// a few milliseconds per pass of the event loop, so that however long the
// list, the window answers meanwhile.
void HashPage::fillRows()
{
    const QList<ChecksumEntry> &entries = job->listFile().list.entries;
    const QList<ChecksumCheck> &checks = job->listResult();
    const int end = std::min(listedFiles, static_cast<int>(entries.size()));
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < kFillBudgetMs) {
        if (resultsShown < std::min(rowsFilled, static_cast<int>(checks.size()))) {
            const int last = std::min({resultsShown + kRowsAtOnce, rowsFilled, static_cast<int>(checks.size())});
            for (int row = resultsShown; row < last; ++row)
                checksumTable->setItem(row, 2, resultCell(checks[row].status));
            resultsShown = last;
        } else if (rowsFilled < end) {
            const int first = rowsFilled;
            const int last = std::min(first + kRowsAtOnce, end);
            // Rows are added in larger steps: each addition costs the table a
            // pass over all its rows.
            if (checksumTable->rowCount() < last)
                checksumTable->setRowCount(std::min(first + kRowsAhead, end));
            for (int row = first; row < last; ++row) {
                checksumTable->setItem(row, 0, cell(entries[row].name));
                checksumTable->setItem(row, 1, cell(entries[row].hex));
                checksumTable->setItem(row, 2, cell(QStringLiteral("—")));
            }
            rowsFilled = last;
        } else {
            break;
        }
    }
    if (rowsFilled >= end && resultsShown >= std::min(rowsFilled, static_cast<int>(checks.size()))) {
        fillTimer->stop();
        settleList();
    }
}

void HashPage::showChecked()
{
    summaryLabel->setText(QStringLiteral("⏳ Проверка... проверено %1 из %2").arg(job->listResult().size()).arg(listedFiles));
    if (!fillTimer->isActive())
        fillTimer->start();
}

// Once the worker has ended and every row is in the table: the summary.
void HashPage::settleList()
{
    if (!checkingList || !listEnded || fillTimer->isActive())
        return;
    checkingList = false;
    const ChecksumFile::Read &read = job->listFile();
    switch (read.outcome) {
    case ChecksumFile::Read::Outcome::Unreadable:
        summaryLabel->setText(QStringLiteral("Не удалось прочитать файл сумм."));
        break;
    case ChecksumFile::Read::Outcome::Empty:
        summaryLabel->setText(QStringLiteral("В файле нет строк с контрольными суммами."));
        break;
    case ChecksumFile::Read::Outcome::Interrupted:
        summaryLabel->setText(QStringLiteral("Проверка отменена: файл сумм прочитан не до конца."));
        break;
    case ChecksumFile::Read::Outcome::Listed: {
        const QList<ChecksumCheck> &checks = job->listResult();
        QString summary = ChecksumFile::summary(checks, skippedLines);
        if (checks.size() < listedFiles)
            summary = QStringLiteral("Проверка отменена после %1 из %2 файлов. ").arg(checks.size()).arg(listedFiles)
                + summary;
        summaryLabel->setText(summary);
        break;
    }
    }
    setBusy(false);
}
