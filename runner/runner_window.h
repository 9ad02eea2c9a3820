// Form1, the runner's only window: a question box, four answer boxes with a
// mark beside each, the submit button, three result boxes and a menu bar with
// "Открыть" and "Выход". It holds no logic: each event calls one operation of
// its QuizSession, which drives the window through QuizView.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <array>
#include <optional>
#include <span>

#include "journal/attempt_journal.h"
#include "runner/quiz_session.h"
#include "runner/quiz_view.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QFileDialog;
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

    void setFileFilter(const QString& filter) override;
    std::optional<QString> askOpenFileName() override;

    void closeWindow() override;

  private:
    void CreateControls();
    void CreateMenu();
    void nameForScreenReaders(std::span<QWidget* const> tabOrder);
    QLineEdit* resultBox(ResultBox box) const;
    void FitCountBoxes();
    QFileDialog& commonDialog1();

    std::array<QPlainTextEdit*, BoxCount> text1_{};
    std::array<QRadioButton*, MarkCount> option1_{};
    std::array<QCheckBox*, MarkCount> check1_{};
    QButtonGroup* optionGroup_ = nullptr;
    QPushButton* command1_ = nullptr;
    QLineEdit* text2_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLineEdit* text4_ = nullptr;
    // Made when a file is first asked for: building it costs more than the
    // rest of the window.
    QFileDialog* commonDialog1_ = nullptr;
    QStringList nameFilters_;
    // The file the open dialog answers with once, without being shown.
    std::optional<QString> answerOnce_;

    // Every attempt is kept in a file; the journal outlives the session,
    // which cuts a running attempt short when the window goes.
    journal::AttemptJournal journal_;
    QuizSession session_;
};

}  // namespace examdesk
