// The editor window on its own: layout, captions, menus and the view
// operations the session drives.
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QTextBlock>
#include <QTextLayout>

#include "editor/test_support/editor_window_fixture.h"
#include "editor/wrapping_button.h"

namespace examforge::testing {
namespace {

// Exercises a live editor window through Qt's widget tree and compares what it finds with literal
// expectations and with the tables in the layout namespace. Tests on this fixture begin with
// window_ already shown and exposed, then call the window's view operations or send key and mouse
// events, and read the result back from the widgets themselves. The free helpers turn widgets into
// comparable values such as captions, wrapped heights and accessible text. The on-screen placement
// test needs no window, and the font test creates a window for each size so that the font is set
// first. Where dialogs appear, the answer has to be arranged before the call that opens them.
class EditorWindowLayoutTest : public EditorWindowTest {
  protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        window_.showWindow();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test here measures
        // or types into a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }
};

// One expected control: its object name, its rectangle inside the central widget and its UTF-8
// caption. Frame1, for example, is 337 by 57 pixels, which is 5055 by 855 twips. Text boxes carry
// an empty caption because CaptionOf has none to return for them.
struct Placed {
    const char* name;
    QRect pixels;
    const char* caption;
};

// Places in pixels (twips / 15) from the client area's top-left corner.
const Placed ExpectedControls[] = {
    {"Frame1", {8, 0, 337, 57}, "Ваш вопрос"},
    {"Text1(0)", {8, 16, 337, 37}, ""},
    {"Frame2", {8, 56, 337, 41}, "Ответ"},
    {"Text1(1)", {8, 72, 337, 29}, ""},
    {"Frame3", {8, 104, 337, 41}, "Ответ"},
    {"Text1(2)", {8, 120, 337, 29}, ""},
    {"Frame4", {8, 152, 337, 41}, "Ответ"},
    {"Text1(3)", {8, 168, 337, 27}, ""},
    {"Frame5", {8, 200, 337, 41}, "Ответ"},
    {"Text1(4)", {8, 216, 337, 29}, ""},
    {"Option1(0)", {352, 72, 89, 33}, "Верно"},
    {"Option1(1)", {352, 120, 89, 33}, "Верно"},
    {"Option1(2)", {352, 168, 89, 33}, "Верно"},
    {"Option1(3)", {352, 216, 89, 33}, "Верно"},
    {"Check1(0)", {352, 72, 97, 33}, "Верно"},
    {"Check1(1)", {352, 120, 97, 33}, "Верно"},
    {"Check1(2)", {352, 168, 97, 33}, "Верно"},
    {"Check1(3)", {352, 216, 97, 33}, "Верно"},
    {"Command5", {352, 8, 97, 33}, "Один вариант ответа"},
    {"Command6", {448, 8, 89, 33}, "Множество вариантов"},
    {"Command7", {352, 40, 185, 25}, "Реорганизовать ответы"},
    {"Command2", {8, 256, 177, 33}, "Ещё один вопрос"},
    {"Command3", {184, 256, 177, 33}, "Готово"},
    {"Command1", {8, 256, 201, 33}, "Далее"},
    {"Command4", {208, 256, 161, 33}, "Сохранить"},
};

// Tries the widget kinds in turn. WrappingButton comes before the general button case so that its
// own caption() is read rather than text(). A widget of another kind, such as a text box, yields a
// null QString, which compares equal to the table's empty caption.
QString CaptionOf(QWidget* widget) {
    if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
    if (auto* button = qobject_cast<WrappingButton*>(widget)) return button->caption();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
    return {};
}

TEST_F(EditorWindowLayoutTest, EveryControlHasItsPlaceSizeAndCaption) {
    // Option1(k) and Check1(k) share a top-left corner, as at (352, 72) for k = 0, so matching
    // places alone do not tell which of the two the user sees. A missing control ends the test,
    // while a wrong place, parent or caption is reported and the loop goes on.
    for (const Placed& expected : ExpectedControls) {
        QWidget* widget = control(expected.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), expected.pixels) << expected.name;
        EXPECT_EQ(widget->parentWidget(), window_.centralWidget()) << expected.name;
        EXPECT_EQ(CaptionOf(widget), QString::fromUtf8(expected.caption)) << expected.name;
    }
}

TEST_F(EditorWindowLayoutTest, WindowHasFixedBorderCloseBoxAndItsClientArea) {
    EXPECT_EQ(window_.windowTitle(), QStringLiteral("Создание вопроса"));
    const Qt::WindowFlags flags = window_.windowFlags();
    EXPECT_EQ(window_.windowType(), Qt::Window);  // a window of its own, in the taskbar
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window_.minimumSize(), window_.maximumSize());

