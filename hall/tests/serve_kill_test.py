"""examhall --serve killed (SIGKILL) at random moments while candidates
answer as fast as they can, each time started again on the same test and
port; the candidates send again what got no reply, as the page does. At the
end the database, opened read-only, must hold every answer that got 200
exactly once, with the marks sent, each candidate's answers numbered from 1
without a gap, and an attempt ended exactly when all its questions are
answered, its file written. The run's number, which draws its random
moments, is printed, and taken from SERVE_KILL_RUN when set.

Usage: serve_kill_test.py EXAMHALL SERVED_TEST_WRITER [KILLS]"""

import asyncio
import os
import random
import sqlite3
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "test_support"))
import serve_load  # noqa: E402

QUESTIONS = 30
SEATS = 40  # candidates answering at once; one who finishes gives way to a new one
BOUND_SECONDS = 240


async def seat(first, port, code, stop, everyone):
    number = first
    while not stop.is_set():
        candidate = serve_load.Candidate(number, port, code)
        everyone.append(candidate)
        await candidate.run(stop)
        number += SEATS


async def load_and_kill(hall, kills, rng):
    stop = asyncio.Event()
    everyone = []
    seats = [asyncio.create_task(seat(k, hall.port, hall.code, stop, everyone))
             for k in range(SEATS)]
    for _ in range(kills):
        await asyncio.sleep(rng.uniform(0.05, 0.6))
        hall.kill()
        hall.start()
    await asyncio.sleep(0.3)
    stop.set()
    await asyncio.gather(*seats)
    return everyone


def check(database, everyone):
    connection = sqlite3.connect(f"file:{database}?mode=ro", uri=True)
    faults = []
    answered = 0
    for candidate in everyone:
        if candidate.token is None:
            continue
        rows = connection.execute(
            "SELECT number, marks FROM answers WHERE token = ? ORDER BY number",
            (candidate.token,)).fetchall()
        numbers = [number for number, _ in rows]
        stored = dict(rows)
        if numbers != list(range(1, len(numbers) + 1)):
            faults.append(f"{candidate.token}: numbers {numbers}")
        for number, marks in candidate.acknowledged:
            answered += 1
            if numbers.count(number) != 1:
                faults.append(f"{candidate.token}: answer {number} kept {numbers.count(number)}")
            elif stored[number] != "".join(map(str, marks)):
                faults.append(f"{candidate.token}: answer {number} kept as {stored[number]}")
        # At most the one sent when the load stopped is kept without its reply.
        if not len(candidate.acknowledged) <= len(numbers) <= len(candidate.acknowledged) + 1:
            faults.append(f"{candidate.token}: {len(numbers)} kept, "
                          f"{len(candidate.acknowledged)} acknowledged")
        ending, exported = connection.execute(
            "SELECT ending, exported FROM candidates WHERE token = ?",
            (candidate.token,)).fetchone()
        finished = len(numbers) == QUESTIONS
        if ending != (1 if finished else 0) or exported != (1 if finished else 0):
            faults.append(f"{candidate.token}: {len(numbers)} answers, ending {ending}, "
                          f"exported {exported}")
    connection.close()
    return faults, answered


def main():
    examhall, writer = sys.argv[1], sys.argv[2]
    kills = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    run = int(os.environ.get("SERVE_KILL_RUN", random.randrange(1 << 32)))
    print(f"serve_kill_test: run {run} (SERVE_KILL_RUN={run} repeats it)", flush=True)
    rng = random.Random(run)
    with tempfile.TemporaryDirectory(prefix="serve-kill-") as home:
        test = os.path.join(home, "Под нагрузкой.kvt")
        subprocess.run([writer, str(QUESTIONS), test], check=True)
        hall = serve_load.Hall(examhall, test, serve_load.free_port(), home).start()
        code = hall.code
        everyone = asyncio.run(asyncio.wait_for(load_and_kill(hall, kills, rng), BOUND_SECONDS))
        # Started once more and stopped as usual: the attempts whose end the
        # kills cut off are ended and written on the way.
        hall.kill()
        hall.start()
        if hall.code != code:
            sys.exit(f"serve_kill_test: the session was not resumed ({code}, then {hall.code})")
        stopped = hall.terminate()
        if stopped != 0:
            with open(hall.log) as log:
                sys.exit(f"serve_kill_test: examhall stopped by SIGTERM with {stopped}:\n"
                         + log.read()[-3000:])
        faults, answered = check(hall.database, everyone)
    joined = sum(1 for c in everyone if c.token is not None)
    lost = sum(1 for c in everyone if c.lost_join)
    print(f"serve_kill_test: {kills} kills, {joined} candidates answering, {answered} answers "
          f"acknowledged; {lost} joins taken whose reply the kill lost")
    if faults:
        print("\n".join(faults[:40]))
        sys.exit(f"serve_kill_test: {len(faults)} faults (run {run})")
    print("serve_kill_test: every acknowledged answer is kept once")


if __name__ == "__main__":
    main()
