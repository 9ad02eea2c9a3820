// Going on where the candidate was: after a reload, after the browser is
// closed and started again, back to joining when the server no longer knows
// the attempt, and the end when the teacher cuts the attempt short (on the
// stand-in server: the real one's teacher is its window).
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const b = require("./browser");

describe("going on", () => {
  const used = b.useBrowser();

  async function atSecondQuestion(browser, server) {
    const page = await b.openPage(browser, server.url);
    await b.joinByKeyboard(page, server.code);
    await b.focusOn(page, "question-legend");
    await b.press(page, "Tab", "ArrowDown", "Tab", "Enter");
    await b.waitForText(page, "question-number", "Вопрос 2 из 3");
    return page;
  }

  async function checkSecondQuestion(page, server) {
    assert.equal(await b.focusOn(page, "question-legend"), "question-legend");
    assert.equal(await b.shownText(page, "question-number"), "Вопрос 2 из 3");
    assert.equal(await b.shownText(page, "question-text"), "Какие из этих чисел чётные?");
    assert.equal(await b.isShown(page, "join"), false);
    assert.deepEqual((await server.onlyAttempt()).answers, [[2]]);
  }

  test("a reload mid-test shows the same question, the marks not yet sent cleared", async () => {
    const server = await used.startServer({ askName: false });
    const page = await atSecondQuestion(used.browser, server);
    await b.press(page, "Tab", "Space");
    await page.reload();
    await checkSecondQuestion(page, server);
    assert.deepEqual(await b.marks(page), Array(4).fill(["checkbox", false]));
    // The token kept is the one the server gave, under the session's name.
    const kept = await page.evaluate(() => localStorage.getItem("examhall-token-Проверочная работа"));
    assert.deepEqual((await server.attempts()).map((attempt) => attempt.token), [kept]);
  });

  test("a browser closed and started again on its profile goes on too", async () => {
    const server = await used.startServer({ askName: false });
    const first = await b.launch();
    await atSecondQuestion(first, server);
    await first.close();
    const again = await b.launch(first.profile);
    try {
      const page = await b.openPage(again, server.url);
      await checkSecondQuestion(page, server);
    } finally {
      await b.dispose(again);
    }
  });

  test("a token the server refuses leads back to joining, with the server's words", async () => {
    const cases = [
      ["unknown", "0123456789abcdef0123456789abcdef", "Попытка не найдена. Войдите снова с кодом сессии."],
      ["damaged", "x", "Неверный ключ попытки."],
    ];
    for (const [name, token, error] of cases) {
      const server = await used.startServer({ askName: false });
      const page = await atSecondQuestion(used.browser, server);
      await page.evaluate((kept) => localStorage.setItem("examhall-token-Проверочная работа", kept), token);
      await page.reload();
      assert.equal(await b.focusOn(page, "code"), "code", name);
      assert.equal(await b.shownText(page, "error"), error, name);
      assert.equal(await page.evaluate(() => localStorage.length), 0, name);
    }
  });

  test("an attempt the teacher cut short ends without its result at the next step", async () => {
    const server = await used.startFakeServer({ askName: false });
    const page = await atSecondQuestion(used.browser, server);
    (await server.onlyAttempt()).cutShort = true;
    await b.press(page, "Tab", "Space", "Tab", "Tab", "Tab", "Tab", "Enter");
    assert.equal(await b.focusOn(page, "finished-heading"), "finished-heading");
    assert.equal(await b.shownText(page, "cut-short"), "Учитель завершил вашу попытку.");
    assert.equal(await b.isShown(page, "result"), false);
    assert.equal(await b.isShown(page, "result-hidden"), false);
  });
});
