#!/usr/bin/env python3
"""Runs every test of a ctest build folder once, each on its own, and prints the
peak memory (maximum resident set size) of the largest test processes.

scripts/test.sh caps its parallel test jobs by the machine's memory divided by
the largest figure this prints; run it again when tests grow heavier:

    python3 scripts/test-memory.py build [build-asan]
"""
import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def tests_of(build):
    out = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
    for t in json.loads(out)["tests"]:
        env = dict(os.environ)
        for p in t.get("properties", []):
            if p["name"] == "ENVIRONMENT":
                env.update(kv.split("=", 1) for kv in p["value"])
            elif p["name"] == "ENVIRONMENT_MODIFICATION":
                for mod in p["value"]:
                    key, op_value = mod.split("=", 1)
                    op, _, value = op_value.partition(":")
                    if op == "set":
                        env[key] = value
        cwd = next((p["value"] for p in t.get("properties", []) if p["name"] == "WORKING_DIRECTORY"), build)
        yield t["name"], t["command"], env, cwd


def peak_kib(name, command, env, cwd):
    proc = subprocess.Popen(command, env=env, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return name, usage.ru_maxrss, proc.returncode


def main():
    builds = sys.argv[1:] or ["build"]
    jobs = max(1, (os.cpu_count() or 2) // 2)
    for build in builds:
        with ThreadPoolExecutor(jobs) as pool:
            results = list(pool.map(lambda t: peak_kib(*t), tests_of(build)))
        results.sort(key=lambda r: -r[1])
        print(f"{build}: {len(results)} tests, largest peaks (MiB):")
        for name, kib, rc in results[:8]:
            print(f"  {kib / 1024:8.0f}  {name}{'' if rc == 0 else f'  (exit {rc})'}")


if __name__ == "__main__":
    main()
