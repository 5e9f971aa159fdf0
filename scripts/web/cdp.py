"""A small driver for Debian's headless Chromium over its DevTools protocol (python3-websockets):
opens a page, evaluates expressions in it and collects what its console says."""
import asyncio
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websockets


def chromium_path():
    found = os.environ.get("KF_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not found:
        raise SystemExit("cdp: no chromium on PATH (set KF_CHROMIUM)")
    return found


class Browser:
    def __init__(self, width=390, height=844, scale=3):
        self.profile = tempfile.mkdtemp(prefix="kf-chromium-")
        flags = ["--headless=new", "--disable-gpu", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--no-first-run", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                 f"--window-size={width},{height}", f"--force-device-scale-factor={scale}"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start as root otherwise
        self.process = subprocess.Popen([chromium_path(), *flags, "about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        while not os.path.exists(port_file) or not open(port_file).read().strip():
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise SystemExit("cdp: chromium did not start")
            time.sleep(0.1)
        self.port = int(open(port_file).read().split()[0])

    def page_socket(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as answer:
            targets = json.load(answer)
        return next(t["webSocketDebuggerUrl"] for t in targets if t["type"] == "page")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, socket):
        self.socket = socket
        self.next_id = 0
        self.console = []

    async def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        await self.socket.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(await self.socket.recv())
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.console.append((message["params"]["type"], " ".join(str(a.get("value", a.get("description", ""))) for a in args)))
            elif message.get("method") == "Runtime.exceptionThrown":
                self.console.append(("exception", message["params"]["exceptionDetails"].get("text", "")))
            if message.get("id") == mine:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    async def evaluate(self, expression):
        result = await self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text', '')}")
        return result.get("result", {}).get("value")

    async def wait_for(self, expression, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            value = await self.evaluate(expression)
            if value:
                return value
            await asyncio.sleep(0.1)
        return None


async def open_page(browser, url):
    socket = await websockets.connect(browser.page_socket(), max_size=64 * 1024 * 1024)
    page = Page(socket)
    await page.call("Runtime.enable")
    await page.call("Page.enable")
    await page.call("Page.navigate", url=url)
    return page
