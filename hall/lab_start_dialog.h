// The settings of a session of the lab's server, asked before it starts:
// each with its default, a value beside its check box where it has one.
#pragma once

#include <QDialog>
#include <array>

#include "hall/lab_view.h"

class QCheckBox;
class QSpinBox;

namespace hall {

class LabStartDialog : public QDialog {
  public:
    LabStartDialog(const LabStart& start, QWidget* parent = nullptr);

    // What the controls say now.
    LabStart chosen() const;

  private:
    LabStart start_;
    QSpinBox* port_ = nullptr;
    QCheckBox* askName_ = nullptr;
    QCheckBox* timeLimit_ = nullptr;
    QSpinBox* minutes_ = nullptr;
    QCheckBox* shuffleQuestions_ = nullptr;
    QCheckBox* shuffleAnswers_ = nullptr;
    QCheckBox* draw_ = nullptr;
    QSpinBox* drawCount_ = nullptr;
    QCheckBox* showResult_ = nullptr;
    QCheckBox* marks_ = nullptr;
    std::array<QSpinBox*, 3> thresholds_{};  // for 5, 4 and 3
};

}  // namespace hall
