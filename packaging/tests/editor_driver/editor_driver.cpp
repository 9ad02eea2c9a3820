// A toolkit plugin that plays the author inside an installed editor, which
// takes no commands of its own: loaded with QT_QPA_GENERIC_PLUGINS, it waits
// for the editor window, types the question and answers given in
// EXAMFORGE_DRIVER_TEXTS (five texts, one a line), marks answer 1 as correct
// and presses "Ещё один вопрос", then says "committed" on its error output.
#include <QAbstractButton>
#include <QApplication>
#include <QGenericPlugin>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

QWidget* EditorWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("Form2") && widget->isVisible()) return widget;
    }
    return nullptr;
}

class EditorDriver : public QObject {
  public:
    EditorDriver() { QTimer::singleShot(0, this, &EditorDriver::Drive); }

  private:
    void Drive() {
        QWidget* window = EditorWindow();
        if (window == nullptr) {
            QTimer::singleShot(50, this, &EditorDriver::Drive);
            return;
        }
        const QStringList texts =
            QString::fromUtf8(qgetenv("EXAMFORGE_DRIVER_TEXTS")).split(QLatin1Char('\n'));
        for (int k = 0; k < texts.size(); ++k) {
            auto* box = window->findChild<QPlainTextEdit*>(QStringLiteral("Text1(%1)").arg(k));
            if (box == nullptr) return Fail(QStringLiteral("no text box Text1(%1)").arg(k));
            box->setPlainText(texts[k]);
        }
        for (const char* name : {"Option1(0)", "Command2"}) {
            auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
            if (button == nullptr) return Fail(QStringLiteral("no button ") + QLatin1String(name));
            button->click();
        }
        std::fprintf(stderr, "committed\n");
    }

    static void Fail(const QString& why) {
        std::fprintf(stderr, "editor driver: %s\n", qPrintable(why));
    }
};

class EditorDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "editor_driver.json")

  public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("examforgedriver"), Qt::CaseInsensitive) == 0
                   ? new EditorDriver()
                   : nullptr;
    }
};

}  // namespace

#include "editor_driver.moc"
