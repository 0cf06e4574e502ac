#include "PasswordPage.h"

#include "PageFrame.h"
#include "PageKit.h"
#include "PassphraseGenerator.h"
#include "PasswordGenerator.h"
#include "PasswordStrength.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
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

const QString kPasswordTip = QStringLiteral(
    "Энтропия способа генерации в битах: сколько попыток в среднем нужно, чтобы угадать пароль, "
    "зная длину и наборы символов");
const QString kPhraseTip = QStringLiteral(
    "Энтропия способа генерации в битах: число слов × log2 размера списка, с цифрой ещё log2(10 × число слов) "
    "(какая цифра и после какого слова); разделитель и заглавные буквы считаются известными");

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
    wordsSpin->disconnect(this);
}

PasswordPage::PasswordPage(QWidget *parent)
    : Page(parent)
{
    QVBoxLayout *layout = createPageFrame(this, title(), 16, QStringLiteral("Генерация случайного пароля по выбранным наборам символов."));

    // Above the designed rows: a password of characters, or a phrase of words.
    passwordModeButton = pagekit::choiceButton(QStringLiteral("Пароль"), QStringLiteral("passwordModeButton"),
                                               QStringLiteral("Пароль из случайных символов"), this);
    phraseModeButton = pagekit::choiceButton(QStringLiteral("Фраза"), QStringLiteral("phraseModeButton"),
                                             QStringLiteral("Парольная фраза из случайных слов"), this);
    layout->addLayout(pagekit::choiceRow({passwordModeButton, phraseModeButton}, this));
    passwordModeButton->setChecked(true);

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
    QLabel *lengthHint = rangeHint(rangeSpin, this);
    lengthRow->addWidget(lengthHint);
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

    // The phrase's own rows, in place of the two above while "Фраза" is chosen.
    phraseControls = new QWidget(this);
    phraseControls->setObjectName(QStringLiteral("phraseControls"));
    auto *phraseLayout = new QVBoxLayout(phraseControls);
    phraseLayout->setContentsMargins(0, 0, 0, 0);
    phraseLayout->setSpacing(layout->spacing());
    auto *wordsRow = pagekit::row();
    auto *wordsLabel = new QLabel(QStringLiteral("Слов:"), phraseControls);
    wordsRow->addWidget(wordsLabel);
    auto *wordsRange = new RangeSpinBox(phraseControls);
    wordsSpin = wordsRange;
    wordsSpin->setObjectName(QStringLiteral("wordsSpin"));
    wordsSpin->setAccessibleName(QStringLiteral("Число слов"));
    wordsLabel->setBuddy(wordsSpin);
    wordsSpin->setRange(PassphraseGenerator::kMinWords, PassphraseGenerator::kMaxWords);
    wordsSpin->setValue(PassphraseGenerator::kDefaultWords);
    wordsSpin->setFixedWidth(90);
    wordsRow->addWidget(wordsSpin);
    wordsRow->addWidget(rangeHint(wordsRange, phraseControls));
    wordsRow->addSpacing(14);
    auto *listLabel = new QLabel(QStringLiteral("Список:"), phraseControls);
    wordsRow->addWidget(listLabel);
    listBox = new QComboBox(phraseControls);
    listBox->setObjectName(QStringLiteral("wordListBox"));
    listBox->setAccessibleName(QStringLiteral("Список слов"));
    listLabel->setBuddy(listBox);
    listBox->addItem(QStringLiteral("Русские слова"), int(PassphraseGenerator::WordList::Russian));
    listBox->addItem(QStringLiteral("English words"), int(PassphraseGenerator::WordList::English));
    wordsRow->addWidget(listBox);
    wordsRow->addStretch(1);
    phraseLayout->addLayout(wordsRow);

    auto *separatorRow = pagekit::row();
    auto *separatorLabel = new QLabel(QStringLiteral("Разделитель:"), phraseControls);
    separatorRow->addWidget(separatorLabel);
    separatorBox = new QComboBox(phraseControls);
    separatorBox->setObjectName(QStringLiteral("separatorBox"));
    separatorBox->setAccessibleName(QStringLiteral("Разделитель слов"));
    separatorLabel->setBuddy(separatorBox);
    separatorBox->addItem(QStringLiteral("Дефис «-»"), QStringLiteral("-"));
    separatorBox->addItem(QStringLiteral("Пробел"), QStringLiteral(" "));
    separatorBox->addItem(QStringLiteral("Точка «.»"), QStringLiteral("."));
    separatorBox->addItem(QStringLiteral("Подчёркивание «_»"), QStringLiteral("_"));
    separatorRow->addWidget(separatorBox);
    separatorRow->addStretch(1);
    phraseLayout->addLayout(separatorRow);

    auto *letterRow = new QHBoxLayout;
    letterRow->setSpacing(14);
    capitalsCheck = new QCheckBox(QStringLiteral("С заглавной буквы"), phraseControls);
    capitalsCheck->setObjectName(QStringLiteral("capitalsCheck"));
    capitalsCheck->setToolTip(QStringLiteral("Первая буква каждого слова заглавная; стойкость от этого не растёт"));
    letterRow->addWidget(capitalsCheck);
    digitCheck = new QCheckBox(QStringLiteral("Добавить цифру"), phraseControls);
    digitCheck->setObjectName(QStringLiteral("digitCheck"));
    digitCheck->setToolTip(QStringLiteral("Одна случайная цифра в конце одного случайного слова"));
    letterRow->addWidget(digitCheck);
    letterRow->addStretch(1);
    phraseLayout->addLayout(letterRow);
    phraseControls->hide();
    layout->addWidget(phraseControls);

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
    strengthLabel->setToolTip(kPasswordTip);
    strengthRow->addWidget(strengthLabel);
    strengthRow->addStretch(1);
    layout->addLayout(strengthRow);

    layout->addStretch(1);

    passwordControls = {lengthLabel, lengthSpin, lengthHint, similarCheck,
                        lowerCheck, upperCheck, digitsCheck, symbolsCheck};

    connect(generateButton, &QPushButton::clicked, this, &PasswordPage::onGenerate);
    connect(copyButton, &QPushButton::clicked, this, &PasswordPage::onCopy);
    connect(lengthSpin, &QSpinBox::valueChanged, this, &PasswordPage::updateStrength);
    for (QCheckBox *box : {lowerCheck, upperCheck, digitsCheck, symbolsCheck, similarCheck})
        connect(box, &QCheckBox::toggled, this, &PasswordPage::updateStrength);
    connect(phraseModeButton, &QPushButton::toggled, this, &PasswordPage::showMode);
    connect(wordsSpin, &QSpinBox::valueChanged, this, &PasswordPage::updateStrength);
    connect(listBox, &QComboBox::currentIndexChanged, this, &PasswordPage::updateStrength);
    connect(digitCheck, &QCheckBox::toggled, this, &PasswordPage::updateStrength);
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

PassphraseGenerator::Options phraseOptionsOf(const QSpinBox *words, const QComboBox *separator,
                                             const QComboBox *list, const QCheckBox *capitals,
                                             const QCheckBox *digit)
{
    PassphraseGenerator::Options options;
    options.words = words->value();
    options.separator = separator->currentData().toString();
    options.list = PassphraseGenerator::WordList(list->currentData().toInt());
    options.capitals = capitals->isChecked();
    options.digit = digit->isChecked();
    return options;
}

} // namespace

