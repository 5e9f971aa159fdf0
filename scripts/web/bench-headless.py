#!/usr/bin/env python3
"""The seeded first level of docs/shots.json played headless three ways, one run each: natively
(build/release/ketterfall --headless), in node and in headless Chromium (the WebAssembly build of
build/web-cmake), printing simulated seconds per wall second for each and the browser's share of
the native speed. Run after scripts/build.sh and scripts/web.sh."""
import asyncio
import functools
import http.server
import json
import os
import re
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
WEB = os.path.join(ROOT, "build", "web-cmake")
FIGURES = re.compile(r"frames (\d+), simulated ([\d.]+) s, wall ([\d.]+) s")
LEVEL = re.compile(r"level \d+: rolls (\d+), obstacles broken (\d+), money (\d+)")


def native():
    program = os.path.join(ROOT, "build", "release", "ketterfall")
    with tempfile.TemporaryDirectory() as data:
        report = os.path.join(data, "r.json")
        subprocess.run([program, "--headless", "--script", os.path.join(ROOT, "docs", "shots.json"), "--levels", "1",
                        "--data-dir", data, "--report", report], check=True, capture_output=True)
        r = json.load(open(report))
    level = r["levels"][0]
    return r["simulatedSeconds"], r["wallSeconds"], (level["rolls"], level["obstaclesBroken"], level["moneyEarned"])


def parse(lines):
    text = "\n".join(lines)
    figures, level = FIGURES.search(text), LEVEL.search(text)
    if not figures or not level:
        raise SystemExit("bench-headless: the run printed no figures:\n" + text)
    return float(figures.group(2)), float(figures.group(3)), tuple(int(g) for g in level.groups())


def node():
    out = subprocess.run(["node", "--no-experimental-fetch", "ketterfall_headless.js"], cwd=WEB, check=True,
                         capture_output=True, text=True).stdout
    return parse(out.splitlines())


async def browser_run(url):
    browser = cdp.Browser()
    try:
        page = await cdp.open_page(browser, url)
        for _ in range(1200):
            await page.evaluate("1")  # reads the console messages that arrived
            if any(text.startswith("exit ") for _, text in page.console):
                break
            await asyncio.sleep(0.1)
        return parse([text for _, text in page.console])
    finally:
        browser.close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def chromium():
    handler = functools.partial(QuietHandler, directory=WEB)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        return asyncio.run(browser_run(f"http://127.0.0.1:{server.server_address[1]}/headless.html"))
    finally:
        server.shutdown()


def main():
    rows = [("native", *native()), ("node", *node()), ("chromium", *chromium())]
    nativeSpeed = rows[0][1] / rows[0][2]
    for name, simulated, wall, level in rows:
        speed = simulated / wall
        print(f"{name:9s} simulated {simulated:6.2f} s  wall {wall:6.3f} s  simulated/wall {speed:7.1f}"
              f"  ({speed / nativeSpeed:5.1%} of native)  rolls {level[0]}, broken {level[1]}, money {level[2]}")


if __name__ == "__main__":
    main()
