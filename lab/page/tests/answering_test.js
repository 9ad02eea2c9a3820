// Answering by keyboard alone: option buttons for a single-answer question,
// check boxes for a multiple one, "Следующий вопрос", the focus on each new
// question, a lost reply repeated and counted once, and the result as the
// runner shows it. A lost reply and an answer not stored are the stand-in
// server's: the real one cannot be made to lose or fail one.
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const b = require("./browser");

describe("answering", () => {
  const used = b.useBrowser();

  async function firstQuestion(settings, start = used.startServer) {
    const server = await start({ askName: false, ...settings });
    const page = await b.openPage(used.browser, server.url);
    await b.joinByKeyboard(page, server.code);
    await b.focusOn(page, "question-legend");
    return { server, page };
  }

  // Tab on to "Следующий вопрос", then Enter.
  async function submit(page) {
    for (let tabs = 0; tabs < 6; tabs++) {
      await b.press(page, "Tab");
      if (await page.evaluate(() => document.activeElement.id === "next-button")) {
        return b.press(page, "Enter");
      }
    }
    throw new Error("Tab does not reach the button");
  }

  async function nextQuestion(page, number) {
    await b.waitForText(page, "question-number", `Вопрос ${number} из 3`);
    return b.focusOn(page, "question-legend");
  }

  test("a whole test by keyboard alone, the focus on each question, then the result", async () => {
    // All right is a 5, anything less a 2.
    const { server, page } = await firstQuestion({ marks: "100/100/100" });

    // One option of four: Tab reaches the group, an arrow picks the second.
    assert.deepEqual(await b.marks(page), Array(4).fill(["radio", false]));
    assert.equal(await b.shownText(page, "next-button"), "Следующий вопрос");
    await b.press(page, "Tab");
    assert.equal(await b.focusOn(page, "answer-1"), "answer-1");
    await b.press(page, "ArrowDown", "Tab");
    assert.equal(await b.focusOn(page, "next-button"), "next-button");
    await b.press(page, "Enter");

    // Check boxes: the first and the third ticked with the space bar.
    assert.equal(await nextQuestion(page, 2), "question-legend");
    assert.equal(await b.shownText(page, "question-text"), "Какие из этих чисел чётные?");
    assert.deepEqual(await b.marks(page), Array(4).fill(["checkbox", false]));
    await b.press(page, "Tab", "Space", "Tab", "Tab", "Space", "Tab", "Tab");
    assert.equal(await b.focusOn(page, "next-button"), "next-button");
    await b.press(page, "Space");

    // No option chosen: the runner's message, the focus on the options.
    assert.equal(await nextQuestion(page, 3), "question-legend");
    await b.press(page, "Tab", "Tab", "Enter");
    assert.equal(await b.shownText(page, "error"), "Вы не выбрали вариант ответа. Выберете его.");
    assert.equal(await b.focusOn(page, "answer-1"), "answer-1");
    assert.equal((await server.onlyAttempt()).answers.length, 2);
    await b.press(page, "ArrowDown", "Tab", "Enter");

    assert.equal(await b.focusOn(page, "finished-heading"), "finished-heading");
    assert.deepEqual((await server.onlyAttempt()).answers, [[2], [1, 3], [2]]);
    const shown = await page.$$eval("#result li:not([hidden])", (items) => items.map((item) => item.textContent));
    assert.deepEqual(shown, ["3 правильных ответов", "0 неправильных ответов", "100%", "Оценка: 5"]);
    assert.equal(await b.isShown(page, "error"), false);
  });

  test("the result in the runner's texts, without a mark when none is given", async () => {
    const { server, page } = await firstQuestion();
    // Right, wrong (the second box missing), right: two thirds.
    await b.press(page, "Tab", "ArrowDown");
    await submit(page);
    await nextQuestion(page, 2);
    await b.press(page, "Tab", "Space");
    await submit(page);
    await nextQuestion(page, 3);
    await b.press(page, "Tab", "Space", "ArrowDown");
    await submit(page);
    await b.focusOn(page, "finished-heading");
    const shown = await page.$$eval("#result li:not([hidden])", (items) => items.map((item) => item.textContent));
    assert.deepEqual(shown, ["2 правильных ответов", "1 неправильных ответов", "66,66%"]);
  });

  test("a test whose result is not shown ends with the teacher's word instead", async () => {
    const { server, page } = await firstQuestion({ showResult: false });
    for (const [number, keys] of [[2, ["Tab", "Space"]], [3, []], [0, ["Tab", "Space"]]]) {
      await b.press(page, ...keys);
      await submit(page);
      if (number) {
        await nextQuestion(page, number);
      }
    }
    assert.equal(await b.focusOn(page, "finished-heading"), "finished-heading");
    assert.equal(await b.shownText(page, "result-hidden"), "Результат сообщит учитель.");
    assert.equal(await b.isShown(page, "result"), false);
  });

  test("an answer whose reply the network lost is sent again with its number and counted once", async () => {
    const { server, page } = await firstQuestion({}, used.startFakeServer);
    server.dropNextAnswerReply = true;
    await b.press(page, "Tab", "ArrowDown");
    await submit(page);
    assert.equal(await nextQuestion(page, 2), "question-legend");
    assert.equal(server.answerRequests, 2);
    assert.deepEqual((await server.onlyAttempt()).answers, [[2]]);
    assert.equal(await b.isShown(page, "error"), false);
  });

  test("an answer the server could not store is sent again until it is", async () => {
    const { server, page } = await firstQuestion({}, used.startFakeServer);
    server.failNextAnswerStore = true;
    await b.press(page, "Tab", "ArrowDown");
    await submit(page);
    assert.equal(await nextQuestion(page, 2), "question-legend");
    assert.equal(server.answerRequests, 2);
    assert.deepEqual((await server.onlyAttempt()).answers, [[2]]);
    assert.equal(await page.$eval("#status", (node) => node.textContent), "");
  });
});
