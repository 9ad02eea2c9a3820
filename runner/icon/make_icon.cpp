// Draws the 32 x 32 icon of examdesk: a test sheet with three answer rows,
// the middle one ticked. Run it to regenerate examdesk.png:
//   examdesk_make_icon runner/icon/examdesk.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }

    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);

    // The sheet, with a blue header band.
    const QRectF sheet(4.5, 1.5, 23, 29);
    painter.setPen(QPen(QColor(0x3a, 0x4a, 0x5c), 1));
    painter.setBrush(QColor(0xfb, 0xfb, 0xf7));
    painter.drawRoundedRect(sheet, 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2f, 0x6d, 0xb5));
    painter.drawRect(QRectF(5, 2, 22, 5));

    // Three answer rows: a box and a line of text each.
    for (int row = 0; row < 3; ++row) {
        const qreal top = 10.5 + row * 6.5;
        painter.setPen(QPen(QColor(0x3a, 0x4a, 0x5c), 1));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(8.5, top, 4, 4));
        painter.setPen(QPen(QColor(0x8a, 0x96, 0xa3), 1.5));
        painter.drawLine(QPointF(15, top + 2), QPointF(24, top + 2));
    }

    // The tick over the middle box.
    QPainterPath tick;
    tick.moveTo(7.5, 19);
    tick.lineTo(10.5, 22);
    tick.lineTo(16, 14.5);
    painter.setPen(QPen(QColor(0x1e, 0x9e, 0x3e), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
    painter.end();

    return icon.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
