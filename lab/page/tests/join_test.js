// Joining a session: the code and the names, refused in Russian where they
// are wrong, and the first question once they are right.
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const b = require("./browser");

describe("joining", () => {
  const used = b.useBrowser();

  async function joinPage(settings, fetched = null) {
    const server = await used.startServer(settings);
    const page = await b.openPage(used.browser, server.url, b.labScreen, fetched);
    return { server, page };
  }

  test("a wrong code is refused in the server's words, then the right one gives the first question", async () => {
    const { server, page } = await joinPage();
    await b.joinByKeyboard(page, server.wrongCode, ["Иванов", "Иван", "7А"]);
    assert.equal(await b.shownText(page, "error"), "Неверный код сессии.");
    assert.equal(await b.focusOn(page, "code"), "code");
    assert.equal(await page.$eval("#code", (input) => input.getAttribute("aria-invalid")), "true");
    assert.deepEqual(await server.attempts(), []);

    await page.$eval("#code", (input) => input.select());
    await page.keyboard.type(server.code);
    await b.press(page, "Enter");
    assert.equal(await b.focusOn(page, "question-legend"), "question-legend");
    assert.equal(await b.shownText(page, "question-text"), "Сколько будет 2 + 2?");
    assert.equal(await b.shownText(page, "question-number"), "Вопрос 1 из 3");
    assert.equal(await b.isShown(page, "error"), false);
    assert.deepEqual((await server.onlyAttempt()).names, { surname: "Иванов", name: "Иван", class: "7А" });
  });

  test("what the page can tell wrong itself is refused without asking the server", async () => {
    const fetched = [];
    const { server, page } = await joinPage({}, fetched);
    const cases = [
      { code: "12345", names: ["Иванов", "Иван", "7А"], error: "Код сессии — это шесть цифр.", focus: "code" },
      { code: "12345а", names: ["Иванов", "Иван", "7А"], error: "Код сессии — это шесть цифр.", focus: "code" },
      { code: server.code, names: ["", "Иван", "7А"], error: "Укажите фамилию (не длиннее 60 знаков).", focus: "surname" },
      { code: server.code, names: ["Иванов", "", "7А"], error: "Укажите имя (не длиннее 60 знаков).", focus: "name" },
      { code: server.code, names: ["Иванов", "Иван", " "], error: "Укажите класс (не длиннее 10 знаков).", focus: "class" },
    ];
    for (const { code, names, error, focus } of cases) {
      await page.reload();
      await b.joinByKeyboard(page, code, names);
      assert.equal(await b.shownText(page, "error"), error, code + names.join());
      assert.equal(await b.focusOn(page, focus), focus);
    }
    assert.deepEqual(await server.attempts(), []);
    assert.deepEqual(fetched.filter((url) => url.endsWith("/api/join")), []);
  });

  test("after ten wrong codes the lock is shown", async () => {
    const { server, page } = await joinPage({ askName: false });
    assert.equal(await b.isShown(page, "names"), false);
    for (let i = 0; i < 10; i++) {
      const status = await page.evaluate(
        (code) => fetch("/api/join", { method: "POST", body: JSON.stringify({ code }) }).then((r) => r.status),
        server.wrongCode,
      );
      assert.equal(status, 403);
    }
    await b.joinByKeyboard(page, server.code);
    assert.equal(await b.shownText(page, "error"), "Слишком много неверных кодов. Подождите минуту.");
    assert.deepEqual(await server.attempts(), []);
  });

  test("names that have joined already are refused, the focus on the surname", async () => {
    const { server, page } = await joinPage();
    const other = await b.openPage(used.browser, server.url);
    await b.joinByKeyboard(other, server.code, ["Иванов", "Иван", "7А"]);
    await b.focusOn(other, "question-legend");
    await other.close();
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await b.joinByKeyboard(page, server.code, ["Иванов", "Иван", "7А"]);
    assert.equal(
      await b.shownText(page, "error"),
      "Участник с такими фамилией, именем и классом уже вошёл в тестирование. " +
        "Чтобы продолжить на этом месте, обратитесь к учителю.",
    );
    assert.equal(await b.focusOn(page, "surname"), "surname");
    assert.equal((await server.attempts()).length, 1);
  });

  test("a join sent again from the same browser, its reply lost, goes on with the same attempt", async () => {
    const { server, page } = await joinPage();
    await b.joinByKeyboard(page, server.code, ["Иванов", "Иван", "7А"]);
    await b.focusOn(page, "question-legend");
    await b.press(page, "Tab", "ArrowDown", "Tab", "Enter");
    await b.waitForText(page, "question-number", "Вопрос 2 из 3");
    const seat = await page.evaluate(() => localStorage.getItem("examhall-seat-Проверочная работа"));
    assert.match(seat, /^[0-9a-f]{32}$/);
    // The token never kept, as when the join's reply does not come: the seat's secret stays.
    await page.evaluate(() => localStorage.removeItem("examhall-token-Проверочная работа"));
    await page.reload();
    await b.joinByKeyboard(page, server.code, ["Иванов", "Иван", "7А"]);
    assert.equal(await b.focusOn(page, "question-legend"), "question-legend");
    assert.equal(await b.shownText(page, "question-number"), "Вопрос 2 из 3");
    assert.equal(await b.isShown(page, "error"), false);
    const attempt = await server.onlyAttempt();
    assert.deepEqual(attempt.answers, [[2]]);
    assert.equal(await page.evaluate(() => localStorage.getItem("examhall-token-Проверочная работа")), attempt.token);
    assert.equal(await page.evaluate(() => localStorage.getItem("examhall-seat-Проверочная работа")), seat);
  });

  test("a name the server refuses is the field the focus goes to", async () => {
    const { server, page } = await joinPage();
    // Longer than the server takes: the field's own limit is put aside.
    await page.$eval("#class", (input) => input.removeAttribute("maxlength"));
    await b.joinByKeyboard(page, server.code, ["Иванов", "Иван", "Одиннадцатый"]);
    assert.equal(await b.shownText(page, "error"), "Укажите класс (не длиннее 10 знаков).");
    assert.equal(await b.focusOn(page, "class"), "class");
    assert.deepEqual(await server.attempts(), []);
  });

  test("a join the network does not carry says so, and the button works again", async () => {
    const { server, page } = await joinPage({ askName: false });
    await b.focusOn(page, "code");
    await server.close();
    await b.joinByKeyboard(page, server.code);
    assert.equal(await b.shownText(page, "error"), "Нет связи с сервером. Попробуйте ещё раз.");
    assert.equal(await page.$eval("#join-button", (button) => button.disabled), false);
  });

  test("without names asked, the code alone joins", async () => {
    const { server, page } = await joinPage({ askName: false });
    await b.joinByKeyboard(page, server.code);
    assert.equal(await b.focusOn(page, "question-legend"), "question-legend");
    assert.deepEqual((await server.onlyAttempt()).names, {});
  });
});
