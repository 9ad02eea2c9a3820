// A toolkit plugin that tells the menus of a program's window, for the test
// that holds the man pages to them: loaded with QT_QPA_GENERIC_PLUGINS, it
// waits until a window with a menu bar shows and writes to the file
// EXAMFORGE_MENU_OUTPUT one line for each entry of the bar and each item of
// its menus and submenus, in their order: "PATH\tSHORTCUT", the path the
// captions from the bar down joined by " / " ("Файл / Создать"), as the
// menus show them (the "&" before a mnemonic letter left out), the shortcut
// as "Ctrl+N", empty for none.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace {

// A caption as a menu shows it: "&&" is one "&", another "&" marks the
// letter after it.
QString Shown(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && ++i == caption.size()) break;
        shown += caption[i];
    }
    return shown;
}

// The lines of ACTIONS and of the items of their menus, below PATH.
void Describe(const QList<QAction*>& actions, const QString& path, QStringList& lines) {
    for (QAction* action : actions) {
        if (action->isSeparator()) continue;
        const QString caption = Shown(action->text());
        const QString itemPath = path.isEmpty() ? caption : path + QStringLiteral(" / ") + caption;
        lines << itemPath + u'\t' + action->shortcut().toString(QKeySequence::PortableText);
        if (action->menu() != nullptr) Describe(action->menu()->actions(), itemPath, lines);
    }
}

QMenuBar* ShownMenuBar() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window == nullptr || !window->isVisible()) continue;
        QMenuBar* bar = window->menuBar();
        if (!bar->actions().isEmpty()) return bar;
    }
    return nullptr;
}

class MenuProbe : public QObject {
  public:
    MenuProbe() { QTimer::singleShot(0, this, &MenuProbe::Look); }

  private:
    void Look() {
        QMenuBar* bar = ShownMenuBar();
        if (bar == nullptr) {
            QTimer::singleShot(50, this, &MenuProbe::Look);
            return;
        }
        QStringList lines;
        Describe(bar->actions(), QString(), lines);
        // Written whole under another name first, so that a reader never
        // sees half of it.
        const QString path = qEnvironmentVariable("EXAMFORGE_MENU_OUTPUT");
        QFile report(path + QStringLiteral(".part"));
        if (report.open(QIODevice::WriteOnly)) {
            report.write((lines.join(u'\n') + u'\n').toUtf8());
            report.close();
            report.rename(path);
        }
    }
};

class MenuProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "menu_probe.json")

  public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("examforgemenus"), Qt::CaseInsensitive) == 0
                   ? new MenuProbe()
                   : nullptr;
    }
};

}  // namespace

#include "menu_probe.moc"
