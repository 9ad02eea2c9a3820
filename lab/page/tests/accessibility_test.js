// What a screen reader is told: the page's accessibility tree as Chromium
// builds it, with the roles and names of the fields, the answers' group and
// marks, the timer, the alerts and the result.
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const b = require("./browser");

// The nodes of the whole tree, flattened, as [role, name] with the node.
async function tree(page) {
  const nodes = [];
  const walk = (node) => {
    nodes.push(node);
    (node.children ?? []).forEach(walk);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return nodes;
}

// What a node is read as: its name, else the text inside it.
function spoken(node) {
  const text = (inner) =>
    inner.role === "StaticText" ? inner.name : (inner.children ?? []).map(text).join("");
  return (node.name || text(node)).trim();
}

async function named(page, role) {
  return (await tree(page)).filter((node) => node.role === role).map(spoken);
}

describe("the accessibility tree", () => {
  const used = b.useBrowser();

  test("the join form: each field named by its label, the hint as the code's description", async () => {
    const server = await used.startServer();
    const page = await b.openPage(used.browser, server.url);
    await b.focusOn(page, "code");
    assert.deepEqual(await named(page, "textbox"), ["Код сессии", "Фамилия", "Имя", "Класс"]);
    assert.deepEqual(await named(page, "button"), ["Начать тест"]);
    assert.deepEqual(await named(page, "heading"), ["Проверочная работа", "Вход в тест"]);
    const code = (await tree(page)).find((node) => node.name === "Код сессии" && node.role === "textbox");
    assert.equal(code.focused, true);
    assert.equal(code.description, "Шесть цифр, которые назвал учитель");

    await b.joinByKeyboard(page, server.wrongCode, ["Иванов", "Иван", "7А"]);
    await b.shownText(page, "error");
    assert.deepEqual(await named(page, "alert"), ["Неверный код сессии."]);
    const refused = (await tree(page)).find((node) => node.role === "textbox" && node.focused);
    assert.equal(refused.name, "Код сессии");
    assert.equal(refused.invalid, "true");
  });

  test("a question: a group named by the question, marks named by their answers, the timer", async () => {
    const server = await used.startServer({ askName: false, limitMinutes: 10 });
    const page = await b.openPage(used.browser, server.url);
    await b.joinByKeyboard(page, server.code);
    await b.focusOn(page, "question-legend");

    const [group] = (await tree(page)).filter((node) => node.role === "group");
    assert.equal(group.name, "Вопрос 1 из 3 Сколько будет 2 + 2?");
    assert.deepEqual(await named(page, "radio"), ["3", "4", "5", "22"]);
    assert.deepEqual(await named(page, "checkbox"), []);
    assert.deepEqual(await named(page, "button"), ["Следующий вопрос"]);
    const timers = (await tree(page)).filter((node) => node.role === "timer");
    assert.equal(timers.length, 1);

    await b.press(page, "Tab", "Space", "Tab", "Enter");
    await b.waitForText(page, "question-number", "Вопрос 2 из 3");
    assert.deepEqual(await named(page, "checkbox"), ["2", "7", "10", "15"]);
    assert.deepEqual(await named(page, "radio"), []);
    const [multiple] = (await tree(page)).filter((node) => node.role === "group");
    assert.equal(multiple.name, "Вопрос 2 из 3 Какие из этих чисел чётные?");
  });

  test("the result: its heading focused, its lines read in the runner's order", async () => {
    // Nothing right is a 3.
    const server = await used.startServer({ askName: false, marks: "90/75/0" });
    const page = await b.openPage(used.browser, server.url);
    await b.joinByKeyboard(page, server.code);
    for (const number of [2, 3]) {
      await b.focusOn(page, "question-legend");
      await b.press(page, "Tab", "Space", "Tab", "Tab", "Tab", "Tab");
      await b.focusOn(page, "next-button");
      await b.press(page, "Enter");
      await b.waitForText(page, "question-number", `Вопрос ${number} из 3`);
    }
    await b.focusOn(page, "question-legend");
    await b.press(page, "Tab", "Space", "Tab", "Enter");
    await b.focusOn(page, "finished-heading");
    const heading = (await tree(page)).find((node) => node.role === "heading" && node.focused);
    assert.equal(heading.name, "Тест завершён");
    assert.deepEqual(await named(page, "listitem"), [
      "0 правильных ответов",
      "3 неправильных ответов",
      "0%",
      "Оценка: 3",
    ]);
  });
});