    QWidget* client = window_.centralWidget();
    EXPECT_EQ(client->size(), QSize(554, 292));
    // QRect::bottom() is the last row inside the rectangle, so a menu bar of height h at the top
    // ends at row h - 1 and the client area starts at row h.
    EXPECT_EQ(client->y(), window_.menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(window_.size(), QSize(554, 292 + window_.menuBar()->height()));

    // The client area at (351, 342) on the screen, moved only as far as a
    // smaller screen needs.
    const QRect screen = window_.screen()->availableGeometry();
    const QRect frame = window_.frameGeometry();
    // The position is measured at the client area, not at the window, because the title bar and
    // the menu bar push the client area down from the window's corner.
    const QPoint clientOnScreen = client->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(screen.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // Either the wanted column is kept or the frame has been pushed flush against the screen's
    // right edge. The next check says the same for rows and the bottom edge.
    EXPECT_TRUE(clientOnScreen.x() == 351 || frame.right() == screen.right());
    EXPECT_TRUE(clientOnScreen.y() == 342 || frame.bottom() == screen.bottom());
    // The correction may go left or up but not right or down, so the client area ends at or before
    // the wanted point.
    EXPECT_LE(clientOnScreen.x(), 351);
    EXPECT_LE(clientOnScreen.y(), 342);
}

TEST(KeepOnScreenTest, MovesAWindowJustEnoughToStayOnTheScreen) {
    struct Case {
        QRect window;
        QRect screen;
        QPoint topLeft;
    };
    // On 800 by 600 the window ends at 800 and 600, giving x = 800 - 554 = 246 and y = 600 - 314 =
    // 286. On 500 by 300 the same sum is negative (-54 and -14), so the screen's own corner wins
    // and the window's top left stays reachable.
    const Case cases[] = {
        {{351, 320, 554, 314}, {0, 0, 1920, 1080}, {351, 320}},  // fits as placed
        {{351, 320, 554, 314}, {0, 0, 800, 600}, {246, 286}},    // moved left and up
        {{351, 320, 554, 314}, {0, 0, 640, 480}, {86, 166}},
        {{351, 320, 554, 314}, {0, 0, 500, 300}, {0, 0}},  // larger than the screen
        {{351, 320, 554, 314}, {100, 50, 1000, 700}, {351, 320}},
        {{10, 10, 554, 314}, {100, 50, 1000, 700}, {100, 50}},  // brought onto the screen
    };
    for (const Case& c : cases) {
        // The size must come back unchanged, even for a window larger than the screen.
        EXPECT_EQ(KeepOnScreen(c.window, c.screen), QRect(c.topLeft, c.window.size()));
    }
}

// The height of a button's caption wrapped within the width it is drawn in.
int WrappedCaptionHeight(const WrappingButton& button) {
    const QRect room = button.captionRect();
    // The rectangle is over a million pixels tall, so the width alone decides where the lines
    // break and the height returned is what the text really needs. Centring moves the result
    // within that rectangle but does not change its height.
    return QFontMetrics(button.captionFont())
        .boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::AlignCenter | Qt::TextWordWrap,
                      button.caption())
        .height();
}

// Every caption whole within its control.
void ExpectCaptionsLegible(Form2& window) {
    // Finds controls by object name in the window passed in, so the same checks serve the
    // fixture's window and those created by the font test.
    const auto control = [&](const char* name) {
        return window.findChild<QWidget*>(QString::fromUtf8(name));
    };
    // Button captions wrap within the button, on at most as many lines as fit.
    for (const layout::Control& c : layout::Buttons) {
        auto* button = qobject_cast<WrappingButton*>(control(c.name));
        // A fatal assertion returns from this helper only. The calling test carries on after it.
        ASSERT_NE(button, nullptr);
        const QRect room = button->captionRect();
        EXPECT_TRUE(button->rect().contains(room)) << c.name;
        EXPECT_LE(WrappedCaptionHeight(*button), room.height()) << c.name;
        const QFontMetrics metrics(button->captionFont());
        // Word wrapping does not break inside a word, so one wider than the room would stick out
        // sideways while the height check still passed. Each word is therefore measured on its
        // own.
        for (const QString& word : button->caption().split(u' ')) {
            EXPECT_LE(metrics.horizontalAdvance(word), room.width()) << c.name;
        }
    }
    // Marks: their whole caption within the control.
    for (const auto* table : {&layout::Options, &layout::Checks}) {
        for (const layout::Control& c : *table) {
            QWidget* mark = control(c.name);
            // The size hint covers the indicator as well as the text, so a control at least that
            // large has room for both.
            EXPECT_LE(mark->sizeHint().width(), mark->width()) << c.name;
            EXPECT_LE(mark->sizeHint().height(), mark->height()) << c.name;
        }
    }
    // Frames: the caption lies above the box drawn over the frame.
    for (int k = 0; k < BoxCount; ++k) {
        // Frames and text boxes are paired by index: box k lies over frame k.
        auto* frame = qobject_cast<QGroupBox*>(control(layout::Frames[k].name));
        ASSERT_NE(frame, nullptr);
        // QGroupBox fills its own style option in a protected method, so an equivalent one is put
        // together here. The style needs the title and the label subcontrol to work out where the
        // caption goes.
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        // The style answers in the frame's coordinates. Shifting by the frame's position brings
        // the label into the parent's, where it can be compared with the geometry of the text box.
        const QRect label =
            frame->style()
                ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame)
                .translated(frame->pos());
        // A label narrower than the title's advance would mean that the caption is cut off.
        EXPECT_GE(label.width(), frame->fontMetrics().horizontalAdvance(frame->title()))
            << layout::Frames[k].name;
        // The label's last row may touch the box's first row, row 16 for Text1(0), but may not go
        // below it, where the box would cover the caption.
        EXPECT_LE(label.bottom(), control(layout::TextBoxes[k].name)->geometry().top())
            << layout::Frames[k].name;
        EXPECT_TRUE(frame->geometry().contains(label)) << layout::Frames[k].name;
    }
}

