// An HTML document laid out on A4 pages for a printer or a PDF file, so that
// no row of a table and no question of a sheet is split between pages.
// QTextDocument splits a table row where the page ends and knows no
// "break-inside: avoid": after laying out, a row that would cross the end
// of a page is moved to the next one by an empty row before it that fills
// the rest of the page, and a question (a second-level heading and what
// follows it up to the next heading) by a page break before its heading. A
// row or question taller than a page is left to split.
#pragma once

#include <QRectF>
#include <QString>
#include <QTextDocument>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace hall {

class PrintedDocument {
  public:
    // Laid out for `device` (a printer, of A4 with its margins).
    PrintedDocument(const QString& html, QPagedPaintDevice& device);

    int pageCount() const;
    // The height of one page's content, in the layout's units.
    qreal pageHeight() const;
    // Every row and every question, as the layout places them.
    std::vector<QRectF> keptWholeRects() const;

    // Paints every page on the device, a new page before each after the first.
    void paint(QPagedPaintDevice& device) const;

  private:
    bool moveCrossingPart();

    QTextDocument document_;
};

// The page every document of the hall is printed on: A4, upright, with
// margins of 14 mm above and below and 12 mm at the sides.
void SetUpPage(QPagedPaintDevice& device);

// Writes the document as a PDF file; why not, when it could not.
std::optional<QString> WritePdf(const QString& html, const QString& title, const QString& path);

}  // namespace hall
