// What a pupil on the lab's network can and cannot do against the real
// server, by plain HTTP requests as any program sends them: every reply
// keeps to its shape (no key, no right or wrong of one answer, no result
// before the end), another's state needs their token, an answer once taken
// is neither changed nor counted twice, no path reaches a file of the
// teacher's machine, and the code cannot be guessed quickly.
"use strict";

const assert = require("node:assert/strict");
const http = require("node:http");
const { after, describe, test } = require("node:test");
const { startRealServer } = require("./real_server");
const { sampleQuestions } = require("./sample_test");

// A request sent as given, its path not made tidy first: the status, the
// headers and the body (JSON when it is).
function send(server, method, target, body = null) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: "127.0.0.1", port: server.port, method, path: target }, (response) => {
      let text = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => {
        text += chunk;
      });
      response.on("end", () => {
        let data = null;
        try {
          data = JSON.parse(text);
        } catch {
          data = null;
        }
        resolve({ status: response.statusCode, headers: response.headers, text, data });
      });
    });
    request.on("error", reject);
    request.end(body === null ? undefined : JSON.stringify(body));
  });
}

// The keys each kind of reply may have, and no more.
const shapes = {
  session: ["askName", "timeLimitMinutes", "title", "total"],
  join: ["state", "token"],
  question: ["number", "phase", "question", "secondsLeft", "total"],
  shownQuestion: ["answers", "multiple", "text"],
  finished: ["cutShort", "number", "phase", "result", "secondsLeft", "total"],
  result: ["mark", "right", "share", "wrong"],
  refusal: ["error"],
  lock: ["error", "retryAfter"],
};

function keysOf(object) {
  return Object.keys(object).sort();
}

// Holds a state to its shape; a question's state has no result of any kind.
function checkState(state) {
  if (state.phase === "question") {
    assert.deepEqual(keysOf(state), shapes.question);
    assert.deepEqual(keysOf(state.question), shapes.shownQuestion);
    assert.equal(state.question.answers.length, 4);
  } else {
    assert.equal(state.phase, "finished");
    assert.deepEqual(keysOf(state), shapes.finished);
    if (state.result !== null) {
      assert.deepEqual(keysOf(state.result), shapes.result);
    }
  }
  return state;
}

