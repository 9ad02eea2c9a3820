// Standard streams that behave alike on Linux and Windows.
#pragma once

namespace examforge {

// On Windows the console decodes output by its own code page (often 866),
// and the C runtime turns LF into CR LF and stops reading at Ctrl+Z: this
// sets the console to UTF-8 and the standard streams to bytes as they are,
// so that a test read from stdin or written to stdout is the same as on
// Linux. Nothing to do on Linux.
void SetUpStandardStreams();

}  // namespace examforge
