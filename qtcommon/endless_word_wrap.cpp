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

const QString WrapName = QStringLiteral("endlessWordWrap");

class EndlessWordWrap : public QObject {
  public:
    explicit EndlessWordWrap(QPlainTextEdit& box) : QObject(&box), box_(box) {
        setObjectName(WrapName);
        connect(box.document(), &QTextDocument::contentsChange, this,
                [this](int position, int, int added) {
                    if (!settingText_) rewrap(position, added);
                });
        rewrap(0, box.document()->characterCount());
    }

    void setText(const QString& text) {
        QScopedValueRollback<bool> setting(settingText_, true);
        const bool endless = isEndless(text);
        // Emptied first, so that the old text is never laid out in the new mode.
        if (endless != breaksAnywhere()) {
            box_.clear();
            setBreakAnywhere(endless);
        }
        box_.setPlainText(text);
        QTextDocument& document = *box_.document();
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            block.setUserState(endless && isEndless(block.text()) ? EndlessWord : NoEndlessWord);
        }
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
            block.setUserState(endless ? EndlessWord : NoEndlessWord);
            touchedEndless = touchedEndless || endless;
            if (block == last) break;
        }
        // The blocks not touched keep their state: only while the box breaks
        // anywhere can one of them hold an endless word.
        const bool anywhere = touchedEndless || (breaksAnywhere() && anyBlockEndless());
        if (anywhere != breaksAnywhere()) setBreakAnywhere(anywhere);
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
