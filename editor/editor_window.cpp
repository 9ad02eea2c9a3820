/*
 * Puts the session's view onto Qt widgets and turns widget events into session operations. The
 * constructor builds and connects the controls before a session is attached; attach then supplies
 * it and load starts it, and without a session a click does nothing. A click goes through call
 * into the session, which reads and changes the boxes, marks and buttons through the view methods
 * here. A close event asks the session too, and it may refuse. Two things are kept between calls:
 * the file name last confirmed, shared by opening and saving, and the work waiting for the next
 * paint.
 */
#include "editor/editor_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "editor/accessible_controls.h"
#include "editor/caption_fit.h"
#include "editor/editor_session.h"
#include "editor/window_layout.h"
#include "editor/wrapping_button.h"
#include "qtcommon/endless_word_wrap.h"
#include "qtcommon/focus_ring.h"
#include "qtcommon/line_breaks.h"
#include "qtcommon/option_group.h"
#include "qtcommon/placed_controls.h"
#include "qtcommon/window_menus.h"

namespace examforge {

namespace {

// Indexes into the Command1 to Command7 buttons.
enum Command { Command1, Command2, Command3, Command4, Command5, Command6, Command7 };

int ButtonIndex(ModeButton button) {
    switch (button) {
        case ModeButton::Next:
            return Command1;
        case ModeButton::Commit:
            return Command2;
        case ModeButton::Finish:
            return Command3;
        case ModeButton::Save:
            return Command4;
    }
    return Command1;
}

}  // namespace

// The right and bottom limits are applied first and the left and top last, so a window larger than
// the screen keeps its top left corner in view. QRect::right() is left + width - 1, hence the + 1:
// on a screen 1024 wide from 0, a window 400 wide wanted at x = 800 moves to 1023 + 1 - 400 = 624.
QRect KeepOnScreen(QRect window, QRect screen) {
    QPoint topLeft = window.topLeft();
    topLeft.setX(
        std::max(screen.left(), std::min(topLeft.x(), screen.right() + 1 - window.width())));
    topLeft.setY(
        std::max(screen.top(), std::min(topLeft.y(), screen.bottom() + 1 - window.height())));
    window.moveTopLeft(topLeft);
    return window;
}

Form2::Form2(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      // Saving onto an existing test replaces it without a further question;
      // the toolkit's own dialog behaves alike on every desktop.
      commonDialog1_(this, QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromUtf8(layout::WindowCaption));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(layout::ToPixels(layout::ClientWidth),
                         layout::ToPixels(layout::ClientHeight));
    setCentralWidget(client);
    createControls(client);
    // The menu bar gets a function instead of the session itself, because attach sets session_
    // only after construction.
    qtcommon::MakeMenuBar(*this, layout::MenuBar, [this] { return session_; });
    // The window takes exactly the size of its menu bar and client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    bindButtons();
}

Form2::~Form2() = default;

void Form2::createControls(QWidget* client) {
    // Created in stacking order: each frame below its box, Command1 over
    // Command2 and Command4 over Command3.
    for (int k = 0; k < BoxCount; ++k) {
        const layout::Control& frame = layout::Frames[k];
        frames_[k] =
            qtcommon::Place(new QGroupBox(QString::fromUtf8(frame.caption), client), frame);
        frames_[k]->setFocusPolicy(Qt::NoFocus);

        QPlainTextEdit* box = qtcommon::Place(new QPlainTextEdit(client), layout::TextBoxes[k]);
        // Tab moves on to the next control instead of putting a tab character into the text.
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        qtcommon::WrapEndlessWordsAnywhere(box);
        boxes_[k] = box;
    }

    optionGroup_ = new QButtonGroup(this);
    optionGroup_->setExclusive(true);
    for (int k = 0; k < MarkCount; ++k) {
        const layout::Control& option = layout::Options[k];
        options_[k] =
            qtcommon::Place(new QRadioButton(QString::fromUtf8(option.caption), client), option);
        optionGroup_->addButton(options_[k], k);
        const layout::Control& check = layout::Checks[k];
        checks_[k] =
            qtcommon::Place(new QCheckBox(QString::fromUtf8(check.caption), client), check);
    }

    // The array is indexed by command, so the order of creation affects the stacking but not which
    // button an index means.
    for (int command : {Command2, Command3, Command1, Command4, Command5, Command6, Command7}) {
        const layout::Control& button = layout::Buttons[command];
        buttons_[command] =
            qtcommon::Place(new WrappingButton(QString::fromUtf8(button.caption), client), button);
        buttons_[command]->setAutoDefault(false);
    }

    // Needs the frames and boxes in place, as it measures the distance between them.
    fitFrameCaptions();

    // The frames, outside the tab order, stay below their boxes.
    qtcommon::FollowTabOrder(client, layout::TabOrder);
    nameForScreenReaders();
    // Gives the controls their starting state through the same code as a restart, so the two
    // cannot drift apart.
    reload();
}

void Form2::nameForScreenReaders() {
    // Each box is named by its frame's caption, an answer's box with its
    // number; the frames only draw those captions.
    for (int k = 0; k < BoxCount; ++k) {
        // The question's box is named by the caption alone; the answer boxes 1 to 4 add a space
        // and their index.
        const QString caption = frames_[k]->title();
        boxes_[k]->setAccessibleName(k == QuestionBox ? caption
                                                      : caption + u' ' + QString::number(k));
        LeaveOutOfAccessibility(frames_[k]);
    }
    for (int k = 0; k < MarkCount; ++k) {
        // Marks count from 0 and answers from 1, so mark 0 is read out as answer 1. The option
        // button and the check box of one answer share the name.
        const QString name =
            QStringLiteral("%1, ответ %2").arg(QString::fromUtf8(layout::MarkCaption)).arg(k + 1);
        options_[k]->setAccessibleName(name);
        checks_[k]->setAccessibleName(name);
    }
    qtcommon::RingFocusOf(boxes_[QuestionBox]->parentWidget(), {boxes_.begin(), boxes_.end()});
}

void Form2::fitFrameCaptions() {
    // A frame's caption stands in the strip between the frame's top and its box.
    for (int k = 0; k < BoxCount; ++k) {
        QGroupBox* frame = frames_[k];
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // Starts from the window's font, not the frame's present one, so a caption shrunk earlier
        // can grow again when the window's font changes.
        QFont font = this->font();
        // Takes font by reference, so each call measures the size that the loop below has just
        // reached.
        const auto captionBottom = [&] {
            option.fontMetrics = QFontMetrics(font);
            return frame->style()
                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame)
                .bottom();
        };
        // Frame and box are both children of the client area, so their y values can be subtracted
        // directly.
        const int strip = boxes_[k]->y() - frame->y();
        // The shrinking happens in the condition, and only after a failed measurement. At the
        // smallest size the loop ends even if the caption still reaches into the box.
        while (captionBottom() > strip && ShrinkFont(font)) {
        }
        frame->setFont(font);
    }
}

