// A console that shows the program's UTF-8 output as written.
#pragma once

namespace examforge {

// Windows consoles decode output by their own code page, often 866: this
// sets it to UTF-8 for the program's run. Nothing to do on Linux.
void UseUtf8Console();

}  // namespace examforge
