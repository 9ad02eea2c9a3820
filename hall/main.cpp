// examhall: the teacher's window over a test, its attempts as they come and
// their item analysis.
#include <QSettings>

#include "hall/hall_window.h"
#include "qtcommon/window_program.h"

int main(int argc, char* argv[]) {
    qtcommon::WindowProgram program(
        argc, argv,
        {"org.examforge.Hall",
         QStringLiteral("Результаты тестирования: открывает окно с вопросами теста ФАЙЛ, если "
                        "он назван, попытками его прохождения по мере их появления и анализом "
                        "вопросов.")});
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("examforge"),
                       QStringLiteral("examhall"));
    hall::HallWindow window(settings);
    window.show();
    if (!program.fileToOpen().isEmpty()) window.openOnceShown(program.fileToOpen());
    return QApplication::exec();
}
