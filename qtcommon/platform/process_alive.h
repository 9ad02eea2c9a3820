// Whether a process of this machine still runs, as a lock's owner.
#pragma once

#include <QtGlobal>

namespace examforge {

// True while the process runs, also when this user may not look at it.
bool ProcessAlive(qint64 pid);

}  // namespace examforge
