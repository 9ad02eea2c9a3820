// examhall: the teacher's window over a test, its attempts as they come and
// their item analysis; with --serve, the test served to a lab without the
// window.
#include <QSettings>
#include <QStringList>

#include "hall/hall_window.h"
#include "qtcommon/window_program.h"
#ifdef EXAMHALL_SERVES
#include "hall/serve_mode.h"
#include "hall/serve_options.h"
#endif

namespace {

QString Description() {
    QString text = QStringLiteral(
        "Результаты тестирования: открывает окно с вопросами теста ФАЙЛ, если "
        "он назван, попытками его прохождения по мере их появления и анализом "
        "вопросов.");
#ifdef EXAMHALL_SERVES
    text += QStringLiteral("\n\n") + hall::ServeOptionsHelp();
#endif
    return text;
}

}  // namespace

int main(int argc, char* argv[]) {
#ifdef EXAMHALL_SERVES
    // Decided before any application starts: serving needs no display.
    QStringList arguments;
    for (int k = 0; k < argc; ++k) arguments.append(QString::fromLocal8Bit(argv[k]));
    if (hall::AsksToServe(arguments)) return hall::Serve(argc, argv, lab::SystemClock());
#endif
    qtcommon::WindowProgram program(argc, argv, {"org.examforge.Hall", Description()});
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("examforge"),
                       QStringLiteral("examhall"));
    hall::HallWindow window(settings);
    window.show();
    if (!program.fileToOpen().isEmpty()) window.openOnceShown(program.fileToOpen());
    return QApplication::exec();
}
