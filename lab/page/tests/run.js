// run.js --examhall FILE --writer FILE --kvt FILE TEST.js...: runs the
// page's browser tests with node's test runner against the built programs
// (examhall --serve, served_test_writer, kvt); exits 77 (skipped, for ctest) when the system has no Chromium, and fails
// at once, saying so, when the npm packages are not installed.
"use strict";

const fs = require("node:fs");
const path = require("node:path");
const { spawnSync } = require("node:child_process");
const chromium = require("./chromium");

try {
  fs.accessSync(chromium, fs.constants.X_OK);
} catch {
  console.log(`${chromium} is not installed: the page's browser tests are skipped`);
  process.exit(77);
}
if (!fs.existsSync(path.join(__dirname, "node_modules", "puppeteer-core"))) {
  console.error(`puppeteer-core is not installed: run npm ci in ${__dirname} (scripts/setup.sh does)`);
  process.exit(1);
}
const programs = { "--examhall": "EXAMHALL_PROGRAM", "--writer": "EXAMHALL_TEST_WRITER", "--kvt": "EXAMHALL_KVT" };
const env = { ...process.env };
const files = [];
const given = process.argv.slice(2);
for (let at = 0; at < given.length; at++) {
  if (programs[given[at]]) {
    env[programs[given[at]]] = given[++at];
  } else {
    files.push(path.join(__dirname, given[at]));
  }
}
const run = spawnSync(process.execPath, ["--test", "--test-concurrency=1", "--test-timeout=180000", ...files], {
  stdio: "inherit",
  env,
});
process.exit(run.status ?? 1);
