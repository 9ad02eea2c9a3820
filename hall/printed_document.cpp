#include "hall/printed_document.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <cmath>
#include <functional>

#include "qtcommon/platform/atomic_replace.h"

namespace hall {

namespace {

// The empty rows that push a row onto the next page are told by this.
constexpr int SpacerProperty = QTextFormat::UserProperty + 1;

void ForEachTable(QTextFrame* frame, const std::function<void(QTextTable&)>& visit) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) visit(*table);
        ForEachTable(child, visit);
    }
}

bool IsSpacer(QTextTable& table, int row) {
    return table.cellAt(row, 0).firstCursorPosition().blockFormat().boolProperty(SpacerProperty);
}

// Where the layout puts the text of a row's cells.
QRectF RowRect(QAbstractTextDocumentLayout& layout, QTextTable& table, int row) {
    QRectF rect;
    for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        rect |= layout.blockBoundingRect(cell.firstCursorPosition().block());
        rect |= layout.blockBoundingRect(cell.lastCursorPosition().block());
    }
    return rect;
}

// A question of a sheet: a second-level heading up to the next heading or
// table; its first and last blocks.
struct Question {
    QTextBlock heading;
    QTextBlock last;
};

// The page as QTextDocument can draw it: it draws no inline SVG (whose
// labels it would print as a line of words) and no box of CSS borders, so
// the pictures are left out, the sheet's line for the name is drawn with
// underscores and its boxes to tick are the signs of a round box (one
// answer) and a square one (several).
QString Drawable(QString html) {
    static const QRegularExpression Svg(QStringLiteral("<svg[\\s\\S]*?</svg>"));
    html.remove(Svg);
    static const QRegularExpression NameLine(
        QStringLiteral("(<p class=\"person\">[^<]*)<span>&nbsp;</span>"));
    html.replace(NameLine, QStringLiteral("\\1") + QString(40, u'_'));
    static const QRegularExpression QuestionBlock(
        QStringLiteral("<section class=\"question (single|multiple)\">[\\s\\S]*?</section>"));
    QString drawn;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : QuestionBlock.globalMatch(html)) {
        drawn += QStringView(html).mid(from, match.capturedStart() - from);
        QString question = match.captured();
        const QString box =
            match.captured(1) == u"single" ? QStringLiteral("○ ") : QStringLiteral("□ ");
        question.replace(QStringLiteral("<span class=\"box\"></span>"), box);
        drawn += question;
        from = match.capturedEnd();
    }
    drawn += QStringView(html).mid(from);
    return drawn;
}

// Cells as close as the page's own padding puts them, which QTextDocument
// does not read in millimetres.
void SpaceCells(QTextDocument& document) {
    QTextCursor edit(&document);
    edit.beginEditBlock();
    ForEachTable(document.rootFrame(), [](QTextTable& table) {
        for (int row = 0; row < table.rows(); ++row) {
            for (int column = 0; column < table.columns(); ++column) {
                QTextTableCell cell = table.cellAt(row, column);
                QTextTableCellFormat format = cell.format().toTableCellFormat();
                format.setLeftPadding(std::max<qreal>(format.leftPadding(), 3));
                format.setRightPadding(std::max<qreal>(format.rightPadding(), 3));
                cell.setFormat(format);
            }
        }
    });
    edit.endEditBlock();
}

std::vector<Question> Questions(QTextDocument& document) {
    std::vector<Question> questions;
    bool open = false;
    for (QTextFrame::iterator it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (it.currentFrame() != nullptr) {
            open = false;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        const int level = block.blockFormat().headingLevel();
        if (level == 2) {
            questions.push_back({block, block});
            open = true;
        } else if (level == 1) {
            open = false;
        } else if (open) {
            questions.back().last = block;
        }
    }
    return questions;
}

}  // namespace

PrintedDocument::PrintedDocument(const QString& html, QPagedPaintDevice& device) {
    document_.documentLayout()->setPaintDevice(&device);
    document_.setDocumentMargin(0);
    document_.setHtml(Drawable(html));
    SpaceCells(document_);
    const QRect page = device.pageLayout().paintRectPixels(device.logicalDpiX());
    document_.setPageSize(page.size());
    // Each move puts one more part at the top of a page: no more moves than
    // parts, however the layout answers.
    int parts = int(keptWholeRects().size());
    while (parts-- > 0 && moveCrossingPart()) {
    }
}

