/*
 * Loads the Russian texts of Qt's base library and installs them on the application, whose child
 * the translator is; a failed load deletes it again.
 */
#include "qtcommon/toolkit_texts.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace qtcommon {

bool InstallRussianToolkitTexts(QCoreApplication& application) {
    auto* texts = new QTranslator(&application);
    if (!texts->load(QStringLiteral("qtbase_ru"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete texts;
        return false;
    }
    return QCoreApplication::installTranslator(texts);
}

}  // namespace qtcommon
