#include "qtcommon/endless_word_wrap.h"

#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

#include "qtcommon/unbreakable_run.h"

namespace qtcommon {

namespace {

// A block's user state tells whether it holds an endless word, so that an
// edit rescans only the blocks it touched.
constexpr int EndlessWord = 1;
constexpr int NoEndlessWord = 0;

// The toolkit throws a block's layout away once laid out, and lays out the
// whole block again each time it places the cursor: for every blink, twice.
// A block with an endless word keeps its layout, so that the cursor in a
// paragraph of millions of characters is placed in the time of one line; the
// layout kept is no larger than the one each blink would make anew.
void MarkBlock(QTextBlock block, bool endless) {
    block.setUserState(endless ? EndlessWord : NoEndlessWord);
    block.layout()->setCacheEnabled(endless);
}

const QString WrapName = QStringLiteral("endlessWordWrap");

class EndlessWordWrap : public QObject {
  public:
    explicit EndlessWordWrap(QPlainTextEdit& box) : QObject(&box), box_(box) {
        setObjectName(WrapName);
        // The document tells of a change before it lays the change out.
        connect(box.document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) {
                    if (settingText_) {
                        markSetText(position, added);
                    } else {
                        rewrap(position, added);
                    }
                });
        rewrap(0, box.document()->characterCount());
    }

    void setText(const QString& text) {
        QScopedValueRollback<bool> setting(settingText_, true);
        QScopedValueRollback<const QString*> newText(newText_, &text);
        const bool endless = isEndless(text);
        QScopedValueRollback<bool> newTextEndless(newTextEndless_, endless);
        // Emptied first, so that the old text is never laid out in the new mode.
        if (endless != breaksAnywhere()) {
            box_.clear();
            setBreakAnywhere(endless);
        }
        box_.setPlainText(text);
    }

  private:
    bool isEndless(const QString& text) const {
        return LongestUnbreakableRun(text) > std::max(1, box_.width());
    }

    bool breaksAnywhere() const { return box_.wordWrapMode() == QTextOption::WrapAnywhere; }

    void setBreakAnywhere(bool anywhere) {
        box_.setWordWrapMode(anywhere ? QTextOption::WrapAnywhere
                                      : QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    // After an edit of the characters from `position` on.
    void rewrap(int position, int added) {
        QTextDocument& document = *box_.document();
        const QTextBlock last = document.findBlock(position + added);
        bool touchedEndless = false;
        for (QTextBlock block = document.findBlock(position); block.isValid();
             block = block.next()) {
            const bool endless = isEndless(block.text());
            MarkBlock(block, endless);
            touchedEndless = touchedEndless || endless;
            if (block == last) break;
        }
        // The blocks not touched keep their state: only while the box breaks
        // anywhere can one of them hold an endless word.
        const bool anywhere = touchedEndless || (breaksAnywhere() && anyBlockEndless());
        if (anywhere != breaksAnywhere()) setBreakAnywhere(anywhere);
    }

    // The blocks of a text being set, in the mode setText chose for the whole
    // text. A text of one block is that block: it is not scanned again.
    void markSetText(int position, int added) {
        QTextDocument& document = *box_.document();
        if (document.blockCount() == 1 && document.firstBlock().length() == newText_->size() + 1) {
            MarkBlock(document.firstBlock(), newTextEndless_);
            return;
        }
        const QTextBlock last = document.findBlock(position + added);
        for (QTextBlock block = document.findBlock(position); block.isValid();
             block = block.next()) {
            MarkBlock(block, newTextEndless_ && isEndless(block.text()));
            if (block == last) break;
        }
    }

    bool anyBlockEndless() const {
        const QTextDocument& document = *box_.document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block.userState() == EndlessWord) return true;
        }
        return false;
    }

    QPlainTextEdit& box_;
    bool settingText_ = false;
    const QString* newText_ = nullptr;  // while settingText_
    bool newTextEndless_ = false;       // while settingText_
};

}  // namespace

void WrapEndlessWordsAnywhere(QPlainTextEdit* box) { new EndlessWordWrap(*box); }

void SetWrappedText(QPlainTextEdit* box, const QString& text) {
    if (auto* wrap = dynamic_cast<EndlessWordWrap*>(
            box->findChild<QObject*>(WrapName, Qt::FindDirectChildrenOnly))) {
        wrap->setText(text);
    } else {
        box->setPlainText(text);
    }
}

}  // namespace qtcommon
