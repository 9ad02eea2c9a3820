// The teacher's real server for the page's tests: `examhall --serve` on a
// free loopback port, over a test written by served_test_writer from the
// questions given, in a home folder of its own (its database and the
// test's results folder there). The programs come from run.js, which ctest
// gives their built files.
//
// Its handles are the stand-in's (fake_server.js): the code, the attempts
// as the database keeps them, the clock moved on (when the program is
// examhall_serve_test_clock, which adds the seconds that the file named by
// EXAMHALL_CLOCK_OFFSET_FILE holds; examhall itself goes by the system's
// clock alone), and the journal's results of the test read by kvt.
"use strict";

const fs = require("node:fs");
const net = require("node:net");
const os = require("node:os");
const path = require("node:path");
const readline = require("node:readline");
const { spawn, spawnSync } = require("node:child_process");

const programs = {
  examhall: process.env.EXAMHALL_PROGRAM,
  writer: process.env.EXAMHALL_TEST_WRITER,
  kvt: process.env.EXAMHALL_KVT,
};
const startMs = 60000;
const portTaken = 5; // examhall's exit code (hall/serve_mode.h)

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.on("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The attempts of the database, as {token, names, answers} in the order
// they joined: python3's sqlite3 reads it beside the running server.
const readAttempts = `
import json, sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
attempts = []
for token, surname, name, klass in db.execute(
        "SELECT token, surname, name, class FROM candidates WHERE removed = 0 ORDER BY rowid"):
    names = {} if surname is None else {"surname": surname, "name": name, "class": klass}
    marks = [[int(d) for d in m or ""] for (m,) in db.execute(
        "SELECT marks FROM answers WHERE token = ? ORDER BY number", (token,))]
    attempts.append({"token": token, "names": names, "answers": marks})
print(json.dumps(attempts))
`;

class RealServer {
  constructor(settings) {
    this.settings = {
      title: "Проверочная работа",
      askName: true,
      limitMinutes: null,
      showResult: true,
      marks: "off",
      ...settings,
    };
    this.home = fs.mkdtempSync(path.join(os.tmpdir(), "examhall-served-"));
    this.test = path.join(this.home, `${this.settings.title}.kvt`);
    this.clockFile = path.join(this.home, "clock-offset");
    this.offsetSeconds = 0;
  }

  arguments() {
    const { askName, limitMinutes, showResult, marks } = this.settings;
    const onOff = (value) => (value ? "on" : "off");
    return ["--serve", this.test, "--port", String(this.port), "--names", onOff(askName),
      "--time-limit", String(limitMinutes ?? 0), "--show-result", onOff(showResult), "--marks", marks];
  }

  async start() {
    for (const [name, file] of Object.entries(programs)) {
      if (!file) {
        throw new Error(`the program ${name} is not given: run.js takes --examhall, --writer and --kvt`);
      }
    }
    const questions = path.join(this.home, "questions.json");
    fs.writeFileSync(questions, JSON.stringify(this.settings.questions));
    const written = spawnSync(programs.writer, ["--questions", questions, this.test], { encoding: "utf8" });
    if (written.status !== 0) {
      throw new Error(`served_test_writer: ${written.status} ${written.stderr}`);
    }
    // A port found free may be taken by another before the server binds it
    // (exit code 5): then another is tried.
    for (let tries = 1; ; tries++) {
      this.port = await freePort();
      const status = await this.launch();
      if (status === null) {
        return this;
      }
      if (status !== portTaken || tries === 5) {
        throw new Error(`examhall --serve ended with ${status}: ${this.errors}`);
      }
    }
  }

  // Starts the server; null once it has said its lines, else its exit code.
  async launch() {
    this.url = `http://127.0.0.1:${this.port}`;
    this.env = {
      ...process.env,
      HOME: this.home,
      XDG_DATA_HOME: path.join(this.home, "data"),
      XDG_CONFIG_HOME: path.join(this.home, "config"),
      EXAMHALL_CLOCK_OFFSET_FILE: this.clockFile,
    };
    this.process = spawn(programs.examhall, this.arguments(), { env: this.env, stdio: ["ignore", "pipe", "pipe"] });
    this.errors = "";
    this.process.stderr.on("data", (chunk) => {
      this.errors += chunk;
    });
    // Its exit code, or the signal that ended it.
    this.exited = new Promise((resolve) => this.process.on("exit", (code, signal) => resolve(code ?? signal)));
    const lines = readline.createInterface({ input: this.process.stdout });
    const started = new Promise((resolve) => {
      lines.on("line", (line) => {
        const [label, value] = [line.slice(0, line.indexOf(":")), line.slice(line.indexOf(":") + 1).trim()];
        if (label === "Код") {
          this.code = value;
        } else if (label === "База") {
          this.database = value;
          resolve(null);
        }
      });
      this.exited.then(resolve);
    });
    const late = new Promise((resolve, reject) => {
      setTimeout(() => reject(new Error(`examhall --serve said nothing in ${startMs} ms: ${this.errors}`)), startMs).unref();
    });
    const status = await Promise.race([started, late]);
    if (status === null) {
      // A code of six digits that is not the session's.
      this.wrongCode = this.code.replace(/^./, (digit) => String((Number(digit) + 1) % 10));
    }
    return status;
  }

  // Stops the server by SIGTERM, as a lab's server is stopped.
  async close() {
    if (this.process.exitCode === null && this.process.signalCode === null) {
      this.process.kill("SIGTERM");
    }
    await this.exited;
  }

  async attempts() {
    const read = spawnSync("python3", ["-c", readAttempts, this.database], { encoding: "utf8" });
    if (read.status !== 0) {
      throw new Error(`the database ${this.database}: ${read.stderr}`);
    }
    return JSON.parse(read.stdout);
  }

  async onlyAttempt() {
    const attempts = await this.attempts();
    if (attempts.length !== 1) {
      throw new Error(`${attempts.length} attempts, not one`);
    }
    return attempts[0];
  }

  // The server's clock moved on by `seconds` (examhall_serve_test_clock's only).
  advanceClock(seconds) {
    this.offsetSeconds += seconds;
    fs.writeFileSync(this.clockFile, String(this.offsetSeconds));
  }

  // The teacher's report of `kvt results` on the test: its results folder
  // beside it, where the server writes each attempt that ends.
  results() {
    const read = spawnSync(programs.kvt, ["results", this.test], { encoding: "utf8", env: this.env });
    if (read.status !== 0) {
      throw new Error(`kvt results ${this.test}: ${read.status} ${read.stderr}`);
    }
    return read.stdout;
  }

  // The texts of the attempt files in the test's results folder.
  attemptFiles() {
    const folder = path.join(this.home, `${this.settings.title}.results`);
    return fs.readdirSync(folder).map((file) => fs.readFileSync(path.join(folder, file), "utf8"));
  }

  dispose() {
    fs.rmSync(this.home, { recursive: true, force: true });
  }
}

async function startRealServer(settings) {
  return new RealServer(settings).start();
}

module.exports = { startRealServer };
