#include "HashPage.h"

#include "BarValue.h"
#include "ChecksumListCheck.h"
#include "ChecksumWriteJob.h"
#include "ChecksumWriter.h"
#include "DigestTable.h"
#include "ExpectedDigest.h"
#include "FileDropTarget.h"
#include "HashCaption.h"
#include "HashChoices.h"
#include "HashJob.h"
#include "HashProgress.h"
#include "PageFrame.h"
#include "PageKit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

QString HashPage::title() const
{
    return QStringLiteral("Хеш файлов");
}

HashPage::HashPage(QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, title(), 16, QStringLiteral("Вычисление контрольной суммы файла (хеша)."));

    auto *pathRow = pagekit::row();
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

    auto *algorithmRow = pagekit::row();
    algorithmBox = new QComboBox(this);
    algorithmBox->setAccessibleName(QStringLiteral("Алгоритм"));
    for (int i = 0; i < HashChoices::kCount; ++i)
        algorithmBox->addItem(HashChoices::name(i));
    algorithmBox->setCurrentIndex(HashChoices::kDefault);
    algorithmRow->addWidget(algorithmBox);
    hashButton = new QPushButton(QStringLiteral("Вычислить"), this);
    hashButton->setAccessibleDescription(QStringLiteral("Вычислить контрольную сумму файла"));
    hashButton->setObjectName(QStringLiteral("primaryButton"));
    algorithmRow->addWidget(hashButton, 1);
    // Beside the algorithm it writes the sums in; the verdict row has no room
    // for it once a list's controls show.
    writeSumsButton = pagekit::secondaryButton(QStringLiteral("Создать файл сумм..."),
                                               QStringLiteral("Создать файл контрольных сумм для папки"), this);
    algorithmRow->addWidget(writeSumsButton);
    layout->addLayout(algorithmRow);

    resultEdit = new QLineEdit(this);
    resultEdit->setAccessibleName(QStringLiteral("Контрольная сумма"));
    resultEdit->setObjectName(QStringLiteral("hashResult"));
    resultEdit->setReadOnly(true);
    resultEdit->setPlaceholderText(QStringLiteral("Результат появится здесь"));
    QFont digits = resultEdit->font(); // set a little closer, 64 digits fit whole at the least width
    digits.setLetterSpacing(QFont::PercentageSpacing, 97);
    resultEdit->setFont(digits);
    layout->addWidget(resultEdit);

    // Below, rows whose heights never change, so nothing moves when a hash starts or ends: the digest's
    // caption and copy button (or the progress); the expected digest; its verdict; a list's table.
    auto *stateRow = pagekit::row();
    subjectLabel = new StatusLine(QStringLiteral("Чей это хеш"), this);
    subjectLabel->setObjectName(QStringLiteral("hashSubject"));
    subjectLabel->setProperty("role", QStringLiteral("caption"));
    subjectLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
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
    cancelButton = pagekit::secondaryButton(QStringLiteral("Отмена"), QStringLiteral("Отменить вычисление"), this);
    cancelButton->setVisible(false);
    copyButton = pagekit::secondaryButton(QStringLiteral("Копировать"), QStringLiteral("Копировать хеш"), this);
    copyButton->setEnabled(false);
    for (QWidget *fixed : std::initializer_list<QWidget *>{copiedLabel, cancelButton, copyButton}) {
        fixed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        stateRow->addWidget(fixed);
    }
    layout->addLayout(stateRow);

    auto *expectedRow = pagekit::row();
    expectedEdit = pagekit::inputField(QStringLiteral("Ожидаемый хеш"), this);
    expectedEdit->setObjectName(QStringLiteral("expectedHash"));
    expectedEdit->setPlaceholderText(QStringLiteral("необязательно: вставьте хеш для сверки"));
    expectedCaption = pagekit::fieldLabel(QStringLiteral("Ожидаемый хеш:"), expectedEdit, this);
    expectedRow->addWidget(expectedCaption);
    expectedRow->addWidget(expectedEdit, 1);
    layout->addLayout(expectedRow);

    job = new HashJob(this);
    sumsJob = new ChecksumWriteJob(this);
    listCheck = new ChecksumListCheck(this, job);
    auto *verdictRow = pagekit::row();
    verdictLabel = pagekit::wrappingLabel(QStringLiteral("Итог сверки"), this);
    verdictLabel->setObjectName(QStringLiteral("hashVerdict"));
    verdictLabel->setTextFormat(Qt::RichText);
    verdictRow->addWidget(verdictLabel, 1);
    // The algorithm row has no room for it at the window's first size. The
    // selector still picks the digest the result field shows; a list's check
    // has no use for it, and its filter takes the place.
    allBox = new QCheckBox(QStringLiteral("Все алгоритмы"), this);
    allBox->setObjectName(QStringLiteral("allAlgorithms"));
    allBox->setAccessibleName(QStringLiteral("Все алгоритмы"));
    allBox->setToolTip(QStringLiteral("Прочитать файл один раз и вычислить хеши всех алгоритмов"));
    verdictRow->addWidget(allBox);
    verdictRow->addWidget(listCheck->failuresOnlyBox());
    verdictRow->addWidget(listCheck->button());
    layout->addLayout(verdictRow);

    listCheck->addTo(layout);
    allTable = new DigestTable(this);
    allTable->setVisible(false);
    layout->addWidget(allTable, 1);
    // While there is no table, spare height stays below the controls, not above them.
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));

    connect(job, &HashJob::progress, this, &HashPage::onProgress);
    connect(job, &HashJob::finished, this, &HashPage::onJobFinished);
    connect(sumsJob, &ChecksumWriteJob::progress, this, &HashPage::onProgress);
    connect(sumsJob, &ChecksumWriteJob::finished, this, &HashPage::onSumsWritten);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &HashPage::stopForExit);
    connect(listCheck, &ChecksumListCheck::chosen, this, &HashPage::verifyChecksumFile);

    auto *drop = new FileDropTarget(this, [this](const QString &file) { pathEdit->setText(file); });
    drop->watch({this, pathEdit});

    connect(browseButton, &QPushButton::clicked, this, &HashPage::browse);
    connect(hashButton, &QPushButton::clicked, this, &HashPage::onHash);
    // Enter in either field means "compute"; ignored while a computation runs.
    for (QLineEdit *field : {pathEdit, expectedEdit})
        connect(field, &QLineEdit::returnPressed, this, &HashPage::onHash);
    connect(cancelButton, &QPushButton::clicked, job, &HashJob::cancel);
    connect(cancelButton, &QPushButton::clicked, sumsJob, &ChecksumWriteJob::cancel);
    connect(writeSumsButton, &QPushButton::clicked, this, &HashPage::chooseChecksumFile);
    connect(expectedEdit, &QLineEdit::textChanged, this, &HashPage::showVerdict);
    connect(pathEdit, &QLineEdit::textChanged, this, &HashPage::showSubject);
    connect(algorithmBox, &QComboBox::currentIndexChanged, this, &HashPage::showSubject);
    connect(copyButton, &QPushButton::clicked, this, &HashPage::copyDigest);
    connect(allBox, &QCheckBox::toggled, this, &HashPage::showAllDigests);
    connect(allTable, &DigestTable::copied, this, &HashPage::showCopied);
}