int PrintedDocument::pageCount() const { return document_.pageCount(); }

qreal PrintedDocument::pageHeight() const { return document_.pageSize().height(); }

std::vector<QRectF> PrintedDocument::keptWholeRects() const {
    auto& document = const_cast<QTextDocument&>(document_);
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    std::vector<QRectF> rects;
    ForEachTable(document.rootFrame(), [&](QTextTable& table) {
        for (int row = table.format().headerRowCount(); row < table.rows(); ++row) {
            if (IsSpacer(table, row)) continue;
            rects.push_back(RowRect(layout, table, row));
        }
    });
    for (const Question& question : Questions(document)) {
        rects.push_back(layout.blockBoundingRect(question.heading) |
                        layout.blockBoundingRect(question.last));
    }
    return rects;
}

bool PrintedDocument::moveCrossingPart() {
    const qreal height = pageHeight();
    QAbstractTextDocumentLayout& layout = *document_.documentLayout();
    // The end of the page the rect starts on, when it crosses it and would
    // fit on a page of its own.
    const auto crossing = [height](const QRectF& rect) -> std::optional<qreal> {
        const qreal end = (std::floor(rect.top() / height) + 1) * height;
        if (rect.bottom() <= end || rect.height() > height) return std::nullopt;
        return end;
    };
    // Lengths of formats are in pixels of the screen, which the layout
    // scales to the printer's.
    const qreal dpi = document_.documentLayout()->paintDevice()->logicalDpiY();
    const qreal scale = dpi / 96.0;
    // The spacer ends this short of the page, so that it never crosses the
    // end itself; the row, which still would, is then moved whole by the
    // layout's own paging.
    const qreal slack = dpi / 25.4 * 2;
    bool moved = false;
    ForEachTable(document_.rootFrame(), [&](QTextTable& table) {
        for (int row = table.format().headerRowCount(); !moved && row < table.rows(); ++row) {
            if (IsSpacer(table, row)) continue;
            const QRectF rect = RowRect(layout, table, row);
            const std::optional<qreal> end = crossing(rect);
            if (!end) continue;
            QTextCursor edit(&document_);
            edit.beginEditBlock();
            table.insertRows(row, 1);
            for (int column = 0; column < table.columns(); ++column) {
                // One empty line as tall as the rest of the page.
                QTextCursor spacer = table.cellAt(row, column).firstCursorPosition();
                QTextBlockFormat block;
                block.setProperty(SpacerProperty, true);
                block.setLineHeight(std::max<qreal>(0, *end - rect.top() - slack) / scale,
                                    QTextBlockFormat::FixedHeight);
                spacer.setBlockFormat(block);
                QTextCharFormat tiny;
                tiny.setFontPointSize(1);
                spacer.setBlockCharFormat(tiny);
            }
            edit.endEditBlock();
            moved = true;
        }
    });
    if (moved) return true;
    for (const Question& question : Questions(document_)) {
        const QRectF rect =
            layout.blockBoundingRect(question.heading) | layout.blockBoundingRect(question.last);
        if (!crossing(rect)) continue;
        QTextCursor cursor(question.heading);
        QTextBlockFormat format = question.heading.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(format);
        return true;
    }
    return false;
}

void PrintedDocument::paint(QPagedPaintDevice& device) const {
    QPainter painter(&device);
    const QSizeF page = document_.pageSize();
    for (int n = 0; n < pageCount(); ++n) {
        if (n > 0) device.newPage();
        painter.save();
        painter.translate(0, -n * page.height());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, n * page.height(), page.width(), page.height());
        painter.setClipRect(context.clip);
        document_.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

void SetUpPage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(12, 14, 12, 14), QPageLayout::Millimeter));
}

std::optional<QString> WritePdf(const QString& html, const QString& title, const QString& path) {
    QByteArray bytes;
    {
        QBuffer output(&bytes);
        output.open(QIODevice::WriteOnly);
        QPdfWriter writer(&output);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("examhall"));
        SetUpPage(writer);
        PrintedDocument(html, writer).paint(writer);
    }
    if (!examforge::WriteFileAtomically(path, {bytes.constData(), std::size_t(bytes.size())})) {
        return QStringLiteral("файл не удалось создать или заменить");
    }
    return std::nullopt;
}

}  // namespace hall
