// The system's Chromium that the page's tests drive: Debian's, unless
// EXAMHALL_CHROMIUM names another.
"use strict";

module.exports = process.env.EXAMHALL_CHROMIUM || "/usr/bin/chromium";
