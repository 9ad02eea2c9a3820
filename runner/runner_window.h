// Form1, the runner's only window: a question box, four answer boxes with a
// mark beside each, the submit button, three result boxes and a menu bar with
// "Открыть" and "Выход". It holds no logic: each event calls one operation of
// its QuizSession, which drives the window through QuizView.
#pragma once

#include <QMainWindow>
#include <array>
#include <optional>

#include "journal/attempt_journal.h"
#include "qtcommon/common_dialog.h"
#include "runner/quiz_session.h"
#include "runner/quiz_view.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace examdesk {

class Form1 : public QMainWindow, public QuizView {
  public:
    explicit Form1(QWidget* parent = nullptr);

    // Once the window shows, "Открыть" as if the candidate had chosen this
    // file in the open dialog; the dialog holds its name afterwards.
    void openOnceShown(const QString& fileName);

    // Once the window shows, the test served at the address.
    void openServedOnceShown(const QUrl& address);

    void setBoxText(int box, const QString& text) override;
    void setBoxVisible(int box, bool visible) override;
    void setBoxReadOnly(int box) override;

    void setOptionVisible(int index, bool visible) override;
    void setOptionCaption(int index, const QString& caption) override;
    bool isOptionSelected(int index) const override;
    void deselectOption(int index) override;

    void setCheckVisible(int index, bool visible) override;
    int checkState(int index) const override;
    void clearCheck(int index) override;

    void setSubmitVisible(bool visible) override;
    void setSubmitCaption(const QString& caption) override;

    void setResultVisible(ResultBox box, bool visible) override;
    void setResultText(ResultBox box, const QString& text) override;
    QString resultText(ResultBox box) const override;

    void showError(const QString& text, const QString& title) override;

    void showInformation(const QString& text, const QString& title) override;
    std::optional<lab::ServedName> askServedName(const QString& title, bool askName) override;

    void setFileFilter(const QString& filter) override;
    std::optional<QString> askOpenFileName() override;

    void closeWindow() override;

  private:
    void createControls();
    void nameForScreenReaders();
    QLineEdit* resultBox(ResultBox box) const;
    void fitCountBoxes();

    std::array<QPlainTextEdit*, BoxCount> boxes_{};
    std::array<QRadioButton*, MarkCount> options_{};
    std::array<QCheckBox*, MarkCount> checks_{};
    QButtonGroup* optionGroup_ = nullptr;
    QPushButton* submit_ = nullptr;
    std::array<QLineEdit*, 3> results_{};  // Text2 to Text4, indexed by ResultBox
    qtcommon::CommonDialog commonDialog1_;

    // Every attempt is kept in a file; the journal outlives the session,
    // which cuts a running attempt short when the window goes.
    journal::AttemptJournal journal_;
    QuizSession session_;
};

}  // namespace examdesk
