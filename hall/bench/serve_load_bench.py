"""The benchmark of examhall --serve: CANDIDATES simulated candidates on
loopback joining a test of QUESTIONS questions with names asked and
answering every one as fast as they can, each answer stored before its reply.
Prints, flat out and then paced to about 1,000 answers a second, answers a
second, the p50 and p99 of an answer's round trip, and the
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


def run(examhall, test, count, pause, home):
    """One session of the test: the answers a second, the answers' round
    trips, and the program's CPU seconds and peak kilobytes."""
    hall = serve_load.Hall(examhall, test, serve_load.free_port(), home).start()
    try:
        cpu_before, _ = hall.usage()
        candidates = [serve_load.Candidate(seat, hall.port, hall.code, pause)
                      for seat in range(count)]
        started = time.perf_counter()
        asyncio.run(answer_all(candidates))
        elapsed = time.perf_counter() - started
        cpu_after, peak = hall.usage()
    finally:
        stopped = hall.terminate()
    latencies = [t for c in candidates for t in c.latencies]
    if stopped != 0:
        sys.exit(f"serve_load_bench: examhall stopped with {stopped}")
    return len(latencies) / elapsed, latencies, cpu_after - cpu_before, peak, elapsed


def report(title, figures, wanted):
    rate, latencies, cpu, peak, elapsed = figures
    if len(latencies) != wanted:
        sys.exit(f"serve_load_bench: {len(latencies)} answers of {wanted}")
    print(title)
    print(f"  answers/s  {rate:.0f}   ({len(latencies)} in {elapsed:.2f} s, joins included)")
    print(f"  latency    p50 {serve_load.percentile(latencies, 0.5) * 1000:.2f} ms   "
          f"p99 {serve_load.percentile(latencies, 0.99) * 1000:.2f} ms")
    print(f"  examhall   CPU {cpu:.2f} s   peak RSS {peak / 1024:.1f} MB")


def main():
    examhall, writer = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    questions = int(sys.argv[4]) if len(sys.argv) > 4 else 40
    with tempfile.TemporaryDirectory(prefix="serve-load-") as home:
        test = os.path.join(home, "Нагрузка.kvt")
        subprocess.run([writer, str(questions), test], check=True)
        client = time.process_time()
        flat_out = run(examhall, test, count, 0.0, os.path.join(home, "flat-out"))
        client = time.process_time() - client
        # The same candidates paced to about 1,000 answers a second in all (a
        # pause a little shorter than 300 ms each, for the joins and the tail):
        # the round trip of an answer when the server is not the queue.
        paced = run(examhall, test, count, count / 1250, os.path.join(home, "paced"))
    print(f"serve_load_bench: {count} candidates x {questions} questions on loopback, "
          f"every answer durable (SQLite WAL, synchronous=FULL, a commit per batch)")
    report(f"as fast as they can (the load generator's own CPU {client:.2f} s):", flat_out,
           count * questions)
    report("paced to about 1,000 answers a second:", paced, count * questions)


if __name__ == "__main__":
    main()
