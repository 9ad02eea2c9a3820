#include "qtcommon/common_dialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "qtcommon/dialog_filter.h"

namespace qtcommon {

namespace {

// Where the dialog begins before a file is chosen: the current folder, as a
// program started from a terminal expects, but never the program's own
// folder, which a Start-menu entry or a double click on the program makes
// current: the user's Documents then, where a user keeps tests.
QString StartFolder() {
    const QFileInfo current(QDir::currentPath());
    if (current != QFileInfo(QCoreApplication::applicationDirPath())) {
        return current.absoluteFilePath();
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace

CommonDialog::CommonDialog(QWidget* window, QFileDialog::Options options)
    : window_(window), options_(options) {}

// The window deletes the dialog with its other children.
CommonDialog::~CommonDialog() = default;

void CommonDialog::setFilter(const QString& filter) {
    nameFilters_ = ToQtNameFilters(filter);
    if (dialog_ != nullptr) dialog_->setNameFilters(nameFilters_);
}

QFileDialog& CommonDialog::dialog() {
    if (dialog_ == nullptr) {
        dialog_ = new QFileDialog(window_);
        dialog_->setObjectName(QStringLiteral("CommonDialog1"));
        dialog_->setOptions(options_);
        dialog_->setNameFilters(nameFilters_);
        dialog_->setDirectory(StartFolder());
    }
    return *dialog_;
}

void CommonDialog::setAnswerOnce(std::optional<QString> fileName) {
    answerOnce_ = std::move(fileName);
}

std::optional<QString> CommonDialog::ask(QFileDialog::AcceptMode acceptMode,
                                         QFileDialog::FileMode fileMode, const QString& offered) {
    if (acceptMode == QFileDialog::AcceptOpen && answerOnce_) {
        answeredOnce_ = QDir::toNativeSeparators(
            QFileInfo(*std::exchange(answerOnce_, std::nullopt)).absoluteFilePath());
        return answeredOnce_;
    }
    QFileDialog& shown = dialog();
    shown.setAcceptMode(acceptMode);
    shown.setFileMode(fileMode);
    if (!caption_.isEmpty()) shown.setWindowTitle(caption_);
    if (!offered.isEmpty()) {
        shown.selectFile(offered);
    } else if (!answeredOnce_.isEmpty()) {
        shown.selectFile(answeredOnce_);
    }
    answeredOnce_.clear();
    if (shown.exec() != QDialog::Accepted) return std::nullopt;
    chosenFilter_ = std::max(0, int(nameFilters_.indexOf(shown.selectedNameFilter())));
    const QStringList chosen = shown.selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(chosen.first());
}

void CommonDialog::setCaption(const QString& caption) { caption_ = caption; }

void CommonDialog::forget() {
    delete dialog_;
    dialog_ = nullptr;
    nameFilters_.clear();
    answeredOnce_.clear();
}

}  // namespace qtcommon