TEST_F(EditorWindowLayoutTest, EveryCaptionIsFullyLegibleInTheDefaultFont) {
    ExpectCaptionsLegible(window_);
    // The two long mode captions wrap onto a second line.
    for (const char* name : {"Command5", "Command6"}) {
        const WrappingButton& button = *control<WrappingButton>(name);
        // One line is as tall as the font's height, so anything greater means that the caption
        // really wrapped.
        EXPECT_GT(WrappedCaptionHeight(button), QFontMetrics(button.captionFont()).height())
            << name;
    }
    // Nothing needed a smaller font.
    for (const layout::Control& c : layout::Buttons) {
        // A caption font equal to the application's shows that the captions fit at full size and
        // were not shrunk to pass the legibility checks.
        EXPECT_EQ(control<WrappingButton>(c.name)->captionFont(), QApplication::font()) << c.name;
    }
    for (const layout::Control& c : layout::Frames) {
        EXPECT_EQ(control(c.name)->font(), QApplication::font()) << c.name;
    }
}

TEST(EditorWindowFontTest, CaptionsStayLegibleWithLargerDesktopFonts) {
    const QFont usual = QApplication::font();
    for (const qreal points : {10.0, 11.0, 12.0, 14.0}) {
        QFont larger = usual;
        larger.setPointSizeF(points);
        QApplication::setFont(larger);
        // Created after the font is set, so the window takes the larger font from the start.
        // Captions are not required to use that exact size here, only to fit.
        Form2 window;
        window.showWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Adds the point size to failures reported from the helper, which cannot tell by itself
        // which font is in use.
        SCOPED_TRACE(points);
        ExpectCaptionsLegible(window);
    }
    QApplication::setFont(usual);
}