QCryptographicHash::Algorithm HashPage::currentAlgorithm() const
{
    return HashChoices::algorithm(algorithmBox->currentIndex());
}

void HashPage::browse()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Выберите файл"), QString(), QString());
    if (!path.isEmpty())
        pathEdit->setText(path);
}

void HashPage::onHash()
{
    if (work != Work::None)
        return;
    const QString typed = pathEdit->text();
    const QString path = typed.trimmed();
    digest.clear();
    allDigests.clear();
    statusNote.clear();
    showListControls(false);
    showAllDigests();
    showVerdict();
    showSubject();
    if (path.isEmpty()) {
        resultEdit->setText(QStringLiteral("Укажите файл."));
        copyButton->setEnabled(false);
        return;
    }
    setWork(Work::File);
    resultEdit->setText(QStringLiteral("⏳ Вычисление..."));

    // What is asked now is what the result will be shown against, whatever
    // the fields hold by the time it comes.
    digestAlgorithmIndex = HashChoices::clampedIndex(algorithmBox->currentIndex());
    digestTyped = typed;
    digestAll = allBox->isChecked();
    // A name may end in a space: the path as typed when it names a file,
    // trimmed only otherwise.
    if (digestAll) {
        QList<QCryptographicHash::Algorithm> every;
        for (int i = 0; i < HashChoices::kCount; ++i)
            every << HashChoices::algorithm(i);
        job->startFileAll(typed, every, path);
        return;
    }
    job->startFile(typed, HashChoices::algorithm(digestAlgorithmIndex), path);
}

