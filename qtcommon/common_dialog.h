// A window's one file dialog, CommonDialog1, for opening and for saving. It
// is made when a file is first asked for: building it costs more than the
// rest of the window.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace qtcommon {

class CommonDialog {
  public:
    // The dialog is a child of `window`, with these options.
    CommonDialog(QWidget* window, QFileDialog::Options options);
    ~CommonDialog();
    CommonDialog(const CommonDialog&) = delete;
    CommonDialog& operator=(const CommonDialog&) = delete;

    // "description|pattern" pairs, as the sessions set them.
    void setFilter(const QString& filter);

    // Shows the dialog modally: the full path of the file confirmed, nothing
    // on a cancel. `offered`, unless empty, is the name it offers first.
    std::optional<QString> ask(QFileDialog::AcceptMode acceptMode, QFileDialog::FileMode fileMode,
                               const QString& offered = QString());

    // While set, a file asked for opening is this one, without the dialog
    // shown, as if it had been chosen there: its full path is given back and
    // the dialog offers it next time.
    void setAnswerOnce(std::optional<QString> fileName);

    // The dialog's caption from its next showing on; until one is set, the
    // toolkit's.
    void setCaption(const QString& caption);
    // The filter the last file was confirmed under, 0 the first.
    int chosenFilterIndex() const { return chosenFilter_; }

    // Lets the dialog go with its filter, as a window made anew has none.
    void forget();

  private:
    QFileDialog& dialog();

    QWidget* window_;
    QFileDialog::Options options_;
    QFileDialog* dialog_ = nullptr;
    QStringList nameFilters_;
    std::optional<QString> answerOnce_;
    QString answeredOnce_;  // to offer when the dialog next shows
    QString caption_;
    int chosenFilter_ = 0;
};

}  // namespace qtcommon
