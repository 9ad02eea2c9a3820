/*
 * Builds the teacher's window and passes events on to one HallSession, which answers through the
 * HallView methods implemented here. A table travels from the session through showTable into a
 * CellTableModel; for the questions, attempts and analysis a sorting proxy stands between that
 * model and its view, so a row on screen need not be the session's row. The page makers fill the
 * widget pointers that the show methods use unchecked, so the pages have to exist before the
 * session starts to show anything. Files dropped or passed in from outside are opened through the
 * same session operation as a file chosen in the dialog.
 */
#include "hall/hall_window.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "hall/cell_table_model.h"
#include "hall/figure_bar_delegate.h"
#include "hall/histogram_widget.h"
#ifdef EXAMHALL_LAB
#include "hall/lab_layout.h"
#include "hall/lab_window.h"
#endif
#include "hall/window_layout.h"
#include "qtcommon/window_menus.h"

namespace hall {

namespace {

// The slot in models_ after the three of TableName. It is no index for sorted_, which has three
// slots, as the figures are shown unsorted.
constexpr int FiguresModel = 3;

// Counts on the enumerators running from 0: Questions 0, Attempts 1, Analysis 2. A fourth one
// would fall on FiguresModel and overrun sorted_.
int IndexOf(TableName table) { return static_cast<int>(table); }

// The one .kvt file a drop brings, or nothing.
QString DroppedTest(const QMimeData* data) {
    // No file, or several at once, gives an empty string, which both drag handlers take as a
    // refusal.
    if (data == nullptr || data->urls().size() != 1) return {};
    const QString path = data->urls().front().toLocalFile();
    // Only what follows the last dot counts, in any case: "a.b.KVT" passes. A URL that is no local
    // file has an empty path, hence no suffix, and is refused too.
    return QFileInfo(path).suffix().compare(u"kvt", Qt::CaseInsensitive) == 0 ? path : QString();
}

// The widget has no parent yet: the splitter that the caller adds it to becomes its owner.
QPlainTextEdit* ReadOnlyText(const char* name, const QString& accessibleName) {
    auto* text = new QPlainTextEdit;
    text->setObjectName(QString::fromLatin1(name));
    text->setReadOnly(true);
    // Tab moves the focus on; otherwise it would be kept by a text that cannot be edited.
    text->setTabChangesFocus(true);
    text->setAccessibleName(accessibleName);
    return text;
}

}  // namespace

// The session receives the window while its widget pointers are still null, so nothing can be
// shown through them until the pages below are made.
HallWindow::HallWindow(QSettings& settings, QWidget* parent)
    : QMainWindow(parent), commonDialog1_(this, {}), session_(*this, settings) {
    setObjectName(QStringLiteral("hallWindow"));
    setAcceptDrops(true);
    qtcommon::MakeMenuBar(*this, layout::MenuBar, [this] { return &session_; });
#ifdef EXAMHALL_LAB
    // Made before its menu, whose callback dereferences lab_.
    lab_ = new LabWindow(*this, session_, this);
    qtcommon::MakeMenuBar(*this, layout::LabMenuBar, [this] { return &lab_->session(); });
#endif

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->setAccessibleName(QStringLiteral("Страницы"));
    // The order of these calls sets the page indexes; the choice of page 1 below relies on the
    // attempts coming second.
    pages_->addTab(makeQuestionsPage(), QString::fromUtf8(layout::QuestionsPage));
    pages_->addTab(makeAttemptsPage(), QString::fromUtf8(layout::AttemptsPage));
    pages_->addTab(makeAnalysisPage(), QString::fromUtf8(layout::AnalysisPage));
    pages_->addTab(makeTestPage(), QString::fromUtf8(layout::TestPage));
    // The attempts as they come are what the window is open for.
    pages_->setCurrentIndex(1);
    setCentralWidget(pages_);
    resize(1000, 640);

    // Comes last, so that whatever the session shows from here on finds its widgets in place.
    session_.InitHall();
}

// The lab's server stops before the session it reads the open test from.
HallWindow::~HallWindow() {
#ifdef EXAMHALL_LAB
    // As a child of the window it would otherwise be deleted by the base class, after the member
    // session_ is already gone. Deleting it here also takes it off the list of children, so it is
    // not deleted twice.
    delete lab_;
#endif
}

// Chains model, proxy and view, and files the first two under the table's index for showTable and
// for mapping rows back. The window owns the models; the view belongs to whatever the caller puts
// it in.
QTableView* HallWindow::makeTable(TableName table, const char* name, const QString& accessibleName,
                                  int stretched) {
    auto* model = new CellTableModel(this);
    auto* sorted = new QSortFilterProxyModel(this);
    sorted->setSourceModel(model);
    // Sorting compares the cell's order value and not its text: as texts, "10" would come before
    // "9".
    sorted->setSortRole(CellTableModel::OrderRole);
    models_[std::size_t(IndexOf(table))] = model;
    sorted_[std::size_t(IndexOf(table))] = sorted;

    auto* view = new QTableView;
    view->setObjectName(QString::fromLatin1(name));
    view->setAccessibleName(accessibleName);
    view->setModel(sorted);
    view->setSortingEnabled(true);
    view->sortByColumn(-1, Qt::AscendingOrder);  // the session's order until a header is clicked
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of walking through its cells; the arrow keys still move between
    // rows.
    view->setTabKeyNavigation(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    QHeaderView* header = view->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Each column fits the widest of a hundred rows, those in sight first:
    // measuring a thousand (Qt's default) of ten columns held the window a
    // tenth of a second at each change of 10,000 attempts.
    header->setResizeContentsPrecision(100);
    // A table wider than the window scrolls; one narrower fills it.
    header->setStretchLastSection(stretched < 0);
    // A section's mode can be set only once the section exists, and the header has none before the
    // first table arrives, so it is set after each reset. The proxy was connected to the model
    // earlier and slots run in the order of connection, so the header already counts the new
    // columns here.
    if (stretched >= 0) {
        connect(model, &QAbstractItemModel::modelReset, header, [header, stretched] {
            if (stretched < header->count()) {
                header->setSectionResizeMode(stretched, QHeaderView::Stretch);
            }
        });
    }
    return view;
}

QWidget* HallWindow::makeQuestionsPage() {
    // Column 1 holds the start of the question's text, the one that gains from extra width.
    return makeTable(TableName::Questions, "questionsTable", QStringLiteral("Вопросы теста"), 1);
}

QWidget* HallWindow::makeAttemptsPage() {
    auto* page = new QWidget;
    auto* dates = new QHBoxLayout;
    const std::array<const char*, 2> captions{layout::FromCaption, layout::ToCaption};
    const std::array<QString, 2> checkNames{QStringLiteral("Попытки с даты"),
                                            QStringLiteral("Попытки по дату")};
    const std::array<QString, 2> dateNames{QStringLiteral("Начальная дата"),
                                           QStringLiteral("Конечная дата")};
    // Index 0 is the first day and 1 the last, in the captions, names and widgets alike; fromDate
    // and toDate read them by the same indexes.
    for (std::size_t k = 0; k < dates_.size(); ++k) {
        dateChecks_[k] = new QCheckBox(QString::fromUtf8(captions[k]));
        dateChecks_[k]->setObjectName(k == 0 ? QStringLiteral("fromCheck")
                                             : QStringLiteral("toCheck"));
        dateChecks_[k]->setAccessibleName(checkNames[k]);
        dates_[k] = new QDateEdit(QDate::currentDate());
        dates_[k]->setObjectName(k == 0 ? QStringLiteral("fromDate") : QStringLiteral("toDate"));
        dates_[k]->setAccessibleName(dateNames[k]);
        dates_[k]->setCalendarPopup(true);
        dates_[k]->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        // The whole date beside the arrow, in any font.
        dates_[k]->setMinimumWidth(
            dates_[k]->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 48);
        // Matches the box, which starts unchecked; from then on its toggled signal keeps the two
        // in step.
        dates_[k]->setEnabled(false);
        connect(dateChecks_[k], &QCheckBox::toggled, dates_[k], &QWidget::setEnabled);
        // The call carries no date: the bounds in force are to be had from fromDate and toDate.
        // The connections are made after the initial date is set, so building the page does not
        // trigger them.
        connect(dateChecks_[k], &QCheckBox::toggled, this, [this] { session_.DatesChanged(); });
        connect(dates_[k], &QDateEdit::dateChanged, this, [this] { session_.DatesChanged(); });
        dates->addWidget(dateChecks_[k]);
        dates->addWidget(dates_[k]);
    }
    dates->addStretch();

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(
        makeTable(TableName::Attempts, "attemptsTable", QStringLiteral("Таблица попыток"), -1));
    sources_ = ReadOnlyText("sources", QStringLiteral("Где искались попытки"));
    splitter->addWidget(sources_);
    // Shares rather than fixed heights: the splitter scales them to its real size, about four
    // parts of table to one of text.
    splitter->setSizes({460, 120});

    auto* column = new QVBoxLayout(page);
    column->addLayout(dates);
    column->addWidget(splitter);
    return page;
}

QWidget* HallWindow::makeAnalysisPage() {
    QTableView* table = makeTable(TableName::Analysis, "analysisTable",
                                  QStringLiteral("Таблица анализа вопросов"), -1);
    // A view does not own its delegates, so the table is made the parent; one delegate serves all
    // three columns.
    auto* bars = new FigureBarDelegate(table);
    // Facility, discrimination and the index of the upper and lower groups.
    for (int column : {3, 4, 5}) table->setItemDelegateForColumn(column, bars);
    // The selection model comes with the model set in makeTable; setting another model on the view
    // later would replace it and lose this connection.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The view's row is a row of the proxy. If sorting puts question 7 on top, row 0
                // on screen maps back to row 6, which is what the session is given. With no
                // current row the index is invalid and nothing is chosen.
                const QModelIndex source =
                    sorted_[std::size_t(IndexOf(TableName::Analysis))]->mapToSource(current);
                if (source.isValid()) session_.ChooseQuestion(source.row());
            });
    question_ = ReadOnlyText("questionText", QStringLiteral("Выбранный вопрос целиком"));

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(table);
    splitter->addWidget(question_);
    splitter->setSizes({420, 180});
    return splitter;
}