TEST_F(EditorWindowLayoutTest, BoxesLieOverTheirFramesAndButtonsOverTheirPairs) {
    QWidget* client = window_.centralWidget();
    // childAt() returns the deepest widget at a point, which for a text box is its viewport.
    // Climbing to the direct child of the client area gives the named control, or an empty name if
    // nothing lies there.
    const auto topAt = [&](QPoint at) {
        QWidget* hit = client->childAt(at);
        while (hit != nullptr && hit->parentWidget() != client) hit = hit->parentWidget();
        return hit != nullptr ? hit->objectName() : QString();
    };
    for (int k = 0; k < BoxCount; ++k) {
        // The box's centre lies inside its frame as well, so getting the box back proves that it
        // is stacked above the frame.
        EXPECT_EQ(topAt(box(k)->geometry().center()), box(k)->objectName());
    }
    // Right after creation all four bottom buttons are shown.
    EXPECT_EQ(topAt({100, 270}), QStringLiteral("Command1"));
    // The point (300, 270) falls in both Command3 (x from 184 to 360) and Command4 (x from 208 to
    // 368), and Command4 must be on top. The point (100, 270) decides between Command2 and
    // Command1 in the same way.
    EXPECT_EQ(topAt({300, 270}), QStringLiteral("Command4"));
}

TEST_F(EditorWindowLayoutTest, MenusHoldTheirItemsInOrderWithTheirShortcuts) {
    struct Item {
        const char* caption;
        const char* shortcut;
    };
    const std::vector<std::pair<QString, std::vector<Item>>> expected = {
        {"Файл",
         {{"Создать", "Ctrl+N"},
          {"Сохранить(всё кроме текущего вопроса)", "Ctrl+S"},
          {"Открыть", "Ctrl+O"},
          {"Выход", "Ctrl+E"}}},
        {"Правильный ответ", {{"№1", "F1"}, {"№2", "F2"}, {"№3", "F3"}, {"№4", "F4"}}},
    };
    const QList<QAction*> menus = window_.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    for (std::size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(menus[m]->text(), expected[m].first);
        const QList<QAction*> items = menus[m]->menu()->actions();
        // Stops on a different item count, because the loop below indexes the expected items by
        // the position of the actual ones.
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[m].second.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->text(), QString::fromUtf8(expected[m].second[i].caption));
            EXPECT_EQ(items[i]->shortcut(),
                      QKeySequence(QString::fromUtf8(expected[m].second[i].shortcut)));
            EXPECT_TRUE(items[i]->isVisible() && items[i]->isEnabled());
        }
    }
    // A native menu bar can live outside the window, and the window's size and the client area's
    // position both count on the bar taking up height inside it.
    EXPECT_FALSE(window_.menuBar()->isNativeMenuBar());
}

