/*
 * Builds a form from a LabStart and reads it back into another. The constructor fills the controls
 * from the settings given and keeps the thresholds of the marks from rising; chosen() copies the
 * stored start and overwrites what the controls hold, so the test's path and question count pass
 * through unchanged. An option switched off is itself a value, 0 minutes, 0 questions drawn or no
 * marks, and both directions must agree on that.
 */
#include "hall/lab_start_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "hall/lab_layout.h"

namespace hall {

namespace {

QCheckBox* Check(const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

// The range must be set before the value: a new QSpinBox holds 0 to 99, and a port such as 8080
// set first would be cut to 99.
QSpinBox* Spin(const char* name, const QString& accessibleName, int low, int high, int value) {
    auto* spin = new QSpinBox;
    spin->setObjectName(QString::fromLatin1(name));
    spin->setAccessibleName(accessibleName);
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

// The value beside its check box, usable while the box is checked.
void Pair(QGridLayout& grid, int row, QCheckBox* box, QWidget* value, QWidget* after = nullptr) {
    grid.addWidget(box, row, 0);
    grid.addWidget(value, row, 1);
    if (after) grid.addWidget(after, row, 2);
    // toggled comes only on a change, so the first state has to be set by hand.
    value->setEnabled(box->isChecked());
    QObject::connect(box, &QCheckBox::toggled, value, &QWidget::setEnabled);
}

}  // namespace

LabStartDialog::LabStartDialog(const LabStart& start, QWidget* parent)
    : QDialog(parent), start_(start) {
    setObjectName(QStringLiteral("labStartDialog"));
    setWindowTitle(QString::fromUtf8(layout::StartCaption));
    const lab::SessionSettings& settings = start.settings;
    // The boxes need numbers even when the session gives no marks; the default thresholds then
    // stand there, disabled until the check box is ticked.
    const lab::MarkThresholds marks = settings.marks.value_or(lab::MarkThresholds{});
    const int count = start.questionCount > 0 ? start.questionCount : 999;

    auto* test = new QLabel(QFileInfo(start.testPath).fileName());
    test->setObjectName(QStringLiteral("labTest"));
    test->setToolTip(start.testPath);
    auto* testCaption = new QLabel(QString::fromUtf8(layout::TestCaption));
    testCaption->setBuddy(test);
    port_ = Spin("labPort", QStringLiteral("Порт"), 0, 65535, start.port);
    port_->setSpecialValueText(QStringLiteral("любой свободный"));
    auto* portCaption = new QLabel(QString::fromUtf8(layout::PortCaption));
    portCaption->setBuddy(port_);

    askName_ = Check("askName", layout::AskNameCaption, settings.askName);
    // A limit of 0 means none: the check box starts clear, and the minutes offer 45 in case it is
    // ticked.
    timeLimit_ = Check("timeLimit", layout::TimeLimitCaption, settings.timeLimitMinutes > 0);
    minutes_ = Spin("timeLimitMinutes", QStringLiteral("Минут на попытку"), 1, 1440,
                    settings.timeLimitMinutes > 0 ? settings.timeLimitMinutes : 45);
    shuffleQuestions_ =
        Check("shuffleQuestions", layout::ShuffleQuestionsCaption, settings.shuffleQuestions);
    shuffleAnswers_ =
        Check("shuffleAnswers", layout::ShuffleAnswersCaption, settings.shuffleAnswers);
    draw_ = Check("draw", layout::DrawCaption, settings.drawCount > 0);
    // With no draw set, the box starts at its upper bound. A stored count above the bound is cut
    // to it: 30 for a test of 20 questions shows 20, which chosen() then reads as no draw.
    drawCount_ = Spin("drawCount", QStringLiteral("Сколько вопросов выбрать"), 1, count,
                      settings.drawCount > 0 ? settings.drawCount : count);
    auto* outOf = new QLabel(
        start.questionCount > 0 ? QStringLiteral("из %1").arg(start.questionCount) : QString());
    showResult_ = Check("showResult", layout::ShowResultCaption, settings.showResult);
    marks_ = Check("marks", layout::MarksCaption, settings.marks.has_value());
    auto* thresholds = new QWidget;
    auto* row = new QHBoxLayout(thresholds);
    row->setContentsMargins(0, 0, 0, 0);
    // Highest mark first: the names, thresholds_ and chosen() rely on the same order, and 5 - k
    // gives the mark, 5 for k = 0 and 3 for k = 2.
    const std::array<int, 3> values{marks.five, marks.four, marks.three};
    const std::array<const char*, 3> names{"markFive", "markFour", "markThree"};
    for (std::size_t k = 0; k < thresholds_.size(); ++k) {
        thresholds_[k] = Spin(names[k], QStringLiteral("Процент для оценки %1").arg(5 - int(k)), 0,
                              100, values[k]);
        thresholds_[k]->setSuffix(QStringLiteral("%"));
        row->addWidget(thresholds_[k]);
    }
    // A lower mark never asks for more than a higher one.
    for (std::size_t k = 1; k < thresholds_.size(); ++k) {
        // Lowering one box pulls down those after it: with 90, 70 and 50, setting the first to 60
        // cuts the second to 60, whose own change then caps the third, which stays at 50. Starting
        // values out of order are brought into line here too. Raising a box again lifts the next
        // one's cap but not its value.
        thresholds_[k]->setMaximum(thresholds_[k - 1]->value());
        connect(thresholds_[k - 1], &QSpinBox::valueChanged, thresholds_[k], &QSpinBox::setMaximum);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(testCaption, 0, 0);
    grid->addWidget(test, 0, 1, 1, 2);
    grid->addWidget(portCaption, 1, 0);
    grid->addWidget(port_, 1, 1);
    grid->addWidget(askName_, 2, 0, 1, 3);
    Pair(*grid, 3, timeLimit_, minutes_);
    grid->addWidget(shuffleQuestions_, 4, 0, 1, 3);
    grid->addWidget(shuffleAnswers_, 5, 0, 1, 3);
    Pair(*grid, 6, draw_, drawCount_, outOf);
    grid->addWidget(showResult_, 7, 0, 1, 3);
    Pair(*grid, 8, marks_, thresholds);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("labStartButtons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QString::fromUtf8(layout::BeginCaption));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("labBegin"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addWidget(buttons);
}

LabStart LabStartDialog::chosen() const {
    LabStart start = start_;
    start.port = quint16(port_->value());
    lab::SessionSettings& settings = start.settings;
    settings.askName = askName_->isChecked();
    settings.timeLimitMinutes = timeLimit_->isChecked() ? minutes_->value() : 0;
    settings.shuffleQuestions = shuffleQuestions_->isChecked();
    settings.shuffleAnswers = shuffleAnswers_->isChecked();
    // All of them drawn is no draw.
    settings.drawCount =
        draw_->isChecked() && drawCount_->value() < start.questionCount ? drawCount_->value() : 0;
    settings.showResult = showResult_->isChecked();
    // The copy still carries the thresholds the dialog was opened with; without the reset a
    // cleared check box would leave them in force.
    settings.marks.reset();
    if (marks_->isChecked()) {
        settings.marks = lab::MarkThresholds{thresholds_[0]->value(), thresholds_[1]->value(),
                                             thresholds_[2]->value()};
    }
    return start;
}

}  // namespace hall
