// A stand-in for the teacher's server, as the lab's HTTP API lays it down, so
// that the page can be driven in a browser without the real one: the page
// and its files, the session, joining with a code (locked after ten wrong
// codes in a minute), the questions one at a time, answers counted once
// however often they are repeated, a time limit, and the result.
//
// Beside the API it gives the tests two handles: `limitSeconds`, a time
// limit short enough to run out during a test, and `dropNextAnswerReply`,
// which takes the next answer and then cuts the connection, as a network
// that loses the reply would.
"use strict";

const crypto = require("node:crypto");
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");

const pageFolder = path.join(__dirname, "..");
const pageFiles = {
  "/": ["index.html", "text/html; charset=utf-8"],
  "/app.js": ["app.js", "text/javascript; charset=utf-8"],
  "/style.css": ["style.css", "text/css; charset=utf-8"],
};

const wrongCodesAllowed = 10;
const wrongCodeWindowMs = 60 * 1000;
const largestBody = 64 * 1024;

// The share of right answers as the runner writes it: at most 15 significant
// digits without trailing zeros, a decimal comma, cut (not rounded) to five
// characters, then "%".
function share(right, wrong) {
  const value = (right / (right + wrong)) * 100;
  const general = String(Number(value.toPrecision(15))).replace(".", ",");
  return `${general.slice(0, 5)}%`;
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
    return this.timedOut || this.answers.length === this.settings.questions.length;
  }

  state(now) {
    const questions = this.settings.questions;
    if (!this.finished(now)) {
      const number = this.answers.length + 1;
      const question = questions[number - 1];
      return {
        phase: "question",
        number,
        total: questions.length,
        question: { text: question.text, answers: question.answers, multiple: question.multiple },
        secondsLeft: this.secondsLeft(now),
      };
    }
    if (!this.settings.showResult) {
      return { phase: "finished", result: null };
    }
    // Questions left unanswered when the time ran out count as wrong.
    const right = this.answers.filter((marks, i) => graded(questions[i], marks)).length;
    const wrong = questions.length - right;
    return {
      phase: "finished",
      result: { right, wrong, share: share(right, wrong), mark: this.settings.mark(right, wrong) },
    };
  }
}

class FakeServer {
  constructor(settings) {
    this.settings = {
      id: "fake-session",
      title: "Проверочная работа",
      code: "123456",
      askName: true,
      limitSeconds: null,
      showResult: true,
      mark: () => null,
      ...settings,
    };
    this.attempts = new Map(); // token -> Attempt
    this.wrongCodes = new Map(); // address -> times of its wrong codes of the last minute
    this.answerRequests = 0;
    this.dropNextAnswerReply = false;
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

  onlyAttempt() {
    const attempts = [...this.attempts.values()];
    if (attempts.length !== 1) {
      throw new Error(`${attempts.length} attempts, not one`);
    }
    return attempts[0];
  }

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
      const { title, askName, limitSeconds, id } = this.settings;
      const timeLimitMinutes = limitSeconds === null ? null : Math.ceil(limitSeconds / 60);
      reply(200, { id, title, askName, timeLimitMinutes });
      return;
    }
    const operations = {
      "/api/join": (body, now) => this.join(body, now, request.socket.remoteAddress),
      "/api/state": (body, now) => this.state(body, now),
      "/api/answer": (body, now) => this.answer(body, now, response),
    };
    const operation = request.method === "POST" && operations[request.url];
    if (!operation) {
      reply(404, { error: "Нет такой страницы." });
      return;
    }
    let text = "";
    request.setEncoding("utf8");
    request.on("data", (chunk) => {
      text += chunk;
    });
    request.on("end", () => {
      if (Buffer.byteLength(text) > largestBody) {
        reply(413, { error: "Слишком большой запрос." });
        return;
      }
      let body;
      try {
        body = JSON.parse(text);
      } catch {
        reply(400, { error: "Запрос не разобран." });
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
      return [429, { error: "Слишком много неверных кодов.", retryAfter }];
    }
    if (body.code !== this.settings.code) {
      wrongCodes.push(now);
      return [403, { error: "Неверный код сеанса." }];
    }
    const names = {};
    if (this.settings.askName) {
      for (const field of ["surname", "name", "class"]) {
        if (typeof body[field] !== "string" || body[field].trim() === "") {
          return [400, { error: "Укажите фамилию, имя и класс." }];
        }
        names[field] = body[field];
      }
    }
    const token = crypto.randomBytes(16).toString("hex");
    const attempt = new Attempt(this.settings, names, now);
    this.attempts.set(token, attempt);
    return [200, { token, state: attempt.state(now) }];
  }

  attemptOf(body) {
    return typeof body.token === "string" ? this.attempts.get(body.token) : undefined;
  }

  state(body, now) {
    const attempt = this.attemptOf(body);
    if (!attempt) {
      return [403, { error: "Попытка не найдена. Войдите снова." }];
    }
    return [200, attempt.state(now)];
  }

  answer(body, now, response) {
    this.answerRequests++;
    const attempt = this.attemptOf(body);
    if (!attempt) {
      return [403, { error: "Попытка не найдена. Войдите снова." }];
    }
    const current = attempt.answers.length + 1;
    if (!Number.isInteger(body.number) || body.number < 1 || body.number > current) {
      return [409, { error: "Ответ не на тот вопрос." }];
    }
    const marks = body.marks;
    const question = attempt.settings.questions[body.number - 1];
    const wellFormed =
      Array.isArray(marks) &&
      marks.every((n) => Number.isInteger(n) && n >= 1 && n <= 4) &&
      new Set(marks).size === marks.length &&
      (question.multiple || marks.length === 1);
    if (!wellFormed) {
      return [400, { error: "Ответ не разобран." }];
    }
    // A repeat of the answer last taken, or an answer after the end, changes
    // nothing: the reply is the state as it is.
    if (body.number === current && !attempt.finished(now)) {
      attempt.answers.push(marks);
    }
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
  startFakeServer({ questions: sampleQuestions, limitSeconds: 600 }).then((server) => {
    console.log(`${server.url}  code ${server.settings.code}`);
  });
}
