// desktop-file-validate (Debian: desktop-file-utils) over a desktop entry,
// for the tests of the shortcuts the programs write.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <optional>

namespace qtcommon::testing {

// Everything the validator says of the file, empty for a valid one (it
// prints nothing then; any hint counts too); nothing where it is not
// installed.
inline std::optional<QString> DesktopFileComplaints(const QString& path) {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {path});
    if (!process.waitForFinished(120'000)) return QStringLiteral("desktop-file-validate hangs");
    QString said = QString::fromUtf8(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        said += QStringLiteral("(exit code %1)").arg(process.exitCode());
    }
    return said;
}

}  // namespace qtcommon::testing
