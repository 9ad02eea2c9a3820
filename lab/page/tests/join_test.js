// Joining a session: the code and the names, refused in Russian where they
// are wrong, and the first question once they are right.
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const b = require("./browser");

describe("joining", () => {
  const used = b.useBrowser();

  async function joinPage(settings) {
    const server = await used.startServer(settings);
    const page = await b.openPage(used.browser, server.url);
    return { server, page };
  }

  test("a wrong code is refused in the server's words, then the right one gives the first question", async () => {
    const { server, page } = await joinPage();
    await b.joinByKeyboard(page, "654321", ["Иванов", "Иван", "7А"]);
    assert.equal(await b.shownText(page, "error"), "Неверный код сессии.");
    assert.equal(await b.focusOn(page, "code"), "code");
    assert.equal(await page.$eval("#code", (input) => input.getAttribute("aria-invalid")), "true");
    assert.equal(server.attempts.size, 0);

    await page.$eval("#code", (input) => input.select());
    await page.keyboard.type("123456");
    await b.press(page, "Enter");
    assert.equal(await b.focusOn(page, "question-legend"), "question-legend");
    assert.equal(await b.shownText(page, "question-text"), "Сколько будет 2 + 2?");
    assert.equal(await b.shownText(page, "question-number"), "Вопрос 1 из 3");
    assert.equal(await b.isShown(page, "error"), false);
    assert.deepEqual(server.onlyAttempt().names, { surname: "Иванов", name: "Иван", class: "7А" });
  });

  test("what the page can tell wrong itself is refused without asking the server", async () => {
    const { server, page } = await joinPage();
    const cases = [
      { code: "12345", names: ["Иванов", "Иван", "7А"], error: "Код сессии — это шесть цифр.", focus: "code" },
      { code: "12345а", names: ["Иванов", "Иван", "7А"], error: "Код сессии — это шесть цифр.", focus: "code" },
      { code: "123456", names: ["", "Иван", "7А"], error: "Укажите фамилию (не длиннее 60 знаков).", focus: "surname" },
      { code: "123456", names: ["Иванов", "", "7А"], error: "Укажите имя (не длиннее 60 знаков).", focus: "name" },
      { code: "123456", names: ["Иванов", "Иван", " "], error: "Укажите класс (не длиннее 10 знаков).", focus: "class" },
    ];
    for (const { code, names, error, focus } of cases) {
      await page.reload();
      await b.joinByKeyboard(page, code, names);
      assert.equal(await b.shownText(page, "error"), error, code + names.join());
      assert.equal(await b.focusOn(page, focus), focus);
    }
    assert.equal(server.attempts.size, 0);
    assert.equal(server.wrongCodes.size, 0);
  });

  test("after ten wrong codes the lock is shown", async () => {
    const { server, page } = await joinPage({ askName: false });
    assert.equal(await b.isShown(page, "names"), false);
    for (let i = 0; i < 10; i++) {
      await page.evaluate(() =>
        fetch("/api/join", { method: "POST", body: JSON.stringify({ code: "000000" }) }),
      );
    }
    await b.joinByKeyboard(page, "123456");
    assert.equal(await b.shownText(page, "error"), "Слишком много неверных кодов. Подождите минуту.");
    assert.equal(server.attempts.size, 0);
  });

  test("names that have joined already are refused, the focus on the surname", async () => {
    const { server, page } = await joinPage();
    const other = await b.openPage(used.browser, server.url);
    await b.joinByKeyboard(other, "123456", ["Иванов", "Иван", "7А"]);
    await b.focusOn(other, "question-legend");
    await other.close();
    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await b.joinByKeyboard(page, "123456", ["Иванов", "Иван", "7А"]);
    assert.equal(
      await b.shownText(page, "error"),
      "Участник с такими фамилией, именем и классом уже вошёл в тестирование. " +
        "Чтобы продолжить на этом месте, обратитесь к учителю.",
    );
    assert.equal(await b.focusOn(page, "surname"), "surname");
    assert.equal(server.attempts.size, 1);
  });

  test("a name the server refuses is the field the focus goes to", async () => {
    const { server, page } = await joinPage();
    // Longer than the server takes: the field's own limit is put aside.
    await page.$eval("#class", (input) => input.removeAttribute("maxlength"));
    await b.joinByKeyboard(page, "123456", ["Иванов", "Иван", "Одиннадцатый"]);
    assert.equal(await b.shownText(page, "error"), "Укажите класс (не длиннее 10 знаков).");
    assert.equal(await b.focusOn(page, "class"), "class");
    assert.equal(server.attempts.size, 0);
  });

  test("a join the network does not carry says so, and the button works again", async () => {
    const { server, page } = await joinPage({ askName: false });
    await b.focusOn(page, "code");
    await server.close();
    await b.joinByKeyboard(page, "123456");
    assert.equal(await b.shownText(page, "error"), "Нет связи с сервером. Попробуйте ещё раз.");
    assert.equal(await page.$eval("#join-button", (button) => button.disabled), false);
  });

  test("without names asked, the code alone joins", async () => {
    const { server, page } = await joinPage({ askName: false });
    await b.joinByKeyboard(page, "123456");
    assert.equal(await b.focusOn(page, "question-legend"), "question-legend");
    assert.deepEqual(server.onlyAttempt().names, {});
  });
});
