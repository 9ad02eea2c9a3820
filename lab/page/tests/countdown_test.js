// The time limit: the time left as mm:ss beside the question, and the
// attempt ended with its result when the time runs out.
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const b = require("./browser");

describe("the time limit", () => {
  const used = b.useBrowser();

  async function joined(settings) {
    const server = await used.startServer({ askName: false, ...settings });
    const page = await b.openPage(used.browser, server.url);
    await b.joinByKeyboard(page, "123456");
    return { server, page };
  }

  test("the time left is counted down as minutes and seconds, and after a reload as the server counts it", async () => {
    const { server, page } = await joined({ limitSeconds: 125 });
    assert.match(await b.shownText(page, "countdown"), /^Осталось времени: 0[12]:[0-5][0-9]$/);
    assert.equal(await page.$eval("#countdown", (node) => node.getAttribute("role")), "timer");
    // A minute of the attempt gone by on the server's clock.
    server.onlyAttempt().startedAt -= 60 * 1000;
    await page.reload();
    await b.focusOn(page, "question-legend");
    assert.match(await b.shownText(page, "countdown"), /^Осталось времени: 0[01]:[0-5][0-9]$/);
    const [minutes, seconds] = (await b.shownText(page, "countdown")).match(/(\d+):(\d+)/).slice(1);
    assert.ok(Number(minutes) * 60 + Number(seconds) <= 65);
    await b.picture(page, "countdown");
  });

  test("a screen reader is told the time left, then each whole minute", async () => {
    const { page } = await joined({ limitSeconds: 122 });
    await b.focusOn(page, "question-legend");
    assert.equal(await page.$eval("#countdown-note", (node) => node.getAttribute("aria-live")), "polite");
    await b.waitForText(page, "countdown-note", "Осталось 2 мин.");
    assert.match(await b.shownText(page, "countdown"), /^Осталось времени: (02:00|01:[0-5][0-9])$/);
  });

  test("a join page tells the time limit, and a test without one shows no countdown", async () => {
    const server = await used.startServer({ askName: false, limitSeconds: 20 * 60 });
    const page = await b.openPage(used.browser, server.url);
    assert.equal(await b.shownText(page, "code-hint"), "Шесть цифр, которые назвал учитель. Время на тест: 20 мин.");
    const untimed = await joined({ limitSeconds: null });
    await b.focusOn(untimed.page, "question-legend");
    assert.equal(await b.isShown(untimed.page, "countdown"), false);
  });

  test("when the time runs out the attempt ends and the result is shown", async () => {
    // Nothing is pressed after joining: the page itself learns of the end.
    const { server, page } = await joined({ limitSeconds: 2 });
    assert.equal(await b.focusOn(page, "finished-heading"), "finished-heading");
    const shown = await page.$$eval("#result li:not([hidden])", (items) => items.map((item) => item.textContent));
    assert.deepEqual(shown, ["0 правильных ответов", "3 неправильных ответов", "0%"]);
    assert.equal(await b.isShown(page, "question"), false);
    assert.equal(await b.isShown(page, "countdown"), false);
    assert.equal(server.onlyAttempt().timedOut, true);
    assert.equal(await page.$eval("#countdown-note", (node) => node.textContent), "Время вышло.");
  });
});