QWidget* HallWindow::makeTestPage() {
    auto* page = new QWidget;
    auto* figures = new QTableView;
    figures->setObjectName(QStringLiteral("figuresTable"));
    figures->setAccessibleName(QStringLiteral("Показатели теста"));
    // Set on the view without a proxy, so the figures stay in the order given.
    models_[FiguresModel] = new CellTableModel(this);
    figures->setModel(models_[FiguresModel]);
    figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figures->setTabKeyNavigation(false);
    figures->verticalHeader()->hide();
    figures->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    figures->horizontalHeader()->setStretchLastSection(true);
    // As tall as its rows: the histogram takes the height left.
    figures->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // The height already follows the rows, so there is nothing to scroll to.
    figures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    figureNotes_ = new QLabel;
    figureNotes_->setObjectName(QStringLiteral("figureNotes"));
    figureNotes_->setWordWrap(true);
    figureNotes_->setAccessibleName(QStringLiteral("О показателях"));

    auto* histogramCaption = new QLabel(QStringLiteral("Распределение долей правильных ответов"));
    histogram_ = new HistogramWidget;
    histogram_->setObjectName(QStringLiteral("histogram"));
    histogram_->setAccessibleName(QStringLiteral("Гистограмма долей"));
    histogramCaption->setBuddy(histogram_);

    auto* column = new QVBoxLayout(page);
    column->addWidget(figures);
    column->addWidget(figureNotes_);
    column->addWidget(histogramCaption);
    column->addWidget(histogram_, 1);
    return page;
}

