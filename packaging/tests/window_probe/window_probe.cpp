// A toolkit plugin that tells what an installed program's window shows,
// for a check started from the desktop's side (a double-click, "Открыть с
// помощью"): loaded with QT_QPA_GENERIC_PLUGINS, it waits until the window
// has been painted with a question in its question box and writes to the
// file EXAMFORGE_PROBE_OUTPUT, one a line: the process id, the window's
// object name and caption, the desktop file name, then the question and the
// four answers, each with its line breaks as "\n". The hall's window shows
// the test's questions in a table instead: its first row's cells follow.
#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>

namespace {

// Text box k of either window, Text1(k): the question (k = 0) or an answer.
QPlainTextEdit* TextBox(QWidget* window, int k) {
    return window->findChild<QPlainTextEdit*>(QStringLiteral("Text1(%1)").arg(k));
}

// The hall's table of the test's questions, where it has a row.
QAbstractItemView* QuestionsTable(QWidget* window) {
    auto* table = window->findChild<QAbstractItemView*>(QStringLiteral("questionsTable"));
    return table != nullptr && table->model()->rowCount() > 0 ? table : nullptr;
}

QWidget* WindowWithAQuestion() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        QPlainTextEdit* question = TextBox(window, 0);
        if (question != nullptr && question->isVisible() && !question->toPlainText().isEmpty()) {
            return window;
        }
        if (QuestionsTable(window) != nullptr) return window;
    }
    return nullptr;
}

QStringList FirstRow(QAbstractItemView* table) {
    QStringList cells;
    const QAbstractItemModel* model = table->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        cells << model->index(0, column).data().toString();
    }
    return cells;
}

class WindowProbe : public QObject {
  public:
    WindowProbe() { QTimer::singleShot(0, this, &WindowProbe::Look); }

  private:
    void Look() {
        QWidget* window = WindowWithAQuestion();
        if (window == nullptr) {
            QTimer::singleShot(50, this, &WindowProbe::Look);
            return;
        }
        // Painted once more, so that a picture of the screen taken after the
        // report shows what the report says.
        window->repaint();
        QStringList lines = {QString::number(QCoreApplication::applicationPid()),
                             window->objectName(), window->windowTitle(),
                             QGuiApplication::desktopFileName()};
        if (QAbstractItemView* table = QuestionsTable(window)) {
            lines << FirstRow(table);
        } else {
            for (int k = 0; k < 5; ++k) {
                QPlainTextEdit* box = TextBox(window, k);
                lines << (box != nullptr ? box->toPlainText().replace(u'\n', QStringLiteral("\\n"))
                                         : QString());
            }
        }
        QFile report(qEnvironmentVariable("EXAMFORGE_PROBE_OUTPUT"));
        if (report.open(QIODevice::WriteOnly)) report.write((lines.join(u'\n') + u'\n').toUtf8());
    }
};

class WindowProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "window_probe.json")

  public:
    QObject* create(const QString& key, const QString&) override {
        return key.compare(QLatin1String("examforgeprobe"), Qt::CaseInsensitive) == 0
                   ? new WindowProbe()
                   : nullptr;
    }
};

}  // namespace

#include "window_probe.moc"
