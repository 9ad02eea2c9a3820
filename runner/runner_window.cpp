#include "runner/runner_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "qtcommon/command_button.h"
#include "qtcommon/endless_word_wrap.h"
#include "qtcommon/focus_ring.h"
#include "qtcommon/line_breaks.h"
#include "qtcommon/option_group.h"
#include "qtcommon/placed_controls.h"
#include "qtcommon/window_menus.h"
#include "runner/served_name_dialog.h"
#include "runner/window_layout.h"

// The compiled-in icon lives in a static library; its registration has to be
// asked for by name, outside any namespace.
static void RegisterIconResource() { Q_INIT_RESOURCE(examdesk_icon); }

namespace examdesk {

namespace {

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

int ResultIndex(ResultBox box) { return static_cast<int>(box); }

}  // namespace

Form1::Form1(QWidget* parent)
    : QMainWindow(parent),
      commonDialog1_(this, {}),
      session_(*this, QLocale().decimalPoint(), journal_) {
    RegisterIconResource();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(layout::WindowCaption));
    setWindowIcon(QIcon(QStringLiteral(":/examdesk/examdesk.png")));
    // A tool window stays out of the taskbar; the hints keep the close box
    // and leave out minimize and maximize.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Qt lets a closing tool window go without ending the program; this one
    // is the program's only window, so its closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, true);

    // Top-level items only; captions without "&" carry no mnemonic, and no
    // shortcut keys are set.
    qtcommon::MakeMenuBar(*this, layout::MenuBar, [this] { return &session_; });
    createControls();
    // The window takes the size of its menu bar and client area, and the
    // candidate cannot change it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The window is loaded.
    session_.InitSession();

    // The program may be stopped soon after this, the window still open. The
    // desktop's request to save before a logout is not taken for the end: the
    // candidate may cancel the logout and go on answering, and the logout that
    // goes on quits the program, which cuts the attempt short here.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            [this] { session_.ProgramEnding(); });
}

void Form1::createControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(layout::ToPixels(layout::ClientWidth),
                         layout::ToPixels(layout::ClientHeight));
    setCentralWidget(client);

    for (int k = 0; k < BoxCount; ++k) {
        const layout::Control& control = layout::TextBoxes[k];
        QPlainTextEdit* box = qtcommon::Place(new QPlainTextEdit(client), control);
        box->setPlainText(QString::fromUtf8(control.caption));
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        qtcommon::WrapEndlessWordsAnywhere(box);
        box->setTabChangesFocus(true);
        boxes_[k] = box;
    }

    optionGroup_ = new QButtonGroup(this);
    optionGroup_->setExclusive(true);
    for (int k = 0; k < MarkCount; ++k) {
        const layout::Control& option = layout::Options[k];
        options_[k] =
            qtcommon::Place(new QRadioButton(QString::fromUtf8(option.caption), client), option);
        optionGroup_->addButton(options_[k], k);
    }
    for (int k = 0; k < MarkCount; ++k) {
        const layout::Control& check = layout::Checks[k];
        checks_[k] =
            qtcommon::Place(new QCheckBox(QString::fromUtf8(check.caption), client), check);
    }

    const layout::Control& submit = layout::SubmitButton;
    submit_ = qtcommon::Place(
        new qtcommon::CommandButton(QString::fromUtf8(submit.caption), client), submit);
    connect(submit_, &QPushButton::clicked, this, [this] { session_.SubmitAnswer(); });

    for (std::size_t k = 0; k < results_.size(); ++k) {
        const layout::Control& result = layout::ResultBoxes[k];
        results_[k] =
            qtcommon::Place(new QLineEdit(QString::fromUtf8(result.caption), client), result);
        results_[k]->setReadOnly(true);
    }

    qtcommon::FollowTabOrder(client, layout::TabOrder);
    nameForScreenReaders();
}

