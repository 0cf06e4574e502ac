#include "HashPage.h"

#include "FileHasher.h"
#include "PageFrame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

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

// Notices a request to quit (the last window closing, or quit()) that arrives
// during an event pass of the hashing loop. Without it the loop would go on
// reading to the end of the file before the application could leave.
class QuitWatch : public QObject
{
public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }

    bool requested = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            requested = true;
        return false;
    }
};

FileHasher::Result hashServingEvents(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    QuitWatch quit;
    return FileHasher::hash(path, algorithm, Digest::preferredBackend(), [&quit] {
        QCoreApplication::processEvents();
        return !quit.requested && !QCoreApplication::closingDown();
    });
}

} // namespace

HashPage::HashPage(QWidget *parent)
    : Page(QStringLiteral("Хеш файлов"), parent)
{
    QVBoxLayout *layout = createPageFrame(
        this, 16, QStringLiteral("Вычисление контрольной суммы файла (хеша)."));

    auto *pathRow = new QHBoxLayout;
    pathRow->setSpacing(10);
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

    auto *algorithmRow = new QHBoxLayout;
    algorithmRow->setSpacing(10);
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

    connect(browseButton, &QPushButton::clicked, this, &HashPage::browse);
    connect(hashButton, &QPushButton::clicked, this, &HashPage::onHash);
}

QCryptographicHash::Algorithm HashPage::currentAlgorithm() const
{
    const int last = static_cast<int>(kAlgorithms.size()) - 1;
    const int index = std::clamp(algorithmBox->currentIndex(), 0, last);
    return kAlgorithms[static_cast<size_t>(index)];
}

QString HashPage::computeHash(const QString &path, QCryptographicHash::Algorithm algorithm)
{
    return hashServingEvents(path, algorithm).hex;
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
    hashButton->setEnabled(false);
    resultEdit->setText(QStringLiteral("⏳ Вычисление..."));

    const FileHasher::Result result = hashServingEvents(path, currentAlgorithm());
    switch (result.status) {
    case FileHasher::Status::Done:
        resultEdit->setText(result.hex);
        break;
    case FileHasher::Status::Unreadable:
        resultEdit->setText(QStringLiteral("Не удалось прочитать файл."));
        break;
    case FileHasher::Status::Interrupted:
        // The application is leaving; no digest to show.
        resultEdit->clear();
        break;
    }
    hashButton->setEnabled(true);
}
