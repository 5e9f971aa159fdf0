"""A small DevTools-protocol driver for headless Chromium: one browser, pages at a phone's
viewport, commands, events and script evaluation. Finds chromium on PATH or in KF_CHROMIUM."""
import asyncio
import itertools
import json
import os
import re
import shutil
import subprocess
import tempfile

import websockets


def chromium_path():
    path = os.environ.get("KF_CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not path:
        raise RuntimeError("no chromium on PATH (scripts/setup.sh --web installs it), or set KF_CHROMIUM")
    return path


class Browser:
    """Chromium with a fresh profile, driven over one flattened DevTools connection."""

    async def start(self):
        self.profile = tempfile.mkdtemp(prefix="kf-chromium-")
        args = [chromium_path(), "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                "--no-first-run", "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root without it
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        url = await asyncio.get_running_loop().run_in_executor(None, self._devtools_url)
        self.ws = await websockets.connect(url, max_size=None)
        self.ids = itertools.count(1)
        self.pending, self.listeners = {}, []
        self.reader = asyncio.ensure_future(self._read())
        return self

    def _devtools_url(self):
        for line in self.proc.stderr:
            m = re.search(r"DevTools listening on (ws://\S+)", line)
            if m:
                return m.group(1)
        raise RuntimeError("chromium exited before its DevTools address")

    async def _read(self):
        async for raw in self.ws:
            msg = json.loads(raw)
            if "id" in msg and msg["id"] in self.pending:
                self.pending.pop(msg["id"]).set_result(msg)
            else:
                for listener in list(self.listeners):
                    listener(msg)

    async def send(self, method, session=None, **params):
        i = next(self.ids)
        fut = asyncio.get_running_loop().create_future()
        self.pending[i] = fut
        msg = {"id": i, "method": method, "params": params}
        if session:
            msg["sessionId"] = session
        await self.ws.send(json.dumps(msg))
        reply = await asyncio.wait_for(fut, 60)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    async def new_page(self, width=390, height=844, dpr=3):
        """A page at a phone's viewport, with touch."""
        target = (await self.send("Target.createTarget", url="about:blank"))["targetId"]
        session = (await self.send("Target.attachToTarget", targetId=target, flatten=True))["sessionId"]
        page = Page(self, target, session)
        for domain in ("Page", "Runtime", "Network"):
            await page.send(domain + ".enable")
        await page.viewport(width, height, dpr)
        await page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        return page

    async def close(self):
        try:
            await self.send("Browser.close")
        except Exception:
            pass
        self.reader.cancel()
        await self.ws.close()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stderr.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session
        self.events = []
        browser.listeners.append(self._on_event)

    def _on_event(self, msg):
        if msg.get("sessionId") == self.session:
            self.events.append(msg)

    async def send(self, method, **params):
        return await self.browser.send(method, self.session, **params)

    async def viewport(self, width, height, dpr=3):
        await self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                        deviceScaleFactor=dpr, mobile=True)

    async def eval(self, expression):
        r = await self.send("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"page script failed: {r['exceptionDetails'].get('exception', {}).get('description')}")
        return r["result"].get("value")

    async def wait_for(self, expression, timeout=20):
        """Waits until the page's expression is truthy and answers its value."""
        loop = asyncio.get_running_loop()
        end = loop.time() + timeout
        while True:
            value = await self.eval(expression)
            if value:
                return value
            if loop.time() > end:
                raise TimeoutError(f"page never had: {expression}")
            await asyncio.sleep(0.1)

    async def goto(self, url, reload=False):
        self.events.clear()
        if reload:
            await self.send("Page.reload", ignoreCache=False)
        else:
            await self.send("Page.navigate", url=url)
        await self.wait_for("document.readyState === 'complete'")

    def responses(self):
        return [e["params"]["response"] for e in self.events if e.get("method") == "Network.responseReceived"]

    async def touch(self, kind, points):
        await self.send("Input.dispatchTouchEvent", type=kind,
                        touchPoints=[{"x": x, "y": y, "id": i} for i, x, y in points])

    async def close(self):
        self.browser.listeners.remove(self._on_event)
        await self.browser.send("Target.closeTarget", targetId=self.target)
