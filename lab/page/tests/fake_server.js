// A stand-in for the teacher's server, as the lab's HTTP API lays it down, so
// that the page can be driven in a browser without the real one: the page
// and its script, the session, joining with a code (locked after ten wrong
// codes in a minute) under names not taken yet, or again from the same seat,
// the questions one at a time, answers counted once however often they are
// repeated, a time limit, the result, and the attempt cut short by the
// teacher. Its refusals are the server's own words.
//
// The page's tests run against the real server (real_server.js); this one
// stays for what the real one cannot be made to do: `dropNextAnswerReply`, which takes
// the next answer and then cuts the connection, as a network that loses the
// reply would; `failNextAnswerStore`, which answers the next answer 503
// without counting it, as a database that failed would; and an attempt's
// `cutShort`, as the teacher ending it. Its settings and handles are the
// real server's (the code, the attempts), so that a test body runs against
// either.
"use strict";

const crypto = require("node:crypto");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

const pageFolder = path.join(__dirname, "..");
const pageFiles = {
  "/": ["index.html", "text/html; charset=utf-8"],
  "/app.js": ["app.js", "text/javascript; charset=utf-8"],
};

const refusals = {
  locked: "Слишком много неверных кодов. Подождите минуту.",
  wrongCode: "Неверный код сессии.",
  badCode: "Код сессии — это шесть цифр.",
  noSurname: "Укажите фамилию (не длиннее 60 знаков).",
  noName: "Укажите имя (не длиннее 60 знаков).",
  noClass: "Укажите класс (не длиннее 10 знаков).",
  joined:
    "Участник с такими фамилией, именем и классом уже вошёл в тестирование. " +
    "Чтобы продолжить на этом месте, обратитесь к учителю.",
  unknownToken: "Попытка не найдена. Войдите снова с кодом сессии.",
  badToken: "Неверный ключ попытки.",
  badSeat: "Неверный ключ места: нужны 32 шестнадцатеричные цифры.",
  ahead: "Этот вопрос ещё не задан.",
  oneMark: "Выберите один вариант ответа.",
  notStored: "Ответ не сохранён на компьютере учителя. Попробуйте ещё раз.",
  tooLarge: "Запрос слишком велик.",
  notObject: "Тело запроса должно быть объектом JSON.",
  badNumber: "Неверный номер вопроса.",
  badMarks: "Ответ — это список номеров вариантов от 1 до 4, каждый не больше одного раза.",
};

// The mark of thresholds "90/75/50" in percent, as the server gives it.
function markOf(thresholds) {
  if (thresholds === "off") {
    return () => null;
  }
  const [five, four, three] = thresholds.split("/").map(Number);
  return (right, wrong) => {
    const percent = (right / (right + wrong)) * 100;
    return percent >= five ? "5" : percent >= four ? "4" : percent >= three ? "3" : "2";
  };
}

const wrongCodesAllowed = 10;
const wrongCodeWindowMs = 60 * 1000;
const largestBody = 16 * 1024;

// The share of right answers as the runner writes it: at most 15 significant
// digits without trailing zeros, a decimal comma, cut (not rounded) to five
// characters, then "%".
function share(right, wrong) {
  const value = (right / (right + wrong)) * 100;
  const general = String(Number(value.toPrecision(15))).replace(".", ",");
  return `${general.slice(0, 5)}%`;
}

function wellFormedToken(body) {
  return typeof body.token === "string" && /^[0-9a-f]{32}$/.test(body.token);
}

function graded(question, marks) {
  const ticked = [1, 2, 3, 4].map((n) => marks.includes(n));
  return ticked.every((tick, i) => tick === question.correct.includes(i + 1));
}

class Attempt {
  constructor(settings, names, now) {
    this.settings = settings;
    this.names = names;
    this.startedAt = now;
    this.answers = []; // the marks of each question answered, in order
    this.timedOut = false;
    this.cutShort = false;
  }

  secondsLeft(now) {
    if (this.settings.limitSeconds === null) {
      return null;
    }
    const left = this.settings.limitSeconds - (now - this.startedAt) / 1000;
    return Math.max(0, Math.ceil(left));
  }

  finished(now) {
    if (this.secondsLeft(now) === 0) {
      this.timedOut = true;
    }
    return this.cutShort || this.timedOut || this.answers.length === this.settings.questions.length;
  }

