// The option buttons of a window form one exclusive group.
#pragma once

class QAbstractButton;

namespace qtcommon {

// Deselects an option of an exclusive group. The group keeps one button
// selected; it lets go only while it is not exclusive.
void Deselect(QAbstractButton* option);

}  // namespace qtcommon
