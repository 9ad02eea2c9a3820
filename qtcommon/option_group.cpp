/*
 * Unchecks one button while its group's exclusivity is briefly lifted.
 */
#include "qtcommon/option_group.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace qtcommon {

void Deselect(QAbstractButton* option) {
    // The option must belong to a group.
    QButtonGroup* group = option->group();
    group->setExclusive(false);
    option->setChecked(false);
    group->setExclusive(true);
}

}  // namespace qtcommon