void Form2::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // A shrunk caption carries a size of its own and would not follow the window's new font, so
    // the fit is worked out again.
    if (event->type() == QEvent::FontChange) fitFrameCaptions();
}

template <typename Operation>
void Form2::call(Operation operation) {
    // The session is looked up at the moment of the call, which lets the buttons be connected
    // before attach.
    if (session_ != nullptr) operation(*session_);
}

void Form2::bindButtons() {
    // The inner lambda copies the member pointer, since it outlives this function. It takes no
    // parameter, so the checked flag of the clicked signal is dropped.
    const auto onClick = [this](int command, void (EditorSession::*operation)()) {
        connect(buttons_[command], &QPushButton::clicked, this,
                [this, operation] { call([operation](EditorSession& s) { (s.*operation)(); }); });
    };
    onClick(Command1, &EditorSession::NextQuestion);
    onClick(Command2, &EditorSession::CommitQuestion);
    onClick(Command3, &EditorSession::FinishTest);
    onClick(Command4, &EditorSession::PublishTest);
    onClick(Command5, &EditorSession::SetSingleMode);
    onClick(Command6, &EditorSession::SetMultipleMode);
    onClick(Command7, &EditorSession::ShuffleAnswers);
}

// Only the address is kept: the session must stay alive for as long as the window can still
// receive clicks or close events.
void Form2::attach(EditorSession& session) { session_ = &session; }

// Call attach first; without a session this does nothing.
void Form2::load() {
    call([](EditorSession& s) { s.StartEditor(); });
}

void Form2::openOnceShown(const QString& fileName) {
    // The zero timer fires from the event loop, after the caller has returned, so the name is
    // captured by value.
    QTimer::singleShot(0, this, [this, fileName] {
        commonDialog1_.setAnswerOnce(fileName);
        call([](EditorSession& s) { s.OpenSourceTest(); });
        // Withdraws the name if nothing asked for it, for instance with no session attached;
        // otherwise it could answer a later dialog.
        commonDialog1_.setAnswerOnce(std::nullopt);
    });
}

void Form2::closeEvent(QCloseEvent* event) {
    // Without a session the window closes unasked. Ignoring the event is what keeps the window
    // open when the session refuses.
    if (session_ != nullptr && !session_->CloseEditor()) {
        event->ignore();
        return;
    }
    event->accept();
    // A restart loads the window again within the same operation; only a
    // window still closed once the operation is over has closed for good.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) emit closedForGood();
    });
}

QString Form2::text(int box) const {
    // toRawText keeps non-breaking spaces, which toPlainText would turn into ordinary ones. It
    // separates paragraphs with U+2029, so the breaks have to be converted for storage.
    return qtcommon::ToStoredLineBreaks(boxes_.at(box)->document()->toRawText());
}

void Form2::setText(int box, const QString& text) {
    qtcommon::SetWrappedText(boxes_.at(box), qtcommon::ToBoxLineBreaks(text));
}