TEST_F(EditorWindowLayoutTest, TextBoxesAreMultiLineWithoutScrollBarsOrLimit) {
    for (int k = 0; k < BoxCount; ++k) {
        QPlainTextEdit* edit = box(k);
        EXPECT_FALSE(edit->isReadOnly());
        // Tab moves to the next control instead of typing a tab character. Text set from code may
        // still contain tabs.
        EXPECT_TRUE(edit->tabChangesFocus());
        EXPECT_EQ(edit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(edit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

TEST_F(EditorWindowLayoutTest, TextsKeepEveryCharacterWithCrLfLineBreaks) {
    // The no-break space case matters because Qt's toPlainText() turns U+00A0 into an ordinary
    // space, so a text() that merely passed its result on would fail here.
    const QString texts[] = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("Сколько будет 2*2?"),
        QStringLiteral("первая\r\nвторая\r\n\r\nчетвёртая\r\n"),
        QStringLiteral("\u00a0неразрывный\tпробел"),
        QString(100'000, u'ж'),
    };
    for (const QString& text : texts) {
        window_.setText(2, text);
        EXPECT_EQ(window_.text(2), text);
        // Each CRLF separates two paragraphs, so the count is one more than the breaks: the fourth
        // text has 4 breaks and 5 paragraphs, the last one empty. An empty text still has one
        // paragraph.
        EXPECT_EQ(box(2)->document()->blockCount(), text.count(QStringLiteral("\r\n")) + 1);
    }
}

// A screen reader reads the box's whole text through its value.
QString AccessibleValue(QWidget* widget) {
    // The query may give a null interface. That becomes an empty string, so the comparison fails
    // instead of crashing.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible != nullptr ? accessible->text(QAccessible::Value) : QString();
}

TEST_F(EditorWindowLayoutTest, AMillionCharacterWordShowsWholeOnLinesBrokenAnywhere) {
    const QString endless(1'000'000, u'ж');
    window_.setText(QuestionBox, endless);
    // Renders the box to a pixmap that is thrown away. This forces painting and layout to run with
    // the huge text before its lines are examined.
    box(QuestionBox)->grab();
    EXPECT_EQ(window_.text(QuestionBox), endless);
    EXPECT_EQ(AccessibleValue(box(QuestionBox)), endless);
    EXPECT_EQ(box(QuestionBox)->wordWrapMode(), QTextOption::WrapAnywhere);
    const QTextLayout* lines = box(QuestionBox)->document()->firstBlock().layout();
    // An unbroken word would give a single line. More than 1000 lines means that the million
    // letters were spread down the box.
    EXPECT_GT(lines->lineCount(), 1000);
    EXPECT_LE(lines->lineAt(0).naturalTextWidth(), box(QuestionBox)->viewport()->width());

    // The next text of ordinary words wraps between words again.
    const QString ordinary = QStringLiteral("Сколько будет дважды два, если считать в уме?");
    window_.setText(QuestionBox, ordinary);
    EXPECT_EQ(window_.text(QuestionBox), ordinary);
    EXPECT_EQ(box(QuestionBox)->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST_F(EditorWindowLayoutTest, APastedEndlessWordBreaksAnywhereUntilItIsSplitOrGone) {
    QPlainTextEdit* answer = box(1);
    answer->setFocus();
    QApplication::clipboard()->setText(QString(500, u'ж'));
    QTest::keyClick(answer, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window_.text(1), QString(500, u'ж'));
    EXPECT_EQ(answer->wordWrapMode(), QTextOption::WrapAnywhere);
    // The wrap mode belongs to a single box, so the paste into box 1 must leave the other four as
    // they were.
    for (int k : {0, 2, 3, 4}) {
        EXPECT_EQ(box(k)->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere) << k;
    }

    // A space in its middle leaves two words that fit on a line.
    QTextCursor cursor = answer->textCursor();
    cursor.setPosition(250);
    // textCursor() returns a copy, so the new position takes effect only once the copy is set back
    // on the box.
    answer->setTextCursor(cursor);
    QTest::keyClick(answer, Qt::Key_Space);
    EXPECT_EQ(window_.text(1), QString(250, u'ж') + u' ' + QString(250, u'ж'));
    // The mode follows edits as well as pastes: 500 letters in one word switch it, while two words
    // of 250 letters switch it back.
    EXPECT_EQ(answer->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);

    // An endless word on a line of its own, then taken away again.
    QTest::keyClick(answer, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(answer, Qt::Key_Return);
    QTest::keyClick(answer, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(answer->wordWrapMode(), QTextOption::WrapAnywhere);
    // One undo takes back the paste alone. The line break typed before it stays, which is why the
    // expected text ends in CRLF.
    QTest::keyClick(answer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window_.text(1), QString(250, u'ж') + u' ' + QString(250, u'ж') + "\r\n");
    EXPECT_EQ(answer->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// The toolkit lays a paragraph out anew each time it places the cursor, at
// every blink, unless the paragraph keeps its layout: one of an endless word
// keeps it, set or pasted, and lets it go once its word is gone; ordinary
// paragraphs never keep it.
TEST_F(EditorWindowLayoutTest, OnlyAParagraphOfAnEndlessWordKeepsItsLayout) {
    // Walks the box's paragraphs in order and gives one entry for each, read from the cache flag
    // of its text layout, so a failure shows which paragraph is wrong.
    const auto kept = [this](int k) {
        QStringList paragraphs;
        for (QTextBlock block = box(k)->document()->begin(); block.isValid();
             block = block.next()) {
            paragraphs << (block.layout()->cacheEnabled() ? QStringLiteral("kept")
                                                          : QStringLiteral("laid out anew"));
        }
        return paragraphs;
    };
    const QString endless(100'000, u'ж');
    window_.setText(QuestionBox,
                    QStringLiteral("Вопрос\r\n") + endless + QStringLiteral("\r\nконец"));
    // The decision is made for each paragraph: the ordinary ones before and after the endless word
    // are unaffected by it.
    EXPECT_EQ(kept(QuestionBox), (QStringList{"laid out anew", "kept", "laid out anew"}));
    window_.setText(QuestionBox, endless);
    EXPECT_EQ(kept(QuestionBox), QStringList{"kept"});
    window_.setText(QuestionBox, QStringLiteral("Столица России?"));
    EXPECT_EQ(kept(QuestionBox), QStringList{"laid out anew"});

    QPlainTextEdit* answer = box(1);
    answer->setFocus();
    QApplication::clipboard()->setText(endless);
    QTest::keyClick(answer, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(kept(1), QStringList{"kept"});
    QTest::keyClick(answer, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(window_.text(1).isEmpty());
    // The undone paste leaves an empty document, which still has one paragraph, and that paragraph
    // must no longer keep its layout.
    EXPECT_EQ(kept(1), QStringList{"laid out anew"});
}

TEST_F(EditorWindowLayoutTest, MarksSelectExclusivelyTickAndHide) {
    window_.selectOption(1);
    window_.selectOption(3);
    for (int k = 0; k < MarkCount; ++k) EXPECT_EQ(window_.isOptionSelected(k), k == 3);
    // Qt refuses to uncheck the selected button of an exclusive group directly, so clearing it is
    // a case of its own. The click afterwards shows that the buttons still respond once none is
    // selected.
    window_.deselectOption(3);
    for (int k = 0; k < MarkCount; ++k) EXPECT_FALSE(window_.isOptionSelected(k));
    // With none selected a click selects one again.
    QTest::mouseClick(control<QRadioButton>("Option1(0)"), Qt::LeftButton);
    EXPECT_TRUE(window_.isOptionSelected(0));

    window_.setChecked(1, true);
    window_.setChecked(2, true);
    window_.setChecked(2, false);
    // Ticks are independent: mark 1 stays on while mark 2 is ticked and cleared again. The state
    // is read as 0 or 1.
    const int expected[] = {0, 1, 0, 0};
    for (int k = 0; k < MarkCount; ++k) EXPECT_EQ(window_.checkState(k), expected[k]);

    // Option and check 2 occupy the same spot, so swapping which one is visible changes the kind
    // of mark the user sees there.
    window_.setOptionVisible(2, false);
    window_.setCheckVisible(2, true);
    window_.setButtonVisible(ModeButton::Save, false);
    EXPECT_FALSE(control("Option1(2)")->isVisible());
    EXPECT_TRUE(control("Check1(2)")->isVisible());
    EXPECT_FALSE(control("Command4")->isVisible());
}

TEST_F(EditorWindowLayoutTest, ReloadBringsBackTheStateOnCreation) {
    Form2 fresh;
    fresh.showWindow();
    // Describes a window as text, one line for each named widget with its visibility, its mark and
    // its content, so that two windows can be compared whole. isVisibleTo() asks about visibility
    // relative to the window, so the answer does not depend on the window itself being on screen.
    const auto stateOf = [](Form2& window) {
        QStringList lines;
        for (QWidget* w : window.centralWidget()->findChildren<QWidget*>()) {
            if (w->objectName().isEmpty()) continue;
            auto* button = qobject_cast<QAbstractButton*>(w);
            auto* edit = qobject_cast<QPlainTextEdit*>(w);
            lines << w->objectName() +
                         (w->isVisibleTo(&window) ? QStringLiteral(" shown")
                                                  : QStringLiteral(" hidden")) +
                         (button != nullptr && button->isChecked() ? QStringLiteral(" marked")
                                                                   : QStringLiteral("")) +
                         (edit != nullptr ? edit->toPlainText() : QString());
        }
        return lines;
    };
    const QStringList onCreation = stateOf(fresh);
    // Confirms that the fixture's window starts out like a fresh one, which makes the fresh window
    // a valid reference for the comparison after the reload.
    EXPECT_EQ(stateOf(window_), onCreation);

    for (int k = 0; k < BoxCount; ++k) window_.setText(k, QStringLiteral("текст"));
    window_.selectOption(2);
    window_.setChecked(0, true);
    window_.setCheckVisible(0, true);
    window_.setOptionVisible(0, false);
    window_.setButtonVisible(ModeButton::Next, false);
    // Makes sure the changes show up in the description. Otherwise the check after reload() could
    // pass without reload() doing anything.
    ASSERT_NE(stateOf(window_), onCreation);
    window_.reload();
    EXPECT_EQ(stateOf(window_), onCreation);
}

TEST_F(EditorWindowLayoutTest, MessageBoxShowsItsIconTitleTextAndButtons) {
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton clicked;
        MessageReply reply;
        QMessageBox::StandardButtons shown;
    };
    const Case cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, MessageReply::Ok, QMessageBox::Ok},
        {MessageButtons::YesNo, QMessageBox::Yes, MessageReply::Yes,
         QMessageBox::Yes | QMessageBox::No},
        {MessageButtons::YesNo, QMessageBox::No, MessageReply::No,
         QMessageBox::Yes | QMessageBox::No},
    };
    for (const Case& c : cases) {
        // The answer is set up first because showError() returns the reply and so does not come
        // back until the box is answered.
        answerMessage(c.clicked);
        EXPECT_EQ(window_.showError(QStringLiteral("Текст"), c.buttons, QStringLiteral("Ошибка!")),
                  c.reply);
        // Calling back() on an empty container is undefined, so the test stops here if no message
        // box was recorded.
        ASSERT_FALSE(messages_.empty());
        EXPECT_EQ(messages_.back().icon, QMessageBox::Critical);
        EXPECT_EQ(messages_.back().title, QStringLiteral("Ошибка!"));
        EXPECT_EQ(messages_.back().text, QStringLiteral("Текст"));
        EXPECT_EQ(messages_.back().buttons, c.shown);
    }
}

TEST_F(EditorWindowLayoutTest, FileDialogOffersTheLastChosenPathAndReportsACancel) {
    // The text before the bar is what the dialog shows as its filter, and the part after it is the
    // pattern. The dialogs below are therefore expected to list only the first half.
    window_.setFileFilter(QStringLiteral("Файлы тестирований (*.kvt)|*.kvt"));
    const QString first = path(QStringLiteral("первый.kvt"));
    // The temporary QFile creates an empty file and closes it at the end of the statement, so the
    // path exists before it is chosen.
    QFile(first).open(QIODevice::WriteOnly);
    // The dialog's choice comes back in the platform's own form.
    const QString chosen = QDir::toNativeSeparators(first);

    answerFileDialog(first);
    EXPECT_EQ(window_.askSaveFileName(), chosen);
    answerFileDialog(std::nullopt);
    EXPECT_EQ(window_.askOpenFileName(), std::nullopt);
    answerFileDialog(first);
    EXPECT_EQ(window_.askOpenFileName(), chosen);
    // Reloading has to forget both the remembered name and the filter. The dialog opened next is
    // the fourth one recorded and is checked last.
    window_.reload();
    answerFileDialog(std::nullopt);
    EXPECT_EQ(window_.askSaveFileName(), std::nullopt);

    // The checks below index entries 0 to 3, so a different number of dialogs ends the test here.
    ASSERT_EQ(dialogs_.size(), 4u);
    EXPECT_EQ(dialogs_[0].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(dialogs_[1].mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(dialogs_[1].offered, first);  // offered after a save, for opening too
    EXPECT_EQ(dialogs_[2].offered, first);  // a cancel keeps the name
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(dialogs_[d].filters, QStringList{QStringLiteral("Файлы тестирований (*.kvt)")});
    }
    // A window loaded anew: no name, and no filter until the session sets it.
    EXPECT_TRUE(OfferedNoFile(dialogs_[3]));
    EXPECT_NE(dialogs_[3].filters, dialogs_[0].filters);
}

}  // namespace
}  // namespace examforge::testing
