#include "PasswordPage.h"

#include "PageFrame.h"
#include "PageKit.h"
#include "PasswordGenerator.h"
#include "PasswordStrength.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The bar is full from this many bits on.
constexpr int kBarBits = 128;

// The style sheet colours the bar by this property.
QString levelName(PasswordStrength::Level level)
{
    switch (level) {
    case PasswordStrength::Level::Weak:
        break;
    case PasswordStrength::Level::Medium:
        return QStringLiteral("medium");
    case PasswordStrength::Level::Strong:
        return QStringLiteral("strong");
    case PasswordStrength::Level::VeryStrong:
        return QStringLiteral("veryStrong");
    }
    return QStringLiteral("weak");
}

} // namespace

QString PasswordPage::title() const
{
    return QStringLiteral("Генератор паролей");
}

// The length field fixes up a typed value when it loses the focus, which
// happens while the page's children are destroyed: by then the page's own
// slots must no longer be called.
PasswordPage::~PasswordPage()
{
    lengthSpin->disconnect(this);
}

PasswordPage::PasswordPage(QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, title(), 16, QStringLiteral("Генерация случайного пароля по выбранным наборам символов."));

    auto *lengthRow = pagekit::row();
    auto *lengthLabel = new QLabel(QStringLiteral("Длина:"), this);
    lengthRow->addWidget(lengthLabel);
    auto *rangeSpin = new RangeSpinBox(this);
    lengthSpin = rangeSpin;
    lengthSpin->setAccessibleName(QStringLiteral("Длина пароля"));
    lengthLabel->setBuddy(lengthSpin);
    lengthSpin->setObjectName(QStringLiteral("lengthSpin"));
    lengthSpin->setRange(8, 64);
    lengthSpin->setValue(16);
    lengthSpin->setFixedWidth(90);
    lengthRow->addWidget(lengthSpin);
    lengthRow->addWidget(rangeHint(rangeSpin, this));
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

    auto *outputRow = pagekit::row();
    passwordEdit = new QLineEdit(this);
    passwordEdit->setAccessibleName(QStringLiteral("Пароль"));
    passwordEdit->setObjectName(QStringLiteral("hashResult"));
    passwordEdit->setReadOnly(true);
    passwordEdit->setPlaceholderText(QStringLiteral("Сгенерированный пароль"));
    outputRow->addWidget(passwordEdit, 1);
    copyButton = new QPushButton(QStringLiteral("Копировать"), this);
    copyButton->setAccessibleDescription(QStringLiteral("Копировать пароль в буфер обмена"));
    copyButton->setObjectName(QStringLiteral("secondaryButton"));
    // Only a generated password can be copied, never the message about the sets.
    copyButton->setEnabled(false);
    outputRow->addWidget(copyButton);
    generateButton = new QPushButton(QStringLiteral("Сгенерировать"), this);
    generateButton->setAccessibleDescription(QStringLiteral("Создать новый случайный пароль"));
    generateButton->setObjectName(QStringLiteral("primaryButton"));
    outputRow->addWidget(generateButton);
    layout->addLayout(outputRow);

    // Beside the length, as it too changes what is drawn; off, the sets stay whole.
    similarCheck = new QCheckBox(QStringLiteral("Исключить похожие символы"), this);
    similarCheck->setObjectName(QStringLiteral("similarCheck"));
    similarCheck->setAccessibleName(QStringLiteral("Исключить похожие символы"));
    similarCheck->setToolTip(QStringLiteral("Не использовать символы, которые легко спутать: 0 O o 1 l I"));
    lengthRow->insertSpacing(3, 14);
    lengthRow->insertWidget(4, similarCheck);

    // The field shows a long password only in part: here it is whole, in
    // groups of four, wrapped to the page's width.
    auto *wholeRow = pagekit::row();
    wholePassword = new QLabel(this);
    wholePassword->setObjectName(QStringLiteral("wholePassword"));
    wholePassword->setAccessibleName(QStringLiteral("Пароль целиком"));
    wholePassword->setTextFormat(Qt::PlainText);
    wholePassword->setWordWrap(true);
    wholePassword->hide();
    wholePassword->setProperty("role", QStringLiteral("password"));
    wholeRow->addWidget(wholePassword, 1);
    copiedLabel = new CopiedNote(QStringLiteral("Пароль скопирован"), this);
    copiedLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    wholeRow->addWidget(copiedLabel, 0, Qt::AlignTop);
    layout->addLayout(wholeRow);

    auto *strengthRow = pagekit::row();
    auto *strengthCaption = new QLabel(QStringLiteral("Стойкость:"), this);
    strengthRow->addWidget(strengthCaption);
    strengthBar = new QProgressBar(this);
    strengthCaption->setBuddy(strengthBar);
    strengthBar->setObjectName(QStringLiteral("strengthBar"));
    strengthBar->setProperty("role", QStringLiteral("strength"));
    strengthBar->setAccessibleName(QStringLiteral("Стойкость пароля"));
    strengthBar->setRange(0, kBarBits);
    strengthBar->setTextVisible(false);
    strengthBar->setFixedSize(200, 10);
    strengthRow->addWidget(strengthBar);
    strengthLabel = new QLabel(this);
    strengthLabel->setObjectName(QStringLiteral("strengthLabel"));
    strengthLabel->setAccessibleName(QStringLiteral("Оценка стойкости"));
    strengthLabel->setToolTip(QStringLiteral(
        "Энтропия способа генерации в битах: сколько попыток в среднем нужно, чтобы угадать пароль, "
        "зная длину и наборы символов"));
    strengthRow->addWidget(strengthLabel);
    strengthRow->addStretch(1);
    layout->addLayout(strengthRow);

    layout->addStretch(1);

    connect(generateButton, &QPushButton::clicked, this, &PasswordPage::onGenerate);
    connect(copyButton, &QPushButton::clicked, this, &PasswordPage::onCopy);
    connect(lengthSpin, &QSpinBox::valueChanged, this, &PasswordPage::updateStrength);
    for (QCheckBox *box : {lowerCheck, upperCheck, digitsCheck, symbolsCheck, similarCheck})
        connect(box, &QCheckBox::toggled, this, &PasswordPage::updateStrength);
    updateStrength();
}

