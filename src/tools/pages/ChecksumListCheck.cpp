#include "ChecksumListCheck.h"

#include "ChecksumFile.h"
#include "ChecksumTable.h"
#include "HashJob.h"
#include "PageKit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ChecksumListCheck::ChecksumListCheck(QWidget *parentPage, HashJob *listJob)
    : QObject(parentPage), page(parentPage), job(listJob)
{
    // Made in the order they stand in, which Tab follows.
    failuresOnly = new QCheckBox(QStringLiteral("Только ошибки"), page);
    failuresOnly->setObjectName(QStringLiteral("failuresOnly"));
    failuresOnly->setAccessibleName(QStringLiteral("Показывать только файлы с ошибками"));
    failuresOnly->setVisible(false);
    browseButton = pagekit::secondaryButton(QStringLiteral("Проверить по файлу сумм..."),
                                            QStringLiteral("Проверить файлы по файлу контрольных сумм"), page);
    summaryLabel = pagekit::wrappingLabel(QStringLiteral("Итог проверки по файлу сумм"), page);
    summaryLabel->setObjectName(QStringLiteral("checksumSummary"));
    summaryLabel->setVisible(false);
    table = new ChecksumTable(page);
    table->setVisible(false);

    connect(browseButton, &QPushButton::clicked, this, &ChecksumListCheck::browse);
    connect(failuresOnly, &QCheckBox::toggled, table, &ChecksumTable::setOnlyFailures);
    connect(job, &HashJob::listRead, this, &ChecksumListCheck::showListRead);
    connect(job, &HashJob::checked, this, &ChecksumListCheck::showChecked);
}

void ChecksumListCheck::addTo(QVBoxLayout *layout)
{
    // The summary keeps close to the table it sums up.
    auto *block = new QVBoxLayout;
    block->setSpacing(6);
    block->addWidget(summaryLabel);
    block->addWidget(table, 1);
    layout->addLayout(block, 1);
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
        emit chosen(path);
}

void ChecksumListCheck::begin()
{
    table->clear();
    table->setVisible(false);
    listedFiles = 0;
    summaryLabel->setText(QStringLiteral("⏳ Чтение файла сумм..."));
    summaryLabel->setVisible(true);
    failuresOnly->setVisible(true);
}

void ChecksumListCheck::fold()
{
    for (QWidget *w : std::initializer_list<QWidget *>{summaryLabel, table, failuresOnly})
        w->setVisible(false);
}

void ChecksumListCheck::showListRead()
{
    const ChecksumFile::Read &read = job->listFile();
    if (read.outcome != ChecksumFile::Read::Outcome::Listed)
        return;
    listedFiles = static_cast<int>(read.list.entries.size());
    summaryLabel->setText(QStringLiteral("⏳ Проверка..."));
    table->reserve(listedFiles);
    table->setVisible(true);
}

void ChecksumListCheck::showChecked(int first, int count)
{
    table->append(job->listResult(), first, count);
    summaryLabel->setText(QStringLiteral("⏳ Проверка... проверено %1 из %2").arg(job->listResult().size()).arg(listedFiles));
}

void ChecksumListCheck::finish()
{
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
        QString summary = ChecksumFile::summary(checks, read.list.skippedLines);
        if (checks.size() < listedFiles)
            summary = QStringLiteral("Проверка отменена после %1 из %2 файлов. ").arg(checks.size()).arg(listedFiles)
                + summary;
        summaryLabel->setText(summary);
        table->setSortable(true);
        break;
    }
    }
}
