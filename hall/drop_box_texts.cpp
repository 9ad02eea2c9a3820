/*
 * Turns the outcome of preparing a drop box into one message for the teacher. DropBoxMessage looks
 * at the refusal first: without one, Done words the step taken and adds the rights from Rights;
 * otherwise Why names the obstacle and, for the known ones, the remedy. The step is therefore read
 * only on success.
 */
#include "hall/drop_box_texts.h"

#include <QDir>
#include <QFileInfo>

namespace hall {

namespace {

using examforge::DropBox;
using examforge::DropBoxRefusal;
using examforge::DropBoxStep;

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The wording is chosen when the program is built: access rights by account on Windows, a file
// mode elsewhere. It describes what the box should have and reads only the account names from the
// outcome, so it must be kept in step with the code that sets the rights.
QString Rights(const DropBox& box) {
#ifdef _WIN32
    return QStringLiteral(
               "Права (наследование отключено):\n"
               "— %1: полный доступ;\n"
               "— %2, только эта папка: траверс папок, чтение атрибутов, создание файлов; "
               "без просмотра содержимого и удаления;\n"
               "— СОЗДАТЕЛЬ-ВЛАДЕЛЕЦ, только файлы: изменение.")
        .arg(box.teacher, box.candidates);
#else
    // In 1733 the owner's 7 is every right, and each 3 is writing (2) plus entering (1) without
    // reading (4), so others can add files but not list them. The leading 1 is the sticky bit,
    // which keeps users from deleting or renaming files of others.
    return QStringLiteral(
               "Права (режим 1733):\n"
               "— %1, владелец: все права;\n"
               "— остальные пользователи: создавать в ней файлы, не видя её содержимого; "
               "удалить или переименовать чужой файл нельзя.")
        .arg(box.teacher);
#endif
}

QString Done(const DropBox& box, const QString& folder) {
    switch (box.step) {
        case DropBoxStep::Made:
            // One call fills both places, so a percent sign in the folder's name cannot disturb
            // the text of the rights.
            return QStringLiteral("Папка результатов создана:\n%1\n\n%2")
                .arg(Native(folder), Rights(box));
        case DropBoxStep::Fixed:
            return QStringLiteral("Права папки результатов исправлены:\n%1\n\n%2")
                .arg(Native(folder), Rights(box));
        // A box that was already right leaves the switch for the closing sentence, which lists the
        // rights too.
        case DropBoxStep::Kept:
            break;
    }
    return QStringLiteral("Папка результатов уже готова, её права верны:\n%1\n\n%2")
        .arg(Native(folder), Rights(box));
}

QString Why(const DropBox& box, const QString& testPath, const QString& folder) {
    const QString test = Native(testPath);
    switch (box.refusal) {
        case DropBoxRefusal::TestFolderWritable:
            // The path shown is that of the folder holding the test, since that folder's rights
            // need changing, not the file's.
            return QStringLiteral(
                       "В папку теста «%1» могут писать другие пользователи: они могли бы "
                       "подменить "
                       "сам тест или папку результатов. Запретите им запись в эту папку.")
                .arg(Native(QFileInfo(testPath).absolutePath()));
        case DropBoxRefusal::TestWritable:
            return QStringLiteral(
                       "Файл теста «%1» могут изменить другие пользователи. Запретите им запись в "
                       "него.")
                .arg(test);
        case DropBoxRefusal::TestNotTeachers:
            return QStringLiteral(
                       "Тест «%1» лежит в папке, куда могут писать другие, и принадлежит не вам: "
                       "его "
                       "владелец мог бы его подменить. Сохраните тест под своим именем.")
                .arg(test);
        case DropBoxRefusal::BoxIsLink:
            return QStringLiteral(
                       "«%1» — ссылка, а не папка. Удалите её: папку программа сделает сама.")
                .arg(Native(folder));
        case DropBoxRefusal::BoxNotFolder:
            return QStringLiteral("«%1» — не папка. Удалите или переименуйте этот файл.")
                .arg(Native(folder));
        case DropBoxRefusal::BoxNotTeachers:
            return QStringLiteral(
                       "Папка «%1» принадлежит другому пользователю. Удалите её: папку программа "
                       "сделает сама.")
                .arg(Native(folder));
        // A failure of the system has no remedy of its own here and falls to the last line, which
        // gives the system's reason. None is listed to complete the switch; DropBoxMessage sends
        // it to Done instead.
        case DropBoxRefusal::Failed:
        case DropBoxRefusal::None:
            break;
    }
    return QStringLiteral("«%1»: %2").arg(Native(folder), box.systemReason);
}

}  // namespace

QString DropBoxTitle() { return QStringLiteral("Папка результатов"); }

QString DropBoxMessage(const DropBox& box, const QString& testPath, const QString& folder) {
    if (box.refusal == DropBoxRefusal::None) return Done(box, folder);
    return QStringLiteral("Папка результатов не подготовлена.\n\n") + Why(box, testPath, folder);
}

}  // namespace hall
