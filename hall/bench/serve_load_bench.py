"""The benchmark of examhall --serve: CANDIDATES simulated candidates on
loopback joining a test of QUESTIONS questions with names asked and
answering every one as fast as they can, each answer stored before its reply.
Prints answers a second, the p50 and p99 of an answer's round trip, and the
program's CPU time and peak memory. It fails only when the run does not
finish within its bound.

Usage: serve_load_bench.py EXAMHALL SERVED_TEST_WRITER [CANDIDATES] [QUESTIONS]"""

import asyncio
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "test_support"))
import serve_load  # noqa: E402

BOUND_SECONDS = 300


async def answer_all(candidates):
    stop = asyncio.Event()
    await asyncio.wait_for(asyncio.gather(*(c.run(stop) for c in candidates)), BOUND_SECONDS)


def main():
    examhall, writer = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    questions = int(sys.argv[4]) if len(sys.argv) > 4 else 40
    with tempfile.TemporaryDirectory(prefix="serve-load-") as home:
        test = os.path.join(home, "Нагрузка.kvt")
        subprocess.run([writer, str(questions), test], check=True)
        hall = serve_load.Hall(examhall, test, serve_load.free_port(), home).start()
        try:
            cpu_before, _ = hall.usage()
            candidates = [serve_load.Candidate(seat, hall.port, hall.code)
                          for seat in range(count)]
            started = time.perf_counter()
            asyncio.run(answer_all(candidates))
            elapsed = time.perf_counter() - started
            cpu_after, peak = hall.usage()
        finally:
            stopped = hall.terminate()
    latencies = [t for c in candidates for t in c.latencies]
    answers = len(latencies)
    if answers != count * questions or stopped != 0:
        sys.exit(f"serve_load_bench: {answers} answers of {count * questions}, exit {stopped}")
    print(f"serve_load_bench: {count} candidates x {questions} questions on loopback, "
          f"every answer durable (SQLite WAL, synchronous=FULL)")
    print(f"  answers/s  {answers / elapsed:.0f}   ({answers} in {elapsed:.2f} s, joins included)")
    print(f"  latency    p50 {serve_load.percentile(latencies, 0.5) * 1000:.2f} ms   "
          f"p99 {serve_load.percentile(latencies, 0.99) * 1000:.2f} ms")
    print(f"  examhall   CPU {cpu_after - cpu_before:.2f} s   peak RSS {peak / 1024:.1f} MB")


if __name__ == "__main__":
    main()
