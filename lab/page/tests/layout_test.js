// The page on a phone's width and on a lab screen: nothing wider than the
// screen, the answers and the button fully on it, nothing fetched from
// elsewhere than its server, each state pictured to PNG for a look.
"use strict";

const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const b = require("./browser");

// A long question and a long answer, so that wrapping shows.
const longQuestions = [
  {
    text:
      "Какое из приведённых ниже утверждений о круговороте воды в природе верно, если учитывать испарение с поверхности океанов?",
    answers: [
      "Вода испаряется только с поверхности суши",
      "Большая часть водяного пара поступает в атмосферу с поверхности океанов и морей",
      "Испарение происходит лишь летом",
      "Водяной пар не участвует в образовании облаков",
    ],
    multiple: false,
    correct: [2],
  },
  {
    text: "Отметьте хвойные деревья.",
    answers: ["Сосна", "Берёза", "Ель", "Лиственница"],
    multiple: true,
    correct: [1, 3, 4],
  },
];

// Whatever the width, the page scrolls only down, and every mark, answer and
// button lies within the screen.
async function fitsWidth(page) {
  return page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const outside = [...document.querySelectorAll("label, input, button, legend, h1, h2, li, p")]
      .filter((node) => node.offsetParent !== null)
      .filter((node) => {
        const box = node.getBoundingClientRect();
        return box.left < 0 || box.right > width;
      })
      .map((node) => node.id || node.textContent.slice(0, 20));
    return { scrolls: document.documentElement.scrollWidth > width, outside };
  });
}

describe("the layout", () => {
  const used = b.useBrowser();

  for (const [name, viewport] of [["phone", b.phone], ["lab", b.labScreen]]) {
    test(`at ${viewport.width} pixels the join form, a question and the result fit the width`, async () => {
      const server = await used.startServer({ questions: longQuestions, limitMinutes: 20, marks: "90/50/30" });
      const fetched = [];
      const page = await b.openPage(used.browser, server.url, viewport, fetched);
      await b.joinByKeyboard(page, server.wrongCode, ["Иванова", "Анна", "9Б"]);
      await b.shownText(page, "error");
      assert.deepEqual(await fitsWidth(page), { scrolls: false, outside: [] });
      await b.picture(page, `${name}-join`);

      await page.$eval("#code", (input) => input.select());
      await page.keyboard.type(server.code);
      await b.press(page, "Enter");
      await b.focusOn(page, "question-legend");
      await b.press(page, "Tab", "ArrowDown");
      assert.deepEqual(await fitsWidth(page), { scrolls: false, outside: [] });
      await b.picture(page, `${name}-question`);

      // The button's width on a phone is the column's; on a lab screen, its own.
      const [button, column] = await page.evaluate(() => [
        document.getElementById("next-button").getBoundingClientRect().width,
        document.getElementById("question").getBoundingClientRect().width,
      ]);
      assert.equal(button === column, name === "phone");

      await b.press(page, "Tab", "Enter");
      await b.waitForText(page, "question-number", "Вопрос 2 из 2");
      await b.press(page, "Tab", "Space", "Tab", "Tab", "Space", "Tab", "Space");
      assert.deepEqual(await fitsWidth(page), { scrolls: false, outside: [] });
      await b.picture(page, `${name}-multiple`);
      await b.press(page, "Tab", "Enter");
      await b.focusOn(page, "finished-heading");
      assert.deepEqual(await fitsWidth(page), { scrolls: false, outside: [] });
      await b.picture(page, `${name}-result`);

      const elsewhere = fetched.filter((url) => !url.startsWith(`${server.url}/`));
      assert.deepEqual(elsewhere, []);
      assert.ok(fetched.includes(`${server.url}/app.js`));
    });
  }

  test("a lab screen keeps the lines short enough to read", async () => {
    const server = await used.startServer({ questions: longQuestions });
    const page = await b.openPage(used.browser, server.url, b.labScreen);
    await b.focusOn(page, "code");
    const width = await page.$eval("main", (node) => node.getBoundingClientRect().width);
    assert.ok(width < 1024 * 0.9, `${width}`);
  });
});
