// The small dialog of a served test, before its first question: the
// session's code of six digits and, when the session asks them, the
// candidate's surname, name and class. "Начать" waits until all are given.
#pragma once

#include <QDialog>

#include "lab/served_state.h"

class QLineEdit;
class QPushButton;

namespace examdesk {

class ServedNameDialog : public QDialog {
  public:
    ServedNameDialog(const QString& title, bool askName, QWidget* parent);

    lab::ServedName name() const;

  private:
    void updateStart();

    bool askName_;
    QLineEdit* code_ = nullptr;
    QLineEdit* surname_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* schoolClass_ = nullptr;
    QPushButton* start_ = nullptr;
};

}  // namespace examdesk