namespace {

PasswordGenerator::Sets setsOf(const QCheckBox *lower, const QCheckBox *upper, const QCheckBox *digits,
                               const QCheckBox *symbols, const QCheckBox *similar)
{
    PasswordGenerator::Sets sets;
    sets.lower = lower->isChecked();
    sets.upper = upper->isChecked();
    sets.digits = digits->isChecked();
    sets.symbols = symbols->isChecked();
    sets.excludeSimilar = similar->isChecked();
    return sets;
}

} // namespace

void PasswordPage::onGenerate()
{
    // A length still being typed counts, corrected into the range if need be.
    lengthSpin->interpretText();
    const PasswordGenerator::Sets sets = setsOf(lowerCheck, upperCheck, digitsCheck, symbolsCheck, similarCheck);
    if (PasswordGenerator::pool(sets).isEmpty()) {
        passwordEdit->setText(QStringLiteral("Выберите хотя бы один набор символов."));
        copyButton->setEnabled(false);
        showWhole(QString());
        return;
    }
    const QString password = PasswordGenerator::generate(sets, lengthSpin->value(), *QRandomGenerator::global());
    passwordEdit->setText(password);
    // Shown from its first character, as it is read.
    passwordEdit->setCursorPosition(0);
    copyButton->setEnabled(true);
    showWhole(password);
}

void PasswordPage::onCopy()
{
    if (!copyButton->isEnabled())
        return;
    QGuiApplication::clipboard()->setText(passwordEdit->text(), QClipboard::Clipboard);
    copiedLabel->flash();
}

void PasswordPage::updateStrength()
{
    const PasswordGenerator::Sets sets = setsOf(lowerCheck, upperCheck, digitsCheck, symbolsCheck, similarCheck);
    QList<int> sizes;
    for (const QString &set : PasswordGenerator::chosenSets(sets))
        sizes << static_cast<int>(set.size());
    if (sizes.isEmpty()) {
        strengthBar->setValue(0);
        strengthLabel->setText(QStringLiteral("—"));
        return;
    }
    const PasswordStrength strength = passwordStrength(generationEntropyBits(sizes, lengthSpin->value()));
    pagekit::setStyleProperty(strengthBar, "level", levelName(strength.level));
    strengthBar->setValue(std::min(strength.bits, kBarBits));
    strengthLabel->setText(strengthText(strength));
}

void PasswordPage::showWhole(const QString &password)
{
    wholePassword->setText(PasswordGenerator::grouped(password, 4));
    wholePassword->setVisible(!password.isEmpty());
}