bool PasswordPage::phraseMode() const
{
    return phraseModeButton->isChecked();
}

void PasswordPage::showMode()
{
    const bool phrase = phraseMode();
    for (QWidget *control : std::as_const(passwordControls))
        control->setVisible(!phrase);
    phraseControls->setVisible(phrase);
    passwordEdit->setPlaceholderText(phrase ? QStringLiteral("Сгенерированная фраза")
                                            : QStringLiteral("Сгенерированный пароль"));
    generateButton->setAccessibleDescription(phrase ? QStringLiteral("Создать новую случайную фразу")
                                                    : QStringLiteral("Создать новый случайный пароль"));
    strengthLabel->setToolTip(phrase ? kPhraseTip : kPasswordTip);
    // What the field holds came from the other mode; the strength beside it
    // would describe something else.
    passwordEdit->clear();
    copyButton->setEnabled(false);
    showWhole(QString());
    updateStrength();
}

void PasswordPage::onGenerate()
{
    if (phraseMode()) {
        wordsSpin->interpretText();
        const PassphraseGenerator::Options options =
            phraseOptionsOf(wordsSpin, separatorBox, listBox, capitalsCheck, digitCheck);
        const QString phrase = PassphraseGenerator::generate(options, *QRandomGenerator::system());
        passwordEdit->setText(phrase);
        passwordEdit->setCursorPosition(0);
        copyButton->setEnabled(true);
        // A break may follow each separator, so that a long phrase wraps
        // whichever separator it has.
        wholePassword->setText(QString(phrase).replace(options.separator, options.separator + QChar(0x200B)));
        wholePassword->setVisible(true);
        return;
    }

    // A length still being typed counts, corrected into the range if need be.
    lengthSpin->interpretText();
    const PasswordGenerator::Sets sets = setsOf(lowerCheck, upperCheck, digitsCheck, symbolsCheck, similarCheck);
    if (PasswordGenerator::pool(sets).isEmpty()) {
        passwordEdit->setText(QStringLiteral("Выберите хотя бы один набор символов."));
        copyButton->setEnabled(false);
        showWhole(QString());
        return;
    }
    // The system's cryptographic generator: global() is a Mersenne Twister,
    // only seeded from it, whose later output its earlier output gives away.
    const QString password = PasswordGenerator::generate(sets, lengthSpin->value(), *QRandomGenerator::system());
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
    double bits = 0;
    if (phraseMode()) {
        const PassphraseGenerator::Options options =
            phraseOptionsOf(wordsSpin, separatorBox, listBox, capitalsCheck, digitCheck);
        bits = PassphraseGenerator::entropyBits(options, PassphraseGenerator::words(options.list).size());
    } else {
        const PasswordGenerator::Sets sets = setsOf(lowerCheck, upperCheck, digitsCheck, symbolsCheck, similarCheck);
        QList<int> sizes;
        for (const QString &set : PasswordGenerator::chosenSets(sets))
            sizes << static_cast<int>(set.size());
        if (sizes.isEmpty()) {
            strengthBar->setValue(0);
            strengthLabel->setText(QStringLiteral("—"));
            return;
        }
        bits = generationEntropyBits(sizes, lengthSpin->value());
    }
    const PasswordStrength strength = passwordStrength(bits);
    pagekit::setStyleProperty(strengthBar, "level", levelName(strength.level));
    strengthBar->setValue(std::min(strength.bits, kBarBits));
    strengthLabel->setText(strengthText(strength));
}

void PasswordPage::showWhole(const QString &password)
{
    wholePassword->setText(PasswordGenerator::grouped(password, 4));
    wholePassword->setVisible(!password.isEmpty());
}
