// The time limit: the time left as mm:ss beside the question, and the
// attempt ended with its result when the time runs out, graded by the
// server into the test's journal. The server's clock is moved on rather
// than waited for.
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const b = require("./browser");

describe("the time limit", () => {
  const used = b.useBrowser();

  async function joined(settings) {
    const server = await used.startServer({ askName: false, ...settings });
    const page = await b.openPage(used.browser, server.url);
    await b.joinByKeyboard(page, server.code);
    // The join done before the clock is moved or the page reloaded: on a busy
    // machine its request may still be on its way.
    await b.focusOn(page, "question-legend");
    return { server, page };
  }

  test("the time left is counted down as minutes and seconds, and after a reload as the server counts it", async () => {
    const { server, page } = await joined({ limitMinutes: 2 });
    assert.match(await b.shownText(page, "countdown"), /^Осталось времени: 0[12]:[0-5][0-9]$/);
    assert.equal(await page.$eval("#countdown", (node) => node.getAttribute("role")), "timer");
    // A minute of the attempt gone by on the server's clock.
    server.advanceClock(60);
    await page.reload();
    await b.focusOn(page, "question-legend");
    assert.match(await b.shownText(page, "countdown"), /^Осталось времени: 0[01]:[0-5][0-9]$/);
    const [minutes, seconds] = (await b.shownText(page, "countdown")).match(/(\d+):(\d+)/).slice(1);
    assert.ok(Number(minutes) * 60 + Number(seconds) <= 60);
    await b.picture(page, "lab-countdown");
    await page.setViewport(b.phone);
    await b.picture(page, "phone-countdown");
  });

  test("a screen reader is told the time left, then each whole minute", async () => {
    const { server, page } = await joined({ limitMinutes: 3 });
    // Some twenty seconds more than two minutes left when the page learns
    // it, however slow the machine: the minute turns while it counts down.
    server.advanceClock(40);
    await page.reload();
    await b.focusOn(page, "question-legend");
    assert.equal(await page.$eval("#countdown-note", (node) => node.getAttribute("aria-live")), "polite");
    await b.waitForText(page, "countdown-note", "Осталось времени: 02:");
    await b.waitForText(page, "countdown-note", "Осталось 2 мин.", 60000);
    assert.match(await b.shownText(page, "countdown"), /^Осталось времени: (02:00|01:[0-5][0-9])$/);
  });

  test("a join page tells the time limit, and a test without one shows no countdown", async () => {
    const server = await used.startServer({ askName: false, limitMinutes: 20 });
    const page = await b.openPage(used.browser, server.url);
    assert.equal(await b.shownText(page, "code-hint"), "Шесть цифр, которые назвал учитель. Время на тест: 20 мин.");
    const untimed = await joined({ limitMinutes: null });
    await b.focusOn(untimed.page, "question-legend");
    assert.equal(await b.isShown(untimed.page, "countdown"), false);
  });

  test("when the time runs out the attempt ends, the result is shown and the journal has it", async () => {
    const { server, page } = await joined({ limitMinutes: 1 });
    await b.focusOn(page, "question-legend");
    await b.press(page, "Tab", "ArrowDown", "Tab", "Enter");
    await b.waitForText(page, "question-number", "Вопрос 2 из 3");
    // The first answer (right) taken, fifteen seconds are left on the server's
    // clock; after the reload nothing is pressed: the page itself learns of
    // the end.
    server.advanceClock(45);
    await page.reload();
    await b.focusOn(page, "question-legend");
    assert.match(await b.shownText(page, "countdown"), /^Осталось времени: 00:(0[0-9]|1[0-5])$/);
    assert.equal(await b.focusOn(page, "finished-heading"), "finished-heading");
    const shown = await page.$$eval("#result li:not([hidden])", (items) => items.map((item) => item.textContent));
    assert.deepEqual(shown, ["1 правильных ответов", "2 неправильных ответов", "33,33%"]);
    assert.equal(await b.isShown(page, "question"), false);
    assert.equal(await b.isShown(page, "countdown"), false);
    assert.equal(await page.$eval("#countdown-note", (node) => node.textContent), "Время вышло.");
    await b.picture(page, "lab-timed-out");
    assert.deepEqual((await server.onlyAttempt()).answers, [[2]]);

    // Written by the server into the test's results folder as the runner's
    // journal writes an attempt, kvt reads it with the grades it was given.
    const results = server.results();
    assert.match(results, /^Результаты теста «Проверочная работа\.kvt»: попыток 1,/);
    assert.match(results, /\n127\.0\.0\.1 +127\.0\.0\.1 +\d{4}-\d\d-\d\d \d\d:\d\d +1 +1 +2 +33,33% /);
    const header = JSON.parse(server.attemptFiles()[0].split("\n")[0]);
    assert.equal(header.gradedBy, "examhall");
  });
});
