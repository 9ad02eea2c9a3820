// The candidate's page: joins a session with its code, puts the questions one
// at a time, counts the time down and shows the result. All it knows lives on
// the server; the page keeps only the token, so that a reload or a restarted
// browser goes on where it was, and the seat's secret, sent with each join,
// so that a join whose reply was lost is the same attempt when sent again.
"use strict";

(() => {
  const texts = {
    noOption: "Вы не выбрали вариант ответа. Выберете его.",
    // The server's own words for the same faults.
    badCode: "Код сессии — это шесть цифр.",
    noName: {
      surname: "Укажите фамилию (не длиннее 60 знаков).",
      name: "Укажите имя (не длиннее 60 знаков).",
      class: "Укажите класс (не длиннее 10 знаков).",
    },
    offline: "Нет связи с сервером. Попробуйте ещё раз.",
    retrying: "Нет связи с сервером. Повторяем попытку…",
    serverFailed: (status) => `Сервер не смог ответить (код ${status}). Попробуйте ещё раз.`,
    questionNumber: (number, total) => `Вопрос ${number} из ${total}`,
    timeLimit: (minutes) => `Время на тест: ${minutes} мин.`,
    timeLeft: (clock) => `Осталось времени: ${clock}`,
    minutesLeft: (minutes) => `Осталось ${minutes} мин.`,
    timeIsUp: "Время вышло.",
    right: (count) => `${count} правильных ответов`,
    wrong: (count) => `${count} неправильных ответов`,
    mark: (mark) => `Оценка: ${mark}`,
  };

  const element = (id) => document.getElementById(id);
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

  let tokenKey = "";
  let seatKey = "";
  let token = null;
  let shownNumber = 0;
  let answering = false;

  // A request to the server: {status, data}. A network failure throws.
  async function request(path, body) {
    const init = body === undefined ? {} : {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body),
    };
    const response = await fetch(path, { cache: "no-store", ...init });
    let data = null;
    try {
      data = await response.json();
    } catch {
      data = null;
    }
    return { status: response.status, data };
  }

  // The same request until the server has taken it: again after a network
  // failure, and after a 503, when the server could not store it. The server
  // counts an answer once, so repeating one whose reply was lost is safe.
  async function requestUntilDelivered(path, body) {
    for (let attempt = 0; ; attempt++) {
      try {
        const reply = await request(path, body);
        if (reply.status !== 503) {
          setStatus("");
          return reply;
        }
        setStatus(serverError(reply));
      } catch {
        setStatus(texts.retrying);
      }
      await sleep(Math.min(500 * 2 ** attempt, 5000));
    }
  }

  function setStatus(text) {
    element("status").textContent = text;
  }

  function showError(text) {
    const box = element("error");
    box.textContent = text;
    box.hidden = text === "";
  }

  // What the server said was wrong, in its own Russian words where it gave them.
  function serverError(reply) {
    const said = reply.data && typeof reply.data.error === "string" ? reply.data.error : "";
    return said || texts.serverFailed(reply.status);
  }

  function showOnly(id) {
    for (const part of ["join", "question", "finished"]) {
      element(part).hidden = part !== id;
    }
  }

  // The seat's secret for this session, 128 random bits made at its first
  // join and kept.
  function seatSecret() {
    let seat = localStorage.getItem(seatKey);
    if (!/^[0-9a-f]{32}$/.test(seat ?? "")) {
      const bytes = crypto.getRandomValues(new Uint8Array(16));
      seat = [...bytes].map((byte) => byte.toString(16).padStart(2, "0")).join("");
      localStorage.setItem(seatKey, seat);
    }
    return seat;
  }

  // An attempt the server no longer knows: nothing of it is kept.
  function forgetToken() {
    token = null;
    localStorage.removeItem(tokenKey);
    localStorage.removeItem(seatKey);
  }

  // A reply to /api/state or /api/answer: the state to show, or what went
  // wrong. A token refused (403, or 400 to /api/state, whose one field it
  // is) is forgotten and the candidate joins again.
  async function takeStateReply(reply, tokenOnly = false) {
    if (reply.status === 200 && reply.data) {
      showState(reply.data);
    } else if (reply.status === 403 || (tokenOnly && reply.status === 400)) {
      forgetToken();
      showJoin();
      showError(serverError(reply));
    } else if (reply.status === 409) {
      await refreshState();
    } else {
      showError(serverError(reply));
    }
  }

  async function refreshState() {
    await takeStateReply(await requestUntilDelivered("/api/state", { token }), true);
  }

  function showJoin() {
    countdown.stop();
    showOnly("join");
    element("code").focus();
  }

  async function join(event) {
    event.preventDefault();
    showError("");
    const fields = ["code", "surname", "name", "class"].map(element);
    fields.forEach((field) => field.removeAttribute("aria-invalid"));
    const code = element("code").value.trim();
    if (!/^[0-9]{6}$/.test(code)) {
      return refuseField(element("code"), texts.badCode);
    }
    const body = { code, seat: seatSecret() };
    if (!element("names").hidden) {
      for (const field of fields.slice(1)) {
        if (field.value.trim() === "") {
          return refuseField(field, texts.noName[field.name]);
        }
        body[field.name] = field.value.trim();
      }
    }
    const button = element("join-button");
    button.disabled = true;
    try {
      const reply = await request("/api/join", body);
      if (reply.status === 200 && reply.data && reply.data.token) {
        token = reply.data.token;
        localStorage.setItem(tokenKey, token);
        showState(reply.data.state);
      } else {
        refuseField(element(refusedField(reply)), serverError(reply));
      }
    } catch {
      showError(texts.offline);
    } finally {
      button.disabled = false;
    }
  }

  // The field a refused join points at: the surname for names that have
  // joined already (409), the name field whose words the server said, else
  // the code.
  function refusedField(reply) {
    if (reply.status === 409) {
      return "surname";
    }
    const said = reply.data && reply.data.error;
    const named = Object.keys(texts.noName).find((field) => texts.noName[field] === said);
    return named ?? "code";
  }

  function refuseField(field, text) {
    field.setAttribute("aria-invalid", "true");
    showError(text);
    field.focus();
  }

  function showState(state) {
    showError("");
    if (state.phase === "question") {
      showQuestion(state);
    } else {
      showFinished(state);
    }
  }

  function showQuestion(state) {
    showOnly("question");
    countdown.start(state.secondsLeft);
    if (state.number === shownNumber) {
      return; // the same question again: the marks made on it stay
    }
    shownNumber = state.number;
    element("question-number").textContent = texts.questionNumber(state.number, state.total);
    element("question-text").textContent = state.question.text;
    const kind = state.question.multiple ? "checkbox" : "radio";
    const answers = element("answers");
    answers.replaceChildren(
      ...state.question.answers.map((text, index) => {
        const label = document.createElement("label");
        label.className = "answer";
        const mark = document.createElement("input");
        mark.type = kind;
        mark.name = "answer";
        mark.value = String(index + 1);
        mark.id = `answer-${index + 1}`;
        label.htmlFor = mark.id;
        const caption = document.createElement("span");
        caption.textContent = text;
        label.append(mark, caption);
        return label;
      }),
    );
    element("question-legend").focus();
  }

  async function answer(event) {
    event.preventDefault();
    if (answering) {
      return;
    }
    const marks = [...element("answers").querySelectorAll("input:checked")].map((mark) =>
      Number(mark.value),
    );
    const single = element("answers").querySelector("input[type=radio]") !== null;
    if (single && marks.length === 0) {
      showError(texts.noOption);
      element("answer-1").focus();
      return;
    }
    showError("");
    answering = true;
    const button = element("next-button");
    button.disabled = true;
    try {
      const reply = await requestUntilDelivered("/api/answer", { token, number: shownNumber, marks });
      await takeStateReply(reply);
    } finally {
      answering = false;
      button.disabled = false;
    }
  }

  function showFinished(state) {
    const result = state.result;
    countdown.stop();
    showOnly("finished");
    element("result").hidden = !result;
    element("cut-short").hidden = !state.cutShort;
    element("result-hidden").hidden = !!result || !!state.cutShort;
    if (result) {
      element("result-right").textContent = texts.right(result.right);
      element("result-wrong").textContent = texts.wrong(result.wrong);
      element("result-share").textContent = result.share;
      const hasMark = result.mark !== null && result.mark !== undefined && result.mark !== "";
      element("result-mark").hidden = !hasMark;
      element("result-mark").textContent = hasMark ? texts.mark(result.mark) : "";
    }
    element("finished-heading").focus();
  }

  // The time left, counted down on the page from what the server last said;
  // at zero the server is asked, since it is the server that ends the attempt.
  // A screen reader is told the time left once, then each whole minute.
  const countdown = (() => {
    let deadline = 0;
    let timer = 0;
    let lastMinute = -1;

    const clock = (seconds) => {
      const minutes = Math.floor(seconds / 60);
      return `${String(minutes).padStart(2, "0")}:${String(seconds % 60).padStart(2, "0")}`;
    };

    function tick() {
      const left = Math.max(0, Math.ceil((deadline - performance.now()) / 1000));
      element("countdown").textContent = texts.timeLeft(clock(left));
      const minute = Math.ceil(left / 60);
      if (minute !== lastMinute && left > 0) {
        const said = lastMinute === -1 ? texts.timeLeft(clock(left)) : texts.minutesLeft(minute);
        element("countdown-note").textContent = said;
        lastMinute = minute;
      }
      if (left === 0) {
        stop();
        element("countdown-note").textContent = texts.timeIsUp;
        askWhenTimeIsUp();
      }
    }

    async function askWhenTimeIsUp() {
      // The server's clock may be a little behind the page's: ask again
      // until it has ended the attempt or given more time.
      await sleep(1000);
      await refreshState();
    }

    function start(secondsLeft) {
      stop();
      const shown = secondsLeft !== null && secondsLeft !== undefined;
      element("countdown").hidden = !shown;
      if (!shown) {
        return;
      }
      deadline = performance.now() + secondsLeft * 1000;
      tick();
      if (secondsLeft > 0) {
        timer = setInterval(tick, 250);
      }
    }

    function stop() {
      clearInterval(timer);
      timer = 0;
    }

    return { start, stop };
  })();

  async function load() {
    element("join").addEventListener("submit", join);
    element("question").addEventListener("submit", answer);
    const reply = await requestUntilDelivered("/api/session");
    if (reply.status !== 200 || !reply.data) {
      showError(serverError(reply));
      return;
    }
    const session = reply.data;
    element("title").textContent = session.title;
    document.title = `${session.title} — Тест`;
    element("names").hidden = !session.askName;
    if (Number.isInteger(session.timeLimitMinutes)) {
      element("code-hint").textContent += `. ${texts.timeLimit(session.timeLimitMinutes)}`;
    }
    // The session gives no id of its own: its title stands for it.
    tokenKey = `examhall-token-${session.title}`;
    seatKey = `examhall-seat-${session.title}`;
    token = localStorage.getItem(tokenKey);
    if (token) {
      await refreshState();
    } else {
      showJoin();
    }
  }

  load();
})();
