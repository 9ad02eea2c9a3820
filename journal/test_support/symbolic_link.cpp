#include "journal/test_support/symbolic_link.h"

#include <QFile>

#ifdef _WIN32
#include <windows.h>

#include <QDir>
#include <string>
#endif

namespace journal::testing {

#ifdef _WIN32

// QFile::link makes a shell shortcut on Windows, an ordinary file for any
// reader: a symbolic link is a reparse point, made by CreateSymbolicLinkW
// (without administrator rights only where Windows is in developer mode).
QString MakeSymbolicLink(const QString& target, const QString& link) {
    const std::wstring linkName = QDir::toNativeSeparators(link).toStdWString();
    const std::wstring targetName = QDir::toNativeSeparators(target).toStdWString();
    if (!CreateSymbolicLinkW(linkName.c_str(), targetName.c_str(),
                             SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE)) {
        return QStringLiteral("CreateSymbolicLinkW failed with error %1").arg(GetLastError());
    }
    // Wine's CreateSymbolicLinkW reports success and makes nothing.
    const DWORD attributes = GetFileAttributesW(linkName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return QStringLiteral("CreateSymbolicLinkW reported a link but made none (as Wine does)");
    }
    return {};
}

#else

QString MakeSymbolicLink(const QString& target, const QString& link) {
    if (QFile::link(target, link)) return {};
    return QStringLiteral("symlink failed");
}

#endif

}  // namespace journal::testing