bool Form2::isOptionSelected(int index) const { return options_.at(index)->isChecked(); }

void Form2::selectOption(int index) { options_.at(index)->setChecked(true); }

// In an exclusive group, setChecked(false) does not clear the selected button, so a helper does
// it.
void Form2::deselectOption(int index) { qtcommon::Deselect(options_.at(index)); }

void Form2::setOptionVisible(int index, bool visible) { options_.at(index)->setVisible(visible); }

int Form2::checkState(int index) const { return checks_.at(index)->isChecked() ? 1 : 0; }

void Form2::setChecked(int index, bool ticked) { checks_.at(index)->setChecked(ticked); }

void Form2::setCheckVisible(int index, bool visible) { checks_.at(index)->setVisible(visible); }

void Form2::setButtonVisible(ModeButton button, bool visible) {
    buttons_[ButtonIndex(button)]->setVisible(visible);
}

void Form2::focusQuestionBox() { boxes_[QuestionBox]->setFocus(); }

MessageReply Form2::showError(const QString& text, MessageButtons buttons, const QString& title) {
    QMessageBox box(
        QMessageBox::Critical, title, text,
        buttons == MessageButtons::Ok ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No, this);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Yes:
            return MessageReply::Yes;
        case QMessageBox::No:
            return MessageReply::No;
        default:
            // A YesNo box that ends without a clear Yes counts as No, so the session does not
            // close on an unclear reply.
            return buttons == MessageButtons::Ok ? MessageReply::Ok : MessageReply::No;
    }
}

void Form2::setFileFilter(const QString& filter) { commonDialog1_.setFilter(filter); }

std::optional<QString> Form2::askSaveFileName() {
    // AnyFile accepts a name that does not exist yet, as a new test needs; opening below demands
    // an existing file.
    return askFileName(QFileDialog::AcceptSave, QFileDialog::AnyFile);
}

std::optional<QString> Form2::askOpenFileName() {
    return askFileName(QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

// The dialog offers the name last confirmed, for opening and for saving alike.
std::optional<QString> Form2::askFileName(QFileDialog::AcceptMode acceptMode,
                                          QFileDialog::FileMode fileMode) {
    std::optional<QString> chosen = commonDialog1_.ask(acceptMode, fileMode, fileName_);
    // A cancel keeps the earlier name, so the next dialog still offers it.
    if (chosen) fileName_ = *chosen;
    return chosen;
}

void Form2::showWindow() {
    // Place the client area at its place on the screen, moving the whole
    // window just enough to keep it on a smaller screen.
    create();  // gives the window its frame, where the platform tells it early
    // windowHandle() is null until create() has made the native window.
    const QMargins frame = windowHandle()->frameMargins();
    const QSize size = sizeHint();
    const QPoint clientOnScreen(layout::ToPixels(layout::ClientLeftOnScreen),
                                layout::ToPixels(layout::ClientTopOnScreen));
    // The menu bar lies above the client area, so the window starts higher by its height: a client
    // top of 100 under a menu bar of 20 gives y = 80.
    const QRect wanted(clientOnScreen - QPoint(0, menuBar()->sizeHint().height()), size);
    QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
    // The frame is added before the screen check, so that the title bar and borders stay on screen
    // too. It is taken off again below because setGeometry expects a rectangle without the frame.
    const QRect outer = screen != nullptr
                            ? KeepOnScreen(wanted.marginsAdded(frame), screen->availableGeometry())
                            : wanted.marginsAdded(frame);
    setGeometry(outer.marginsRemoved(frame));
    show();
}

// Holds one piece of work; a second call before the next paint replaces the first.
void Form2::afterFirstPaint(std::function<void()> work) { afterFirstPaint_ = std::move(work); }

void Form2::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    // Later paints end here, as the exchange below empties the member when it queues the work.
    // With the window as context, queued work is dropped if the window is destroyed first.
    if (!afterFirstPaint_) return;
    // Queued, so that it runs once the whole window is painted and on screen.
    QMetaObject::invokeMethod(
        this, [work = std::exchange(afterFirstPaint_, nullptr)] { work(); }, Qt::QueuedConnection);
}

void Form2::closeWindow() { close(); }

void Form2::reload() {
    for (QPlainTextEdit* box : boxes_) box->clear();
    for (int k = 0; k < MarkCount; ++k) {
        deselectOption(k);
        // The group narrows its tab stops to the button last focused; a new
        // window starts with all of them.
        options_[k]->setFocusPolicy(Qt::StrongFocus);
        options_[k]->setVisible(true);
        checks_[k]->setChecked(false);
        checks_[k]->setVisible(false);
    }
    // Shows the buttons of both modes; StartEditor hides Next and Save afterwards, so a reload has
    // to come before it.
    for (WrappingButton* button : buttons_) button->setVisible(true);
    commonDialog1_.forget();
    // Saving replaces an existing file without asking, so a new test must not be offered the name
    // of the previous one.
    fileName_.clear();
}

}  // namespace examforge
