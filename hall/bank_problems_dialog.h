// The review of a bank's problems before anything is written: each as
// "строка N: причина", the tick "Пропускать неподдерживаемые вопросы", and
// "Сохранить…", which only a tick that leaves questions to write allows, as
// a refused question otherwise keeps the whole file from being written.
#pragma once

#include <QDialog>
#include <optional>

#include "hall/documents_view.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace hall {

class BankProblemsDialog : public QDialog {
    Q_OBJECT
  public:
    BankProblemsDialog(const BankReview& review, QWidget* parent);

    bool skipsUnsupported() const;

  private:
    void updateSave();

    bool writableSkipping_;
    QListWidget* problems_;
    QCheckBox* skip_;
    QPushButton* save_;
};

// Shows the review modally: the tick on "Сохранить…", nothing on "Отмена".
std::optional<bool> ReviewBankProblems(const BankReview& review, QWidget* parent);

}  // namespace hall
