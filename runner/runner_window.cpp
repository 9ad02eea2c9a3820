#include "runner/runner_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "qtcommon/dialog_filter.h"
#include "qtcommon/endless_word_wrap.h"
#include "qtcommon/focus_ring.h"
#include "runner/window_layout.h"

// The compiled-in icon lives in a static library; its registration has to be
// asked for by name, outside any namespace.
static void RegisterIconResource() { Q_INIT_RESOURCE(examdesk_icon); }

namespace examdesk {

namespace {

const QString DesignTextBoxText = QStringLiteral("Text1");
const QString DesignOptionCaption = QStringLiteral("Option1");

template <typename Control>
Control* Place(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QString Indexed(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

// Width a line edit needs to show its whole text: the text, the frame on
// both sides, and the margins and cursor that QLineEdit keeps inside it.
int WidthToShow(const QLineEdit& box) {
    constexpr int innerMargins = 2 * 2 + 1;
    const int frame = box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &box);
    const QMargins text = box.textMargins();
    return box.fontMetrics().horizontalAdvance(box.text()) + 2 * frame + innerMargins +
           text.left() + text.right();
}

// The accessible name of answer box k, from 1.
QString AnswerName(int box) { return QStringLiteral("Ответ %1").arg(box); }

}  // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent), session_(*this, QLocale().decimalPoint(), journal_) {
    RegisterIconResource();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Тест"));
    setWindowIcon(QIcon(QStringLiteral(":/examdesk/examdesk.png")));
    // A tool window stays out of the taskbar; the hints keep the close box
    // and leave out minimize and maximize.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Qt lets a closing tool window go without ending the program; this one
    // is the program's only window, so its closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, true);

    CreateMenu();
    CreateControls();
    // The window takes the size of its menu bar and client area, and the
    // candidate cannot change it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The window is loaded.
    session_.InitSession();
}

void Form1::CreateMenu() {
    // Top-level commands only; captions without "&" carry no mnemonic, and
    // no shortcut keys are set. The bar stays in the window (no desktop-wide
    // menu), so the client area lies below it.
    menuBar()->setNativeMenuBar(false);
    QAction* open = menuBar()->addAction(QStringLiteral("Открыть"));
    open->setObjectName(QStringLiteral("Open"));
    connect(open, &QAction::triggered, this, [this] { session_.OpenTest(); });

    QAction* exit = menuBar()->addAction(QStringLiteral("Выход"));
    exit->setObjectName(QStringLiteral("Exit"));
    connect(exit, &QAction::triggered, this, [this] { session_.ExitRunner(); });
}

void Form1::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(layout::ClientArea);
    setCentralWidget(client);

    for (int k = 0; k < BoxCount; ++k) {
        auto* box = Place<QPlainTextEdit>(client, Indexed("Text1", k), layout::TextBoxes[k]);
        box->setPlainText(DesignTextBoxText);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        qtcommon::WrapEndlessWordsAnywhere(box);
        box->setTabChangesFocus(true);
        text1_[k] = box;
    }

    optionGroup_ = new QButtonGroup(this);
    optionGroup_->setExclusive(true);
    for (int k = 0; k < MarkCount; ++k) {
        auto* option = Place<QRadioButton>(client, Indexed("Option1", k), layout::OptionButtons[k]);
        option->setText(DesignOptionCaption);
        optionGroup_->addButton(option, k);
        option1_[k] = option;
    }
    for (int k = 0; k < MarkCount; ++k) {
        check1_[k] = Place<QCheckBox>(client, Indexed("Check1", k), layout::CheckBoxes[k]);
    }

    command1_ = Place<QPushButton>(client, QStringLiteral("Command1"), layout::SubmitButton);
    command1_->setText(QStringLiteral("Command1"));
    connect(command1_, &QPushButton::clicked, this, [this] { session_.SubmitAnswer(); });

    text2_ = Place<QLineEdit>(client, QStringLiteral("Text2"), layout::RightCountBox);
    text2_->setText(QStringLiteral("Text2"));
    text3_ = Place<QLineEdit>(client, QStringLiteral("Text3"), layout::WrongCountBox);
    text3_->setText(QStringLiteral("Text3"));
    text4_ = Place<QLineEdit>(client, QStringLiteral("Text4"), layout::ShareBox);
    for (QLineEdit* box : {text2_, text3_, text4_}) box->setReadOnly(true);

    QWidget* const tabOrder[] = {
        text1_[0],  text1_[1],  text1_[2],   text1_[3],   text1_[4],   option1_[0],
        command1_,  text2_,     text3_,      text4_,      check1_[0],  check1_[1],
        check1_[2], check1_[3], option1_[1], option1_[2], option1_[3],
    };
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
    nameForScreenReaders(tabOrder);
}

QFileDialog& Form1::commonDialog1() {
    if (commonDialog1_ == nullptr) {
        commonDialog1_ = new QFileDialog(this);
        commonDialog1_->setObjectName(QStringLiteral("CommonDialog1"));
        commonDialog1_->setFileMode(QFileDialog::ExistingFile);
        commonDialog1_->setAcceptMode(QFileDialog::AcceptOpen);
        commonDialog1_->setNameFilters(nameFilters_);
    }
    return *commonDialog1_;
}

