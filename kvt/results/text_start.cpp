#include "kvt/results/text_start.h"

namespace kvt::results {

QString TextStart(const QString& text, int characters) {
    QString line = text.simplified();
    if (line.size() > characters) line = line.left(characters - 1) + u'…';
    return line;
}

}  // namespace kvt::results