describe("a pupil on the network", () => {
  const servers = [];
  after(async () => {
    for (const server of servers) {
      await server.close();
      server.dispose();
    }
  });

  async function started(settings) {
    const server = await startRealServer({ questions: sampleQuestions, askName: false, ...settings });
    servers.push(server);
    return server;
  }

  async function joined(server) {
    const reply = await send(server, "POST", "/api/join", { code: server.code });
    assert.equal(reply.status, 200);
    assert.deepEqual(keysOf(reply.data), shapes.join);
    assert.match(reply.data.token, /^[0-9a-f]{32}$/);
    checkState(reply.data.state);
    return reply.data.token;
  }

  async function answered(server, token, number, marks) {
    const reply = await send(server, "POST", "/api/answer", { token, number, marks });
    assert.equal(reply.status, 200, reply.text);
    return checkState(reply.data);
  }

  test("sees no key and no right or wrong of an answer before the end: a right and a wrong one are told alike", async () => {
    const server = await started({ limitMinutes: 10, marks: "90/75/50" });
    const session = await send(server, "GET", "/api/session");
    assert.deepEqual(keysOf(session.data), shapes.session);
    const [right, wrong] = [await joined(server), await joined(server)];
    // The key of the sample: 2; 1 and 3; 2.
    const afterRight = await answered(server, right, 1, [2]);
    const afterWrong = await answered(server, wrong, 1, [3]);
    const withoutTime = ({ secondsLeft, ...state }) => state;
    assert.deepEqual(withoutTime(afterRight), withoutTime(afterWrong));
    for (const token of [right, wrong]) {
      const state = await send(server, "POST", "/api/state", { token });
      assert.deepEqual(withoutTime(checkState(state.data)), withoutTime(afterRight));
    }
    await answered(server, right, 2, [1, 3]);
    const end = await answered(server, right, 3, [2]);
    assert.deepEqual(end.result, { right: 3, wrong: 0, share: "100%", mark: "5" });
    const refused = await send(server, "POST", "/api/answer", { token: wrong, number: 3, marks: [1] });
    assert.equal(refused.status, 409);
    assert.deepEqual(keysOf(refused.data), shapes.refusal);
  });

  test("cannot read another's state without their token", async () => {
    const server = await started();
    const token = await joined(server);
    await answered(server, token, 1, [2]);
    const others = ["0123456789abcdef0123456789abcdef", token.replace(/^./, (c) => (c === "0" ? "1" : "0"))];
    for (const other of others) {
      const reply = await send(server, "POST", "/api/state", { token: other });
      assert.equal(reply.status, 403, other);
      assert.deepEqual(keysOf(reply.data), shapes.refusal);
    }
    const missing = await send(server, "POST", "/api/state", {});
    assert.equal(missing.status, 400);
    assert.deepEqual(keysOf(missing.data), shapes.refusal);
  });

  test("cannot take another's attempt by their names without their seat's secret", async () => {
    const server = await started({ askName: true });
    const names = { surname: "Иванов", name: "Иван", class: "7А" };
    const seat = "0123456789abcdef0123456789abcdef";
    const first = await send(server, "POST", "/api/join", { code: server.code, ...names, seat });
    assert.equal(first.status, 200);
    for (const other of [{}, { seat: seat.replace(/^0/, "1") }]) {
      const reply = await send(server, "POST", "/api/join", { code: server.code, ...names, ...other });
      assert.equal(reply.status, 409, JSON.stringify(other));
      assert.deepEqual(keysOf(reply.data), shapes.refusal);
    }
    const again = await send(server, "POST", "/api/join", { code: server.code, ...names, seat });
    assert.equal(again.data.token, first.data.token);
  });

  test("cannot change an answer once taken, nor count it twice", async () => {
    const server = await started();
    const token = await joined(server);
    const taken = await answered(server, token, 1, [2]);
    assert.deepEqual(await answered(server, token, 1, [3]), taken);
    assert.deepEqual(await answered(server, token, 1, [2]), taken);
    assert.deepEqual((await server.onlyAttempt()).answers, [[2]]);
    await answered(server, token, 2, [1, 3]);
    const end = await answered(server, token, 3, [2]);
    assert.deepEqual(end.result, { right: 3, wrong: 0, share: "100%", mark: null });
  });

  test("reaches no file of the teacher's machine, whatever the path", async () => {
    const server = await started();
    const page = await send(server, "GET", "/");
    const script = await send(server, "GET", "/app.js");
    assert.equal(page.status, 200);
    assert.equal(script.status, 200);
    const paths = [
      "/../../../../etc/passwd",
      "/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
      "/app.js/../../../../etc/passwd",
      "/api/../../../../etc/passwd",
      "//etc/passwd",
      "/index.html",
      `/${encodeURIComponent(server.settings.title)}.kvt`,
      `/${encodeURIComponent(server.test)}`,
      "/examhall.sqlite",
    ];
    for (const target of paths) {
      const reply = await send(server, "GET", target);
      assert.equal(reply.status, 404, target);
      assert.ok(!reply.text.includes("root:"), target);
      assert.notEqual(reply.text, page.text, target);
    }
  });

  test("cannot guess the code quickly: ten wrong codes a minute lock the address", async () => {
    const server = await started();
    for (let i = 0; i < 10; i++) {
      assert.equal((await send(server, "POST", "/api/join", { code: server.wrongCode })).status, 403);
    }
    const locked = await send(server, "POST", "/api/join", { code: server.code });
    assert.equal(locked.status, 429);
    assert.deepEqual(keysOf(locked.data), shapes.lock);
    assert.ok(locked.data.retryAfter > 0 && locked.data.retryAfter <= 60, `${locked.data.retryAfter}`);
    assert.equal(locked.headers["retry-after"], String(locked.data.retryAfter));
  });
});