void HallWindow::openOnceShown(const QString& fileName) {
    // A zero timer fires once control is back in the event loop. The name is captured by copy, as
    // the caller's string may be gone by then, and the window as context cancels the call if it is
    // destroyed first.
    QTimer::singleShot(0, this, [this, fileName] { openFile(fileName); });
}

void HallWindow::openFile(const QString& fileName) {
    // The path is laid in as the dialog's answer, so that OpenTest takes its usual way without
    // asking the teacher.
    commonDialog1_.setAnswerOnce(fileName);
    session_.OpenTest();
    // If OpenTest returned without asking, the answer left over would otherwise be given to the
    // next dialog.
    commonDialog1_.setAnswerOnce(std::nullopt);
}

void HallWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers no drop to a widget that has not accepted the drag's entry.
    if (!DroppedTest(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void HallWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedTest(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    openFile(path);
}

void HallWindow::setTitle(const QString& title) { setWindowTitle(title); }

// Replaces the table whole; the proxy passes the change on to the view.
void HallWindow::showTable(TableName table, Table content) {
    models_[std::size_t(IndexOf(table))]->setTable(std::move(content));
}

void HallWindow::showQuestion(const QString& text) {
    // Setting the same text again would throw the reader's scroll position and selection away.
    if (question_->toPlainText() != text) question_->setPlainText(text);
}

void HallWindow::showFigures(const std::vector<std::pair<QString, QString>>& figures,
                             const QStringList& notes) {
    Table table{{QStringLiteral("Показатель"), QStringLiteral("Значение")}, {}};
    // Each pair becomes a row of two cells with neither an order value nor a bar.
    for (const auto& [name, value] : figures)
        table.rows.push_back({{name, {}, {}}, {value, {}, {}}});
    models_[FiguresModel]->setTable(std::move(table));
    figureNotes_->setText(notes.join(u'\n'));
}

void HallWindow::showHistogram(const std::vector<HistogramBar>& bars) { histogram_->setBars(bars); }

void HallWindow::showSources(const QString& text) {
    if (sources_->toPlainText() != text) sources_->setPlainText(text);
}

QDate HallWindow::fromDate() const {
    // An unchecked box gives a null date, meaning no bound, though the disabled field still holds
    // a day.
    return dateChecks_[0]->isChecked() ? dates_[0]->date() : QDate();
}

QDate HallWindow::toDate() const {
    return dateChecks_[1]->isChecked() ? dates_[1]->date() : QDate();
}

void HallWindow::showError(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, this);
    // Blocks the caller until the box is closed, while events go on being handled.
    box.exec();
}

void HallWindow::showMessage(const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box.exec();
}

void HallWindow::setFileFilter(const QString& filter) { commonDialog1_.setFilter(filter); }

// Uses the filter last passed to setFileFilter, as both questions share one dialog object.
std::optional<QString> HallWindow::askOpenFileName() {
    return commonDialog1_.ask(QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
}

std::optional<QString> HallWindow::askFolder() {
    return commonDialog1_.ask(QFileDialog::AcceptOpen, QFileDialog::Directory);
}

void HallWindow::closeWindow() { close(); }

}  // namespace hall
