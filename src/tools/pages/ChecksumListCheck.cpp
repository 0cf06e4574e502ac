#include "ChecksumListCheck.h"

#include "ChecksumFile.h"
#include "ChecksumTable.h"
#include "HashJob.h"
#include "PageKit.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChecksumListCheck::ChecksumListCheck(QWidget *parentPage, HashJob *listJob)
    : QObject(parentPage), page(parentPage), job(listJob)
{
    browseButton = pagekit::secondaryButton(QStringLiteral("Проверить по файлу сумм..."),
                                      QStringLiteral("Проверить файлы по файлу контрольных сумм"), page);
    summaryLabel = pagekit::wrappingLabel(QStringLiteral("Итог проверки по файлу сумм"), page);
    summaryLabel->setObjectName(QStringLiteral("checksumSummary"));
    summaryLabel->setVisible(false);
    table = new ChecksumTable(page);

    connect(browseButton, &QPushButton::clicked, this, &ChecksumListCheck::browse);
    connect(table, &ChecksumTable::filled, this, &ChecksumListCheck::settle);
    connect(job, &HashJob::listRead, this, &ChecksumListCheck::showListRead);
    connect(job, &HashJob::checked, this, &ChecksumListCheck::showChecked);
}

void ChecksumListCheck::addTo(QVBoxLayout *layout)
{
    layout->addWidget(summaryLabel);
    layout->addWidget(table, 1);
}

void ChecksumListCheck::setEnabled(bool enabled)
{
    browseButton->setEnabled(enabled);
}

void ChecksumListCheck::browse()
{
    const QString path = QFileDialog::getOpenFileName(
        page, QStringLiteral("Выберите файл контрольных сумм"), QString(),
        QStringLiteral("Файлы сумм (*.sha256 *.sha512 *.sha1 *.md5 *.sha224 *.sha384 *SUMS *sums *.txt);;Все файлы (*)"));
    if (!path.isEmpty())
        verify(path);
}

void ChecksumListCheck::verify(const QString &path)
{
    table->reset();
    checking = true;
    jobDone = false;
    listedFiles = 0;
    skippedLines = 0;
    summaryLabel->setText(QStringLiteral("⏳ Чтение файла сумм..."));
    summaryLabel->setVisible(true);
    emit started();
    // Read, parsed and checked on the worker; rows come in pieces.
    job->startListFile(path);
}

void ChecksumListCheck::jobEnded()
{
    jobDone = true;
    settle();
}

void ChecksumListCheck::abandon()
{
    checking = false;
    table->stopFilling();
}

void ChecksumListCheck::showListRead()
{
    const ChecksumFile::Read &read = job->listFile();
    if (!checking || read.outcome != ChecksumFile::Read::Outcome::Listed)
        return;
    listedFiles = static_cast<int>(read.list.entries.size());
    skippedLines = read.list.skippedLines;
    summaryLabel->setText(QStringLiteral("⏳ Проверка..."));
    table->follow(job, listedFiles);
}

void ChecksumListCheck::showChecked()
{
    if (!checking)
        return;
    summaryLabel->setText(QStringLiteral("⏳ Проверка... проверено %1 из %2").arg(job->listResult().size()).arg(listedFiles));
    table->resultsArrived();
}

// Once the worker has ended and every row is in the table: the summary.
void ChecksumListCheck::settle()
{
    if (!checking || !jobDone || !table->caughtUp())
        return;
    checking = false;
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
    emit ended();
}