void Form1::nameForScreenReaders() {
    boxes_[QuestionBox]->setAccessibleName(QStringLiteral("Вопрос"));
    for (int k = 1; k < BoxCount; ++k) boxes_[k]->setAccessibleName(AnswerName(k));
    resultBox(ResultBox::RightCount)->setAccessibleName(QStringLiteral("Правильных ответов"));
    resultBox(ResultBox::WrongCount)->setAccessibleName(QStringLiteral("Неправильных ответов"));
    resultBox(ResultBox::Share)->setAccessibleName(QStringLiteral("Доля правильных ответов"));
    QList<QWidget*> ringed(boxes_.begin(), boxes_.end());
    ringed << QList<QWidget*>(options_.begin(), options_.end())
           << QList<QWidget*>(checks_.begin(), checks_.end());
    qtcommon::RingFocusOf(boxes_[QuestionBox]->parentWidget(), ringed);
}

void Form1::setBoxText(int box, const QString& text) {
    const QString shown = qtcommon::ToBoxLineBreaks(text);
    qtcommon::SetWrappedText(boxes_[box], shown);
    // A mark's name says which answer it picks.
    if (box != QuestionBox) {
        const QString markName = AnswerName(box) + QStringLiteral(": ") + shown;
        options_[box - 1]->setAccessibleName(markName);
        checks_[box - 1]->setAccessibleName(markName);
    }
}

void Form1::setBoxVisible(int box, bool visible) { boxes_[box]->setVisible(visible); }

void Form1::setBoxReadOnly(int box) {
    boxes_[box]->setReadOnly(true);
    boxes_[box]->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void Form1::setOptionVisible(int index, bool visible) { options_[index]->setVisible(visible); }

void Form1::setOptionCaption(int index, const QString& caption) {
    options_[index]->setText(caption);
}

bool Form1::isOptionSelected(int index) const { return options_[index]->isChecked(); }

void Form1::deselectOption(int index) { qtcommon::Deselect(options_[index]); }

void Form1::setCheckVisible(int index, bool visible) { checks_[index]->setVisible(visible); }

int Form1::checkState(int index) const { return checks_[index]->isChecked() ? 1 : 0; }

void Form1::clearCheck(int index) { checks_[index]->setChecked(false); }

void Form1::setSubmitVisible(bool visible) { submit_->setVisible(visible); }

void Form1::setSubmitCaption(const QString& caption) { submit_->setText(caption); }

QLineEdit* Form1::resultBox(ResultBox box) const { return results_[ResultIndex(box)]; }

void Form1::setResultVisible(ResultBox box, bool visible) { resultBox(box)->setVisible(visible); }

void Form1::setResultText(ResultBox box, const QString& text) {
    resultBox(box)->setText(text);
    if (box != ResultBox::Share) fitCountBoxes();
}

// The counts' boxes keep their place while their texts fit. A longer text
// (a count of several digits in a wide default font) widens both to the left,
// into the space the hidden question boxes leave, so that both stay aligned
// and fully legible.
void Form1::fitCountBoxes() {
    QLineEdit* right = resultBox(ResultBox::RightCount);
    QLineEdit* wrong = resultBox(ResultBox::WrongCount);
    const std::pair<QLineEdit*, QRect> boxes[] = {
        {right, layout::ToPixels(layout::ResultBoxes[ResultIndex(ResultBox::RightCount)].place)},
        {wrong, layout::ToPixels(layout::ResultBoxes[ResultIndex(ResultBox::WrongCount)].place)}};
    const int width = std::max({boxes[0].second.width(), WidthToShow(*right), WidthToShow(*wrong)});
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

void Form1::showInformation(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box.exec();
}

std::optional<lab::ServedName> Form1::askServedName(const QString& title, bool askName) {
    ServedNameDialog dialog(title, askName, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.name();
}

// The tokens of served tests are kept in the runner's data folder.
void Form1::openServedOnceShown(const QUrl& address) {
    QTimer::singleShot(0, this, [this, address] {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        session_.OpenServed(address, data + QStringLiteral("/served"));
    });
}

void Form1::setFileFilter(const QString& filter) { commonDialog1_.setFilter(filter); }

void Form1::openOnceShown(const QString& fileName) {
    QTimer::singleShot(0, this, [this, fileName] {
        commonDialog1_.setAnswerOnce(fileName);
        session_.OpenTest();
        commonDialog1_.setAnswerOnce(std::nullopt);
    });
}

std::optional<QString> Form1::askOpenFileName() {
    return commonDialog1_.ask(QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

void Form1::closeWindow() { close(); }

}  // namespace examdesk
