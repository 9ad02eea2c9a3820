// The candidate's page script; the page served until the full one is in.
"use strict";
