/*
 * Steps a font down until every word is narrow enough and the wrapped caption low enough for the
 * room, or no smaller step is left.
 */
#include "editor/caption_fit.h"

#include <QFontMetrics>
#include <QRect>
#include <QStringList>

namespace examforge {

namespace {

constexpr qreal SmallestPointSize = 6;
constexpr int SmallestPixelSize = 8;

bool Fits(const QFont& font, QSize room, const QString& caption) {
    const QFontMetrics metrics(font);
    // Wrapping breaks between words, so an overlong word would stick out sideways while the height
    // still fitted.
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > room.width()) return false;
    }
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                               Qt::AlignCenter | Qt::TextWordWrap, caption);
    return wrapped.height() <= room.height();
}

}  // namespace

bool ShrinkFont(QFont& font) {
    // A font sized in pixels reports a point size of -1 and is stepped by pixels.
    if (font.pointSizeF() > 0) {
        if (font.pointSizeF() <= SmallestPointSize) return false;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    } else {
        if (font.pixelSize() <= SmallestPixelSize) return false;
        font.setPixelSize(font.pixelSize() - 1);
    }
    return true;
}

QFont FontToFit(QFont font, QSize room, const QString& caption) {
    while (!Fits(font, room, caption) && ShrinkFont(font)) {
    }
    return font;
}

}  // namespace examforge