void HashPage::setWork(Work now)
{
    work = now;
    const bool on = now != Work::None;
    // The focus a disabled control held comes back to the path when the work ends.
    if (on)
        focusReturn.leaving(pathEdit, {pathEdit, hashButton, allBox, listCheck->button(), writeSumsButton});
    hashButton->setEnabled(!on);
    allBox->setEnabled(!on);
    listCheck->setEnabled(!on);
    writeSumsButton->setEnabled(!on);
    if (on)
        focusReturn.left();
    else
        focusReturn.back();
    copyButton->setEnabled(!on && !digest.isEmpty());
    if (on) {
        clock.start();
        copiedLabel->clear();
    }
    setBarValue(progressBar, 0);
    progressBar->setFormat(on ? HashProgress::describe(0, 0, 0) : QString());
    progressBar->setVisible(on);
    cancelButton->setVisible(on);
    // The row shows what the digest is of and its copy button, or the progress and "Отмена".
    subjectLabel->setVisible(!on);
    copiedLabel->setVisible(!on);
    copyButton->setVisible(!on);
}

// The application is leaving: the worker stops at its next chunk; nothing unfinished is shown.
void HashPage::stopForExit()
{
    if (work == Work::None)
        return;
    const QSignalBlocker quiet(job);
    const QSignalBlocker quietSums(sumsJob);
    job->stop();
    sumsJob->stop();
    if (work == Work::File)
        resultEdit->clear();
    setWork(Work::None);
}

void HashPage::onProgress(qint64 done, qint64 total)
{
    setBarValue(progressBar, HashProgress::permille(done, total));
    progressBar->setFormat(HashProgress::describe(done, total, clock.elapsed()));
}

void HashPage::onJobFinished()
{
    if (work == Work::List)
        listCheck->finish();
    else
        showFileResult();
    setWork(Work::None);
}

void HashPage::showFileResult()
{
    FileHasher::Result result = job->fileResult();
    if (digestAll) {
        // Every algorithm was asked for: the field shows the chosen one's.
        const MultiHasher::Result every = job->allResult();
        result = {every.status, QString(), every.reason};
        if (every.status == FileHasher::Status::Done) {
            allDigests = every.hex;
            result.hex = allDigests.value(digestAlgorithmIndex);
        }
    }
    switch (result.status) {
    case FileHasher::Status::Done:
        digest = result.hex;
        digestPath = job->filePath();
        resultEdit->setText(result.hex);
        // From its first digit, not scrolled to its end.
        resultEdit->setCursorPosition(0);
        break;
    case FileHasher::Status::Unreadable:
        resultEdit->setText(QStringLiteral("Не удалось прочитать файл."));
        statusNote = HashChoices::unreadableReason(result.reason);
        break;
    case FileHasher::Status::DigestFailed:
        resultEdit->setText(QStringLiteral("Не удалось вычислить хеш."));
        break;
    case FileHasher::Status::Interrupted:
        resultEdit->setText(QStringLiteral("Вычисление отменено."));
        break;
    }
    showAllDigests();
    showVerdict();
    showSubject();
}

void HashPage::showAllDigests()
{
    const bool shown = allBox->isChecked() && !allDigests.isEmpty();
    if (shown) {
        QStringList names;
        for (int i = 0; i < allDigests.size(); ++i)
            names << HashChoices::name(i);
        allTable->setDigests(names, allDigests);
    }
    allTable->setVisible(shown);
    showVerdict();
}

