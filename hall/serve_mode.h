// examhall without its window: the test served to a lab over HTTP until
// SIGTERM, for a lab's server and for the tests. The address and the code
// are its first lines; the session stays in the database, so that a start
// with the same test and port after a kill or a stop goes on with it.
#pragma once

#include <QString>

#include "lab/clock.h"

namespace hall {

// How serving ended, the program's exit code.
enum ServeExit {
    Served = 0,     // stopped by SIGTERM
    BadOption = 2,  // the command line is wrong
    TestUnreadable = 3,
    DatabaseFailed = 4,
    PortTaken = 5,
};

// Runs the event loop of a core application of its own (no display needed),
// the server going by the clock: examhall's is the system's.
int Serve(int argc, char* argv[], const lab::Clock& clock);

}  // namespace hall
