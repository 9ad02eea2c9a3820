#include "qtcommon/platform/program_shortcut.h"

#include <QFileInfo>

#ifdef _WIN32
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "qtcommon/platform/system_reason.h"
#else
#include <QSaveFile>

#include "qtcommon/platform/disk_sync.h"
#endif

namespace examforge {

namespace {

// A value of type string or localestring: backslashes and control
// characters escaped, a leading space kept.
QString EntryValue(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                escaped += QStringLiteral("\\\\");
                break;
            case u'\n':
                escaped += QStringLiteral("\\n");
                break;
            case u'\t':
                escaped += QStringLiteral("\\t");
                break;
            case u'\r':
                escaped += QStringLiteral("\\r");
                break;
            default:
                escaped += c;
        }
    }
    if (escaped.startsWith(u' ')) escaped.replace(0, 1, QStringLiteral("\\s"));
    return escaped;
}

// One argument of the Exec key: in double quotes when it holds a reserved
// character, and inside them `"`, `` ` ``, `$` and `\` after a backslash; a
// percent sign doubled, since a single one starts a field code.
QString ExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    static const QString escapedInQuotes = QStringLiteral("\"`$\\");
    bool quote = argument.isEmpty();
    QString text;
    for (const QChar c : argument) {
        quote = quote || reserved.contains(c);
        if (escapedInQuotes.contains(c)) text += u'\\';
        text += c;
        if (c == u'%') text += u'%';
    }
    return quote ? u'"' + text + u'"' : text;
}

}  // namespace

QByteArray DesktopEntry(const ProgramShortcut& shortcut) {
    // The Exec line is unquoted after its escapes are undone, so the quoting
    // comes first and the escaping of the value over it.
    const QString exec = ExecArgument(shortcut.program) + u' ' + ExecArgument(shortcut.argument);
    return QStringLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=%1\n"
               "Exec=%2\n"
               "Icon=%3\n"
               "Terminal=false\n")
        .arg(EntryValue(shortcut.title), EntryValue(exec), EntryValue(shortcut.icon))
        .toUtf8();
}

#ifdef _WIN32

namespace {

// An interface pointer released when it goes.
template <typename Interface>
struct Com {
    Interface* pointer = nullptr;
    ~Com() {
        if (pointer) pointer->Release();
    }
    void** out() { return reinterpret_cast<void**>(&pointer); }
};

// An argument as CommandLineToArgvW splits it back: in quotes when it holds
// a space or a quote, the backslashes before a quote doubled.
QString CommandLineArgument(const QString& argument) {
    if (!argument.isEmpty() && !argument.contains(u' ') && !argument.contains(u'\t') &&
        !argument.contains(u'"')) {
        return argument;
    }
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted += QString(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\') + c;
        backslashes = 0;
    }
    return quoted + QString(backslashes * 2, u'\\') + u'"';
}

std::wstring Native(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// The link saved at `file`; the reason when it could not be.
QString SaveLink(const ProgramShortcut& shortcut, const QString& file) {
    const std::wstring program = Native(shortcut.program);
    const std::wstring folder = Native(QFileInfo(shortcut.program).absolutePath());
    const std::wstring arguments = CommandLineArgument(shortcut.argument).toStdWString();
    const std::wstring description = shortcut.title.toStdWString();
    Com<IShellLinkW> link;
    Com<IPersistFile> persist;
    HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IShellLinkW, link.out());
    if (SUCCEEDED(result)) result = link.pointer->SetPath(program.c_str());
    if (SUCCEEDED(result)) result = link.pointer->SetArguments(arguments.c_str());
    if (SUCCEEDED(result)) result = link.pointer->SetWorkingDirectory(folder.c_str());
    if (SUCCEEDED(result)) result = link.pointer->SetIconLocation(program.c_str(), 0);
    if (SUCCEEDED(result)) result = link.pointer->SetDescription(description.c_str());
    if (SUCCEEDED(result)) result = link.pointer->QueryInterface(IID_IPersistFile, persist.out());
    if (SUCCEEDED(result)) result = persist.pointer->Save(Native(file).c_str(), TRUE);
    return FAILED(result) ? SystemReason(DWORD(result)) : QString();
}

}  // namespace

QString ShortcutSuffix() { return QStringLiteral(".lnk"); }

QString WriteProgramShortcut(const ProgramShortcut& shortcut, const QString& path) {
    // The Shell's objects need COM on this thread; a thread that has it in
    // another model already (Qt's window thread has OLE's) keeps its own.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(com) && com != RPC_E_CHANGED_MODE) return SystemReason(DWORD(com));
    // Saved beside the target under a name of its own, then moved over it.
    const QFileInfo target(path);
    const QString temporary =
        target.absolutePath() + QStringLiteral("/.") + target.fileName() +
        QStringLiteral(".%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    QString reason = SaveLink(shortcut, temporary);
    if (reason.isEmpty() &&
        !MoveFileExW(Native(temporary).c_str(), Native(target.absoluteFilePath()).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = SystemReason(GetLastError());
    }
    if (!reason.isEmpty()) QFile::remove(temporary);
    if (SUCCEEDED(com)) CoUninitialize();
    return reason;
}

#else

QString ShortcutSuffix() { return QStringLiteral(".desktop"); }

QString WriteProgramShortcut(const ProgramShortcut& shortcut, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    // Executable: desktops run an entry outside the applications' folders
    // only then.
    const QFileDevice::Permissions executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::ExeOther;
    const QByteArray entry = DesktopEntry(shortcut);
    if (!file.setPermissions(executable) || file.write(entry) != entry.size() || !file.flush() ||
        !SyncFile(file.handle())) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString();
    SyncFolder(QFileInfo(path).absolutePath());
    return {};
}

#endif

}  // namespace examforge