// Under the result: the algorithm and file of the digest shown, marked when
// the fields have changed since; or why no digest could be computed.
void HashPage::showSubject()
{
    if (digest.isEmpty()) {
        subjectLabel->setFullText(statusNote);
        return;
    }
    const QString algorithm = HashChoices::name(digestAlgorithmIndex);
    const QString path = digestPath;
    QString note;
    if (pathEdit->text() != digestTyped || algorithmBox->currentIndex() != digestAlgorithmIndex)
        note = QStringLiteral("— вычислен до изменения выбора");
    // Folders give way first, then the middle of the name; never its extension or the note.
    subjectLabel->setFullText(HashCaption::whole(algorithm, path, note),
                              QStringLiteral("%1 · %2").arg(algorithm, QDir::toNativeSeparators(path)),
                              [algorithm, path, note](int width, const QFontMetrics &metrics) {
                                  return HashCaption::fit(algorithm, path, note, width, [&metrics](const QString &text) {
                                      return metrics.horizontalAdvance(text);
                                  });
                              });
}

void HashPage::showVerdict()
{
    // With every digest shown, the pasted one is looked for among them all.
    const bool every = allBox->isChecked() && !allDigests.isEmpty();
    verdictLabel->setText(ExpectedDigest::html(
        every ? ExpectedDigest::checkAny(expectedEdit->text(), HashChoices::offered(), allDigests)
              : ExpectedDigest::check(expectedEdit->text(), digest, HashChoices::offered(), digestAlgorithmIndex)));
}

void HashPage::copyDigest()
{
    if (digest.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(digest);
    showCopied();
}

void HashPage::showCopied()
{
    copiedLabel->setText(QStringLiteral("Скопировано"));
    QTimer::singleShot(pagekit::kCopiedShownMs, copiedLabel, &QLabel::clear);
}

void HashPage::verifyChecksumFile(const QString &path)
{
    if (work != Work::None)
        return;
    // What was shown of a file checked before is no part of the list's check.
    digest.clear();
    allDigests.clear();
    showAllDigests();
    statusNote.clear();
    resultEdit->clear();
    showVerdict();
    showSubject();
    showListControls(true);
    listCheck->begin();
    setWork(Work::List);
    // Read, parsed and checked on the worker; rows come in batches.
    job->startListFile(path);
}

// The expected digest concerns one file; while a list shows, its table takes the height.
void HashPage::showListControls(bool list)
{
    expectedCaption->setVisible(!list);
    expectedEdit->setVisible(!list);
    allBox->setVisible(!list);
    if (!list)
        listCheck->fold();
}

// The folder, then where to save; the dialogs and the question run here, the
// walk and every file's reading on the job.
void HashPage::chooseChecksumFile()
{
    if (work != Work::None)
        return;
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Папка, файлы которой войдут в файл сумм"));
    if (folder.isEmpty())
        return;
    const QString proposed = QDir(folder).filePath(ChecksumWriter::fileName(currentAlgorithm()));
    // Replacing is asked below, in the page's own words.
    const QString target = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить файл сумм"), proposed,
                                                        QStringLiteral("Файлы сумм (*SUMS);;Все файлы (*)"), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    if (target.isEmpty())
        return;
    if (QFileInfo::exists(target)
        && QMessageBox::question(this, QStringLiteral("Заменить файл сумм"),
                                 QStringLiteral("Файл «%1» уже есть. Заменить его?")
                                     .arg(QDir::toNativeSeparators(target)))
            != QMessageBox::Yes)
        return;
    writeChecksumFile(folder, target);
}

void HashPage::writeChecksumFile(const QString &folder, const QString &target)
{
    if (work != Work::None)
        return;
    digest.clear();
    allDigests.clear();
    showAllDigests();
    resultEdit->clear();
    showListControls(false);
    showVerdict();
    sumsName = QFileInfo(target).fileName();
    if (!ChecksumWriter::canList(QFileInfo(target).absolutePath(), folder)) {
        statusNote = QStringLiteral("Файл сумм должен лежать в выбранной папке или выше неё.");
        showSubject();
        return;
    }
    statusNote.clear();
    showSubject();
    setWork(Work::Sums);
    sumsJob->start(folder, target, currentAlgorithm());
}

void HashPage::onSumsWritten()
{
    statusNote = ChecksumWriter::summary(sumsJob->result(), sumsName);
    setWork(Work::None);
    showSubject();
}