void Form1::nameForScreenReaders(std::span<QWidget* const> tabOrder) {
    text1_[QuestionBox]->setAccessibleName(QStringLiteral("Вопрос"));
    for (int k = 1; k < BoxCount; ++k) text1_[k]->setAccessibleName(AnswerName(k));
    text2_->setAccessibleName(QStringLiteral("Правильных ответов"));
    text3_->setAccessibleName(QStringLiteral("Неправильных ответов"));
    text4_->setAccessibleName(QStringLiteral("Доля правильных ответов"));
    // Screen readers take the controls in the order of the children: the
    // tab order. Only controls never shown together overlap, so the picture
    // stays the same.
    for (QWidget* control : tabOrder) control->raise();
    QList<QWidget*> ringed(text1_.begin(), text1_.end());
    ringed << QList<QWidget*>(option1_.begin(), option1_.end())
           << QList<QWidget*>(check1_.begin(), check1_.end());
    qtcommon::RingFocusOf(text1_[0]->parentWidget(), ringed);
}

void Form1::setBoxText(int box, const QString& text) {
    const QString shown = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    qtcommon::SetWrappedText(text1_[box], shown);
    // A mark's name says which answer it picks.
    if (box != QuestionBox) {
        const QString markName = AnswerName(box) + QStringLiteral(": ") + shown;
        option1_[box - 1]->setAccessibleName(markName);
        check1_[box - 1]->setAccessibleName(markName);
    }
}

void Form1::setBoxVisible(int box, bool visible) { text1_[box]->setVisible(visible); }

void Form1::setBoxReadOnly(int box) {
    text1_[box]->setReadOnly(true);
    text1_[box]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void Form1::setOptionVisible(int index, bool visible) { option1_[index]->setVisible(visible); }

void Form1::setOptionCaption(int index, const QString& caption) {
    option1_[index]->setText(caption);
}

bool Form1::isOptionSelected(int index) const { return option1_[index]->isChecked(); }

void Form1::deselectOption(int index) {
    // An exclusive group keeps one button checked; it lets go only while
    // it is not exclusive.
    optionGroup_->setExclusive(false);
    option1_[index]->setChecked(false);
    optionGroup_->setExclusive(true);
}

void Form1::setCheckVisible(int index, bool visible) { check1_[index]->setVisible(visible); }

int Form1::checkState(int index) const { return check1_[index]->isChecked() ? 1 : 0; }

void Form1::clearCheck(int index) { check1_[index]->setChecked(false); }

void Form1::setSubmitVisible(bool visible) { command1_->setVisible(visible); }

void Form1::setSubmitCaption(const QString& caption) { command1_->setText(caption); }

QLineEdit* Form1::resultBox(ResultBox box) const {
    switch (box) {
        case ResultBox::RightCount:
            return text2_;
        case ResultBox::WrongCount:
            return text3_;
        case ResultBox::Share:
            break;
    }
    return text4_;
}

void Form1::setResultVisible(ResultBox box, bool visible) { resultBox(box)->setVisible(visible); }

void Form1::setResultText(ResultBox box, const QString& text) {
    resultBox(box)->setText(text);
    if (box != ResultBox::Share) FitCountBoxes();
}

// The counts' boxes keep their place while their texts fit. A longer text
// (a count of several digits in a wide default font) widens both to the left,
// into the space the hidden question boxes leave, so that both stay aligned
// and fully legible.
void Form1::FitCountBoxes() {
    const int width =
        std::max({layout::RightCountBox.width(), WidthToShow(*text2_), WidthToShow(*text3_)});
    const std::pair<QLineEdit*, QRect> boxes[] = {{text2_, layout::RightCountBox},
                                                  {text3_, layout::WrongCountBox}};
    for (const auto& [box, design] : boxes) {
        QRect place = design;
        place.setLeft(std::max(0, design.right() + 1 - width));
        box->setGeometry(place);
    }
}

QString Form1::resultText(ResultBox box) const { return resultBox(box)->text(); }

void Form1::showError(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    box.exec();
}

void Form1::setFileFilter(const QString& filter) {
    nameFilters_ = qtcommon::ToQtNameFilters(filter);
    if (commonDialog1_ != nullptr) commonDialog1_->setNameFilters(nameFilters_);
}

void Form1::openOnceShown(const QString& fileName) {
    QTimer::singleShot(0, this, [this, fileName] {
        answerOnce_ = fileName;
        session_.OpenTest();
        answerOnce_.reset();
    });
}

std::optional<QString> Form1::askOpenFileName() {
    QFileDialog& dialog = commonDialog1();
    if (answerOnce_) {
        // As after a choice in the dialog: a full path, offered next time.
        const QString chosen =
            QFileInfo(*std::exchange(answerOnce_, std::nullopt)).absoluteFilePath();
        dialog.selectFile(chosen);
        return chosen;
    }
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.front();
}

void Form1::closeWindow() { close(); }

}  // namespace examdesk
