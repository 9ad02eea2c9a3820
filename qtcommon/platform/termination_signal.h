// Ending the program as usual when the system tells it to end.
#pragma once

#include <QCoreApplication>

namespace examforge {

// From now on SIGTERM (a logout, a shutdown, `kill`) quits the application's
// event loops, as closing its last window does, instead of ending the
// process on the spot; a second one ends it at once. Windows has no such
// signal: there nothing changes, and the end of the desktop's session
// reaches the program as the toolkit's commitDataRequest.
void QuitOnTerminationSignal(QCoreApplication& application);

}  // namespace examforge