  state(now) {
    const questions = this.settings.questions;
    const total = questions.length;
    const secondsLeft = this.secondsLeft(now);
    if (!this.finished(now)) {
      const number = this.answers.length + 1;
      const question = questions[number - 1];
      return {
        phase: "question",
        number,
        total,
        secondsLeft,
        question: { text: question.text, answers: question.answers, multiple: question.multiple },
      };
    }
    const finished = { phase: "finished", number: total, total, secondsLeft, cutShort: this.cutShort };
    if (!this.settings.showResult || this.cutShort) {
      return { ...finished, result: null };
    }
    // Questions left unanswered when the time ran out count as wrong.
    const right = this.answers.filter((marks, i) => graded(questions[i], marks)).length;
    const wrong = total - right;
    const mark = this.settings.mark(right, wrong);
    return { ...finished, result: { right, wrong, share: share(right, wrong), mark } };
  }
}

class FakeServer {
  constructor(settings) {
    this.settings = {
      id: "fake-session",
      title: "Проверочная работа",
      code: "123456",
      askName: true,
      limitMinutes: null,
      showResult: true,
      marks: "off",
      ...settings,
    };
    this.settings.limitSeconds = this.settings.limitMinutes === null ? null : this.settings.limitMinutes * 60;
    this.settings.mark = markOf(this.settings.marks);
    this.code = this.settings.code;
    this.wrongCode = "654321";
    this.attemptOfToken = new Map(); // token -> Attempt
    this.wrongCodes = new Map(); // address -> times of its wrong codes of the last minute
    this.answerRequests = 0;
    this.dropNextAnswerReply = false;
    this.failNextAnswerStore = false;
    this.http = http.createServer((request, response) => this.serve(request, response));
  }

  listen() {
    return new Promise((resolve) => {
      this.http.listen(0, "127.0.0.1", () => {
        this.url = `http://127.0.0.1:${this.http.address().port}`;
        resolve(this);
      });
    });
  }

  close() {
    this.http.closeAllConnections();
    return new Promise((resolve) => this.http.close(resolve));
  }

  async attempts() {
    return [...this.attemptOfToken.values()];
  }

  async onlyAttempt() {
    const attempts = await this.attempts();
    if (attempts.length !== 1) {
      throw new Error(`${attempts.length} attempts, not one`);
    }
    return attempts[0];
  }

  dispose() {}

  serve(request, response) {
    const reply = (status, body) => {
      response.writeHead(status, { "Content-Type": "application/json", "Cache-Control": "no-store" });
      response.end(JSON.stringify(body));
    };
    if (request.method === "GET" && pageFiles[request.url]) {
      const [file, type] = pageFiles[request.url];
      response.writeHead(200, { "Content-Type": type, "Cache-Control": "no-store" });
      response.end(fs.readFileSync(path.join(pageFolder, file)));
      return;
    }
    if (request.method === "GET" && request.url === "/api/session") {
      const { title, askName, limitSeconds, questions } = this.settings;
      const timeLimitMinutes = limitSeconds === null ? null : Math.ceil(limitSeconds / 60);
      reply(200, { title, askName, timeLimitMinutes, total: questions.length });
      return;
    }
    const operations = {
      "/api/join": (body, now) => this.join(body, now, request.socket.remoteAddress),
      "/api/state": (body, now) => this.state(body, now),
      "/api/answer": (body, now) => this.answer(body, now, response),
    };
    const operation = request.method === "POST" && operations[request.url];
    if (!operation) {
      reply(404, { error: "Не найдено." });
      return;
    }
    let text = "";
    request.setEncoding("utf8");
    request.on("data", (chunk) => {
      text += chunk;
    });
    request.on("end", () => {
      if (Buffer.byteLength(text) > largestBody) {
        reply(413, { error: refusals.tooLarge });
        return;
      }
      let body;
      try {
        body = JSON.parse(text);
      } catch {
        body = null;
      }
      if (typeof body !== "object" || body === null || Array.isArray(body)) {
        reply(400, { error: refusals.notObject });
        return;
      }
      const [status, answer] = operation(body, Date.now());
      if (status !== null) {
        reply(status, answer);
      }
    });
  }

