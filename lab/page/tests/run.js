// Runs the page's browser tests given as arguments with node's test runner;
// exits 77 (skipped, for ctest) when the system has no Chromium, and fails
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
const files = process.argv.slice(2).map((file) => path.join(__dirname, file));
const run = spawnSync(process.execPath, ["--test", "--test-concurrency=1", "--test-timeout=180000", ...files], {
  stdio: "inherit",
});
process.exit(run.status ?? 1);
