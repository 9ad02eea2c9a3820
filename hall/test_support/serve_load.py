"""Candidates of `examhall --serve` simulated over loopback: the program
started on a test, and clients on raw HTTP/1.1 keep-alive sockets that join
and answer every question as the page does (a lost reply is sent again with
the same token and number). Shared by the benchmark and the kill test; the
standard library only."""

import asyncio
import json
import os
import random
import socket
import subprocess
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Hall:
    """examhall --serve on a test and port, its data folder of its own."""

    def __init__(self, examhall, test, port, home, extra=()):
        self.command = [examhall, "--serve", test, "--port", str(port), *extra]
        self.port = port
        self.env = dict(os.environ, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                        XDG_CONFIG_HOME=os.path.join(home, "config"))
        os.makedirs(home, exist_ok=True)
        self.log = os.path.join(home, "examhall.log")
        self.process = None
        self.code = None
        self.database = None

    def start(self, timeout=30):
        """Starts the program and reads its first lines; the code and the
        database's path are in them."""
        self.code = self.database = None
        self.lines = []
        # Its warnings go to a file: a pipe no one reads would stop it once full.
        with open(self.log, "a") as log:
            self.process = subprocess.Popen(self.command, env=self.env, stdout=subprocess.PIPE,
                                            stderr=log, text=True)
        deadline = time.monotonic() + timeout
        while self.database is None:
            line = self.process.stdout.readline()
            if not line or time.monotonic() > deadline:
                with open(self.log) as log:
                    raise RuntimeError("examhall did not start: " + log.read()[-2000:])
            self.lines.append(line.rstrip("\n"))
            if line.startswith("Код: "):
                self.code = line.split(": ", 1)[1].strip()
            if line.startswith("База: "):
                self.database = line.split(": ", 1)[1].strip()
        return self

    def kill(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()

    def terminate(self, timeout=30):
        self.process.terminate()
        code = self.process.wait(timeout)
        self.process.stdout.close()
        return code

    def usage(self):
        """CPU seconds (user + system) and peak resident kilobytes, from /proc."""
        pid = self.process.pid
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        ticks = os.sysconf("SC_CLK_TCK")
        cpu = (int(fields[11]) + int(fields[12])) / ticks
        peak = 0
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmHWM:"):
                    peak = int(line.split()[1])
        return cpu, peak


class Connection:
    """One keep-alive HTTP/1.1 connection; reconnects when it is closed."""

    def __init__(self, port):
        self.port = port
        self.reader = None
        self.writer = None

    async def close(self):
        if self.writer is not None:
            self.writer.close()
            try:
                await self.writer.wait_closed()
            except OSError:
                pass
        self.reader = self.writer = None

    async def post(self, path, body):
        """The status and JSON of the reply; raises OSError (or
        asyncio.IncompleteReadError) when the connection fails."""
        if self.writer is None:
            self.reader, self.writer = await asyncio.open_connection("127.0.0.1", self.port)
        data = json.dumps(body).encode()
        self.writer.write(
            f"POST {path} HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            f"Content-Length: {len(data)}\r\n\r\n".encode() + data)
        try:
            await self.writer.drain()
            head = await self.reader.readuntil(b"\r\n\r\n")
            lines = head.decode("latin-1").split("\r\n")
            status = int(lines[0].split()[1])
            length = 0
            for line in lines[1:]:
                name, _, value = line.partition(":")
                if name.strip().lower() == "content-length":
                    length = int(value)
            payload = await self.reader.readexactly(length)
        except (OSError, asyncio.IncompleteReadError, asyncio.LimitOverrunError, ValueError):
            await self.close()
            raise OSError("connection lost")
        return status, json.loads(payload) if payload else {}


class Candidate:
    """Joins under a name of its own and answers each question, the first
    answer of a single one, the first and third of a multiple one. Every
    answer that got 200 is in `acknowledged` as (number, marks)."""

    def __init__(self, seat, port, code, pause=0.0):
        self.seat = seat
        self.pause = pause  # the mean seconds between a reply and the next answer
        self.connection = Connection(port)
        self.code = code
        self.token = None
        self.state = None
        self.acknowledged = []
        self.latencies = []
        self.lost_join = False

    async def request(self, path, body, stop):
        """Sends until a reply comes, as the page does, pausing a little
        while the server is away; None once stop is set. The second value
        tells whether it was sent more than once."""
        sent = 0
        while not stop.is_set():
            try:
                sent += 1
                return await self.connection.post(path, body), sent > 1
            except OSError:
                await asyncio.sleep(0.05)
        return None, sent > 1

    async def run(self, stop):
        names = {"surname": "Ученик", "name": f"N{self.seat}", "class": "9А"}
        reply, again = await self.request("/api/join", dict(names, code=self.code), stop)
        if reply is None:
            return
        status, body = reply
        # A join taken whose reply was lost leaves the name taken and its
        # token unknown: on the page, the teacher allows another seat.
        if status == 409 and again:
            self.lost_join = True
            return
        if status != 200:
            raise AssertionError(f"join: {status} {body}")
        self.token, self.state = body["token"], body["state"]
        rng = random.Random(self.seat)
        while self.state["phase"] == "question" and not stop.is_set():
            if self.pause:
                await asyncio.sleep(rng.uniform(0, 2 * self.pause))
            number = self.state["number"]
            marks = [1, 3] if self.state["question"]["multiple"] else [1]
            started = time.perf_counter()
            reply, _ = await self.request(
                "/api/answer", {"token": self.token, "number": number, "marks": marks}, stop)
            if reply is None:
                return
            status, body = reply
            if status != 200:
                raise AssertionError(f"answer {number}: {status} {body}")
            self.latencies.append(time.perf_counter() - started)
            self.acknowledged.append((number, marks))
            self.state = body
        await self.connection.close()


def percentile(values, share):
    ordered = sorted(values)
    if not ordered:
        return 0.0
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]
