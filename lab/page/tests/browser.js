// What the page's tests share: a headless Chromium of the system, a page of
// a given width, keys, and waits for what the page shows. Every wait is
// bounded and ends in a failure that says what was awaited.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { after, before } = require("node:test");
const puppeteer = require("puppeteer-core");
const { startFakeServer } = require("./fake_server");
const { startRealServer } = require("./real_server");
const { sampleQuestions } = require("./sample_test");

const chromium = require("./chromium");
const pictures = process.env.EXAMHALL_SCREENSHOTS || path.join(os.tmpdir(), "examhall-page-screenshots");
const waitMs = 20000;

// The widths the page is made for: a lab screen and a phone.
const labScreen = { width: 1024, height: 768 };
const phone = { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };

// A browser whose profile (and so localStorage) lives in `profile`, so that
// a browser started again on it goes on where the first left off.
async function launch(profile = fs.mkdtempSync(path.join(os.tmpdir(), "examhall-profile-"))) {
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--lang=ru"],
  });
  browser.profile = profile;
  return browser;
}

// Closes the browser and removes its profile.
async function dispose(browser) {
  await browser.close();
  fs.rmSync(browser.profile, { recursive: true, force: true });
}

// For the tests of one file: a browser started before them, and servers of
// the sample test: the real one (`examhall --serve`), or the stand-in for
// what the real one cannot be made to do; after the tests, all are closed,
// whether they passed or not.
function useBrowser() {
  const used = { browser: null, servers: [] };
  before(async () => {
    used.browser = await launch();
  });
  after(async () => {
    await Promise.all(used.servers.map((server) => server.close()));
    used.servers.forEach((server) => server.dispose());
    if (used.browser) {
      await dispose(used.browser);
    }
  });
  const starting = (start) => async (settings) => {
    const server = await start({ questions: sampleQuestions, ...settings });
    used.servers.push(server);
    return server;
  };
  used.startServer = starting(startRealServer);
  used.startFakeServer = starting(startFakeServer);
  return used;
}

// A new page at `url`; the address of every request it makes goes to
// `fetched`, when given.
async function openPage(browser, url, viewport = labScreen, fetched = null) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.setDefaultTimeout(waitMs);
  if (fetched) {
    page.on("request", (request) => fetched.push(request.url()));
  }
  await page.goto(url);
  return page;
}

// The id of the focused element, once it is `id`.
async function focusOn(page, id) {
  await page.waitForFunction((want) => document.activeElement?.id === want, {}, id);
  return page.evaluate(() => document.activeElement.id);
}

async function shownText(page, id) {
  await page.waitForFunction(
    (want) => {
      const node = document.getElementById(want);
      return node && node.offsetParent !== null && node.textContent.trim() !== "";
    },
    {},
    id,
  );
  return page.$eval(`#${id}`, (node) => node.textContent.trim());
}

async function waitForText(page, id, text, timeout = waitMs) {
  await page.waitForFunction(
    (want, expected) => document.getElementById(want)?.textContent.includes(expected),
    { timeout },
    id,
    text,
  );
}

async function isShown(page, id) {
  return page.$eval(`#${id}`, (node) => node.offsetParent !== null);
}

// The whole page as lab-page-NAME.png, for a person to look at.
async function picture(page, name) {
  fs.mkdirSync(pictures, { recursive: true });
  await page.screenshot({ path: path.join(pictures, `lab-page-${name}.png`), fullPage: true });
}

// Keys one after another, as a person presses them.
async function press(page, ...keys) {
  for (const key of keys) {
    await page.keyboard.press(key);
  }
}

// Joins by keyboard alone, from the code field that the page focuses.
async function joinByKeyboard(page, code, names) {
  await focusOn(page, "code");
  await page.keyboard.type(code);
  if (names) {
    for (const value of names) {
      await press(page, "Tab");
      await page.keyboard.type(value);
    }
  }
  await press(page, "Enter");
}

// The marks of the question on screen, as [kind, checked] of each answer.
async function marks(page) {
  return page.$$eval("#answers input", (inputs) => inputs.map((input) => [input.type, input.checked]));
}

module.exports = {
  chromium,
  labScreen,
  phone,
  launch,
  dispose,
  useBrowser,
  openPage,
  focusOn,
  shownText,
  waitForText,
  isShown,
  picture,
  press,
  joinByKeyboard,
  marks,
};
