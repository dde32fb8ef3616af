#!/usr/bin/env python3
"""Whole-process timings of commands run in turn, the last one the floor.

    bench/interleave.py N CMD1 [ARGS] -- FLOOR [ARGS]

Each command runs once to warm the caches, then N times, interleaved, so a busy machine slows
every side alike. Prints the medians of wall time, CPU time (user + system of the child) and peak
resident memory, each with its ratio to the floor's. A run that exits non-zero is counted and left
out of the figures.
"""
import os
import statistics
import subprocess
import sys
import time


def main() -> int:
    if len(sys.argv) < 3 or "--" not in sys.argv:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    runs = int(sys.argv[1])
    commands = [[]]
    for arg in sys.argv[2:]:
        if arg == "--":
            commands.append([])
        else:
            commands[-1].append(arg)
    for command in commands:
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    results = [{"wall": [], "cpu": [], "peak": [], "failed": 0} for _ in commands]
    for _ in range(runs):
        for command, result in zip(commands, results):
            start = time.perf_counter_ns()
            child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, status, usage = os.wait4(child.pid, 0)
            wall_ms = (time.perf_counter_ns() - start) / 1e6
            if os.waitstatus_to_exitcode(status) != 0:
                result["failed"] += 1
                continue
            result["wall"].append(wall_ms)
            result["cpu"].append((usage.ru_utime + usage.ru_stime) * 1e3)
            result["peak"].append(usage.ru_maxrss / 1024)
    if not results[-1]["wall"]:
        print("the floor never exited 0", file=sys.stderr)
        return 1
    floor = {key: statistics.median(results[-1][key]) for key in ("wall", "cpu", "peak")}
    for command, result in zip(commands, results):
        if not result["wall"]:
            print(f"{' '.join(command)}: every run failed ({result['failed']})")
            continue
        median = {key: statistics.median(result[key]) for key in ("wall", "cpu", "peak")}
        print(f"{' '.join(command)}\n  wall {median['wall']:.1f} ms ({median['wall'] / floor['wall']:.3f}),"
              f" range {min(result['wall']):.0f}-{max(result['wall']):.0f}; cpu {median['cpu']:.1f} ms"
              f" ({median['cpu'] / floor['cpu']:.3f}); peak {median['peak']:.1f} MB"
              f" ({median['peak'] / floor['peak']:.3f}); runs {len(result['wall'])}, failed {result['failed']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
