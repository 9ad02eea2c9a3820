// Keeps a caption legible in the room a control has for it: the largest font,
// from the given one down, in which the word-wrapped caption fits. Controls
// keep the toolkit's default font wherever it fits, as it does with the usual
// desktop fonts.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

namespace examforge {

// The smallest font tried when none fits.
QFont FontToFit(QFont font, QSize room, const QString& caption);

// Makes the font one step smaller; false, leaving it, at the smallest size.
bool ShrinkFont(QFont& font);

}  // namespace examforge
