// A shortcut that starts a program with one argument, to put on a desktop:
// on Linux a desktop entry, which the desktop runs as an application once
// it is executable; on Windows a Shell link (.lnk).
#pragma once

#include <QByteArray>
#include <QString>

namespace examforge {

struct ProgramShortcut {
    QString title;     // what the desktop shows under it
    QString program;   // as InstalledProgram gives it
    QString argument;  // e.g. an address
    // Linux: the icon's name in the desktop's theme. Windows shows the
    // program's own icon.
    QString icon;
};

// ".desktop" on Linux, ".lnk" on Windows.
QString ShortcutSuffix();

// The desktop entry: Type=Application, Name the title, Exec the program and
// its argument quoted as desktops split the line, Icon, Terminal=false.
QByteArray DesktopEntry(const ProgramShortcut& shortcut);

// Writes the shortcut at `path`, whole or not at all: an old file there is
// replaced only by a complete new one. Linux: the desktop entry, mode 0755.
// Windows: a Shell link (IShellLinkW saved through IPersistFile) to the
// program, started in its folder, with the title as its description and
// the program's icon. Empty when written; the system's reason otherwise.
QString WriteProgramShortcut(const ProgramShortcut& shortcut, const QString& path);

}  // namespace examforge