  join(body, now, address) {
    const wrongCodes = (this.wrongCodes.get(address) ?? []).filter(
      (time) => now - time < wrongCodeWindowMs,
    );
    this.wrongCodes.set(address, wrongCodes);
    if (wrongCodes.length >= wrongCodesAllowed) {
      const retryAfter = Math.ceil((wrongCodes[0] + wrongCodeWindowMs - now) / 1000);
      return [429, { error: refusals.locked, retryAfter }];
    }
    if (typeof body.code !== "string" || !/^[0-9]{6}$/.test(body.code)) {
      return [400, { error: refusals.badCode }];
    }
    if (body.code !== this.settings.code) {
      wrongCodes.push(now);
      return [403, { error: refusals.wrongCode }];
    }
    const seat = body.seat;
    if (seat !== undefined && (typeof seat !== "string" || !/^[0-9a-f]{32}$/.test(seat))) {
      return [400, { error: refusals.badSeat }];
    }
    const names = {};
    if (this.settings.askName) {
      const fields = [["surname", 60, refusals.noSurname], ["name", 60, refusals.noName], ["class", 10, refusals.noClass]];
      for (const [field, longest, refusal] of fields) {
        const value = typeof body[field] === "string" ? body[field].trim() : "";
        if (value === "" || value.length > longest) {
          return [400, { error: refusal }];
        }
        names[field] = value;
      }
    }
    // The same seat under the same names (its reply lost) is the same attempt.
    const same = (attempt) => ["surname", "name", "class"].every((f) => attempt.names[f] === names[f]);
    const again = [...this.attemptOfToken.values()].find((attempt) => same(attempt) && seat && attempt.seat === seat);
    if (again) {
      return [200, { token: again.token, state: again.state(now) }];
    }
    if (this.settings.askName && [...this.attemptOfToken.values()].some(same)) {
      return [409, { error: refusals.joined }];
    }
    const token = crypto.randomBytes(16).toString("hex");
    const attempt = new Attempt(this.settings, names, now);
    attempt.token = token;
    attempt.seat = seat;
    this.attemptOfToken.set(token, attempt);
    return [200, { token, state: attempt.state(now) }];
  }

  attemptOf(body) {
    return this.attemptOfToken.get(body.token);
  }

  state(body, now) {
    if (!wellFormedToken(body)) {
      return [400, { error: refusals.badToken }];
    }
    const attempt = this.attemptOf(body);
    if (!attempt) {
      return [403, { error: refusals.unknownToken }];
    }
    return [200, attempt.state(now)];
  }

  answer(body, now, response) {
    this.answerRequests++;
    if (!wellFormedToken(body)) {
      return [400, { error: refusals.badToken }];
    }
    const attempt = this.attemptOf(body);
    if (!attempt) {
      return [403, { error: refusals.unknownToken }];
    }
    if (!Number.isInteger(body.number) || body.number < 1) {
      return [400, { error: refusals.badNumber }];
    }
    // An answer after the end, or to a question already answered (a retry),
    // changes nothing: the reply is the state as it is.
    if (attempt.finished(now) || body.number <= attempt.answers.length) {
      return [200, attempt.state(now)];
    }
    if (body.number > attempt.answers.length + 1) {
      return [409, { error: refusals.ahead }];
    }
    const marks = body.marks;
    const question = attempt.settings.questions[body.number - 1];
    const wellFormed =
      Array.isArray(marks) &&
      marks.every((n) => Number.isInteger(n) && n >= 1 && n <= 4) &&
      new Set(marks).size === marks.length;
    if (!wellFormed) {
      return [400, { error: refusals.badMarks }];
    }
    if (!question.multiple && marks.length !== 1) {
      return [400, { error: refusals.oneMark }];
    }
    if (this.failNextAnswerStore) {
      this.failNextAnswerStore = false;
      return [503, { error: refusals.notStored }];
    }
    attempt.answers.push(marks);
    if (this.dropNextAnswerReply) {
      this.dropNextAnswerReply = false;
      response.socket.destroy();
      return [null, null];
    }
    return [200, attempt.state(now)];
  }
}

async function startFakeServer(settings) {
  return new FakeServer(settings).listen();
}

module.exports = { startFakeServer, share };

// Run by hand, it serves a short test for a look in a browser.
if (require.main === module) {
  const { sampleQuestions } = require("./sample_test");
  startFakeServer({ questions: sampleQuestions, limitMinutes: 10 }).then((server) => {
    console.log(`${server.url}  code ${server.settings.code}`);
  });
}
