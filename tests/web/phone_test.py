"""The web build as a phone app, in headless Chromium at a phone's viewport: installable, offline
from its worker, one build at a time, a page that neither scrolls, zooms nor opens a menu, the
frame inside the safe area, the page's hide as the pause, and HTTPS to the local network.
The page is the fixture's stand-in for the game's, made a phone app by scripts/web/add_phone.py
and served by scripts/web/serve.py, as scripts/web.sh does with the real build."""
import asyncio
import json
import os
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(__file__))
try:
    from cdp import Browser, chromium_path  # noqa: E402
    chromium_path()
except (ImportError, RuntimeError) as e:  # what scripts/setup.sh --web installs is not there
    print(f"skipped: {e}")
    sys.exit(77)

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
FIXTURE = os.path.join(os.path.dirname(__file__), "fixture")
SHOT = os.path.join(ROOT, "docs", "screenshot-platform.png")
PY = sys.executable


def stage(folder, build_id):
    """The fixture page as build BUILD_ID in FOLDER, over whatever build was there."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(FIXTURE, folder)
    game = os.path.join(folder, "game.js")
    with open(game) as f:
        text = f.read().replace("@GAME_BUILD@", build_id)
    with open(game, "w") as f:
        f.write(text)
    subprocess.run([PY, os.path.join(ROOT, "scripts", "web", "add_phone.py"), folder, "--build-id", build_id,
                    "--icon-shot", SHOT], check=True, stdout=subprocess.DEVNULL)


class Server:
    def __init__(self, folder, *tls):
        self.folder, self.tls = folder, list(tls)

    def start(self, port=0):
        self.proc = subprocess.Popen([PY, os.path.join(ROOT, "scripts", "web", "serve.py"), self.folder,
                                      "--port", str(port), "--quiet", *self.tls],
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline()
        if not line:
            raise RuntimeError(f"serve.py did not start (status {self.proc.wait()})")
        self.port = int(line.rsplit(":", 1)[1])
        self.url = f"{'https' if '--cert' in self.tls else 'http'}://127.0.0.1:{self.port}/"
        return self

    def stop(self):
        os.kill(self.proc.pid, signal.SIGTERM)
        self.proc.wait(10)
        self.proc.stdout.close()


class PhoneTest(unittest.IsolatedAsyncioTestCase):
    async def asyncSetUp(self):
        asyncio.get_running_loop().slow_callback_duration = 60  # staging and servers start blocking
        self.tmp = tempfile.mkdtemp(prefix="kf-phone-")
        self.folder = os.path.join(self.tmp, "web")
        stage(self.folder, "build-a")
        self.server = Server(self.folder).start()
        self.browser = await Browser().start()
        self.page = await self.browser.new_page()

    async def asyncTearDown(self):
        await self.browser.close()
        if self.server.proc.poll() is None:
            self.server.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)

    async def visit(self, page=None, query=""):
        page = page or self.page
        await page.goto(self.server.url + query)
        try:
            await page.wait_for("window.fixtureGame && fixtureGame.loaded")
        except TimeoutError as e:
            state = await page.eval("navigator.serviceWorker.getRegistration().then(r => JSON.stringify({"
                                    "controller: !!navigator.serviceWorker.controller, active: r && !!r.active,"
                                    " waiting: r && !!r.waiting, installing: r && !!r.installing, page: ketterfallPhone.buildId}))")
            raise TimeoutError(f"{e}; workers: {state}") from None
        return page

    async def controlled(self):
        await self.page.wait_for("navigator.serviceWorker.controller !== null")

    async def test_installable_and_a_broken_manifest_is_reported(self):
        with open(os.path.join(self.folder, "manifest.webmanifest")) as f:
            good = json.load(f)
        cases = [
            ("as built", good, False),
            ("no icons", {k: v for k, v in good.items() if k != "icons"}, True),
            ("icon missing", {**good, "icons": [{**i, "src": "gone-" + i["src"]} for i in good["icons"]]}, True),
        ]
        for n, (name, body, broken) in enumerate(cases):
            with self.subTest(name):
                # Each case is an origin of its own: no worker or manifest of an earlier case.
                folder = os.path.join(self.tmp, f"case-{n}")
                shutil.copytree(self.folder, folder)
                with open(os.path.join(folder, "manifest.webmanifest"), "w") as f:
                    json.dump(body, f)
                server = Server(folder).start()
                try:
                    page = await self.browser.new_page()
                    await page.goto(server.url)
                    await page.wait_for("navigator.serviceWorker.controller !== null")
                    errors = (await page.send("Page.getInstallabilityErrors"))["installabilityErrors"]
                    self.assertEqual(bool(errors), broken, errors)
                    await page.close()
                finally:
                    server.stop()

    async def test_second_visit_plays_offline_from_the_worker(self):
        await self.visit()
        await self.controlled()
        self.server.stop()
        await self.page.send("Network.setCacheDisabled", cacheDisabled=True)
        await self.page.goto(None, reload=True)
        await self.page.wait_for("window.fixtureGame && fixtureGame.loaded")
        responses = [r for r in self.page.responses() if r["url"].startswith(self.server.url)]
        self.assertTrue(any(r["url"].endswith("game.js") for r in responses), responses)
        self.assertEqual([r["url"] for r in responses if not r.get("fromServiceWorker")], [])
        # What the game asks of other hosts fails as a failed request and the page goes on.
        failed = await self.page.eval("fetch('http://127.0.0.1:9/remote-config.json').then(() => 'answered', e => e.name)")
        self.assertEqual(failed, "TypeError")

    async def test_new_build_replaces_the_old_whole_and_keeps_progress(self):
        await self.visit()
        await self.controlled()
        self.assertEqual(await self.page.eval("fixtureGame.progress(120)"), 120)
        stage(self.folder, "build-b")
        await self.visit()  # still build A: its worker answers while B's installs
        await self.page.wait_for("navigator.serviceWorker.getRegistration().then(r => r && r.waiting !== null)")
        ids = "ketterfallPhone.workerBuildId().then(w => [ketterfallPhone.buildId, fixtureGame.buildId, w])"
        # A reload while the page still holds build A: B takes over before the game loads, or the
        # page plays A; never the page of one and the game of the other.
        await self.visit()
        self.assertEqual(len(set(await self.page.eval(ids))), 1)
        # The player comes back later: the game opened afresh, as a phone reopens it.
        await self.page.close()
        self.page = await self.visit(await self.browser.new_page())
        self.assertEqual(await self.page.eval(ids), ["build-b", "build-b", "build-b"])
        self.assertEqual(await self.page.eval("caches.keys()"), ["ketterfall-build-b"])
        self.assertEqual(await self.page.eval("fixtureGame.progress()"), 120)
        self.assertIn(await self.page.eval("ketterfallPhone.persisted"), (True, False))

    async def test_touch_neither_scrolls_zooms_opens_a_menu_nor_counts_a_second_finger(self):
        await self.visit()
        prevented = await self.page.eval(
            "(() => { const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
            " document.getElementById('canvas').dispatchEvent(e); return e.defaultPrevented; })()")
        self.assertTrue(prevented)
        x, y = 195, 500
        await self.page.touch("touchStart", [(0, x, y)])
        await asyncio.sleep(1.5)
        await self.page.touch("touchStart", [(0, x, y), (1, 300, 300)])  # a second finger, elsewhere
        await self.page.touch("touchMove", [(0, x, y)])  # ... and up again: only the first is left
        await asyncio.sleep(1.5)
        for step in range(1, 31):
            await self.page.touch("touchMove", [(0, x, y - 10 * step)])
        await self.page.touch("touchEnd", [])
        await asyncio.sleep(0.2)
        state = await self.page.eval("[scrollY, visualViewport.scale, fixtureGame.inputs]")
        self.assertEqual(state[:2], [0, 1])
        self.assertEqual(state[2], [["down", x, y], ["up", x, y - 300]])

    async def test_frame_lies_inside_the_safe_area_at_the_buffer_cap(self):
        cases = [  # viewport, insets (top, right, bottom, left)
            ((390, 844), (47, 0, 34, 0)),
            ((360, 780), (24, 0, 16, 0)),
            ((844, 390), (0, 47, 21, 47)),
        ]
        for (w, h), (top, right, bottom, left) in cases:
            with self.subTest(size=(w, h)):
                await self.page.viewport(w, h)
                await self.page.send("Emulation.setSafeAreaInsetsOverride",
                                     insets={"top": top, "right": right, "bottom": bottom, "left": left})
                await self.visit()
                r = await self.page.eval("(() => { const c = document.getElementById('canvas');"
                                         " const b = c.getBoundingClientRect();"
                                         " return {l: b.left, t: b.top, r: b.right, b: b.bottom, bw: c.width, bh: c.height}; })()")
                self.assertGreaterEqual(r["l"], left - 0.5)
                self.assertGreaterEqual(r["t"], top - 0.5)
                self.assertLessEqual(r["r"], w - right + 0.5)
                self.assertLessEqual(r["b"], h - bottom + 0.5)
                self.assertAlmostEqual((r["r"] - r["l"]) / (r["b"] - r["t"]), 9 / 16, places=2)
                self.assertTrue(min(w - left - right - (r["r"] - r["l"]), h - top - bottom - (r["b"] - r["t"])) < 1,
                                f"frame does not fill the safe area: {r}")
                self.assertEqual(r["bw"], min(round((r["r"] - r["l"]) * 3), 1080))

    async def test_hidden_page_is_the_pause_and_shown_again_resumes(self):
        await self.visit()
        sound = "Module.SDL2.audioContext.state"
        self.assertEqual(await self.page.eval(sound), "suspended")  # no sound before a touch
        await self.page.touch("touchStart", [(0, 195, 500)])
        await self.page.touch("touchEnd", [])
        await self.page.wait_for(f"{sound} === 'running'", timeout=5)
        # Hidden the way a phone hides it: another tab comes to the front.
        other = await self.browser.new_page()
        await self.browser.send("Target.activateTarget", targetId=other.target)
        await self.page.wait_for("document.visibilityState === 'hidden'")
        await self.page.wait_for(f"{sound} === 'suspended'", timeout=5)
        await self.browser.send("Target.activateTarget", targetId=self.page.target)
        await self.page.wait_for("document.visibilityState === 'visible'")
        await self.page.wait_for(f"{sound} === 'running'", timeout=5)
        self.assertEqual(await self.page.eval("fixtureGame.pauses"), [True, False])

    async def test_lost_drawing_context_pauses_and_comes_back(self):
        await self.visit()
        await self.page.eval("window.gl = document.getElementById('canvas').getContext('webgl2');"
                             " window.lose = gl.getExtension('WEBGL_lose_context'); lose.loseContext()")
        await self.page.wait_for("gl.isContextLost()")
        await self.page.eval("lose.restoreContext()")
        await self.page.wait_for("!gl.isContextLost()", timeout=5)
        self.assertEqual(await self.page.eval("fixtureGame.pauses"), [True, False])

    async def test_saved_file_is_downloaded_where_there_is_no_share_sheet(self):
        # Headless Chromium on Linux has no share sheet: the file must come as a download.
        downloads = os.path.join(self.tmp, "downloads")
        await self.browser.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
        await self.visit()
        how = await self.page.eval("ketterfallPhone.saveFile(new Blob([new Uint8Array([82, 73, 70, 70, 7])],"
                                   " {type: 'image/webp'}), 'crash-level-1.webp')")
        self.assertEqual(how, "downloaded")
        path = os.path.join(downloads, "crash-level-1.webp")
        for _ in range(100):
            if os.path.exists(path):
                break
            await asyncio.sleep(0.1)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), bytes([82, 73, 70, 70, 7]))


class LocalNetworkHttpsTest(unittest.TestCase):
    def test_served_over_https_with_a_certificate_the_local_ca_vouches_for(self):
        tmp = tempfile.mkdtemp(prefix="kf-cert-")
        try:
            env = {**os.environ, "KF_CERT_DIR": tmp}
            certs = subprocess.run([os.path.join(ROOT, "scripts", "web", "make-cert.sh")], env=env, check=True,
                                   capture_output=True, text=True).stdout.strip()
            folder = os.path.join(tmp, "web")
            os.makedirs(folder)
            with open(os.path.join(folder, "index.html"), "w") as f:
                f.write("<!doctype html><title>k</title>")
            lan = [ip for ip in subprocess.run(["hostname", "-I"], capture_output=True, text=True).stdout.split()
                   if "." in ip][:1]
            cases = [("127.0.0.1", "127.0.0.1")] + [("::", ip) for ip in lan]  # bind, address a phone uses
            for bind, host in cases:
                with self.subTest(bind=bind, host=host):
                    server = Server(folder, "--bind", bind, "--cert", f"{certs}/server.crt",
                                    "--key", f"{certs}/server.key").start()
                    url = f"https://{host}:{server.port}/"
                    try:
                        trusted = ssl.create_default_context(cafile=f"{certs}/ca.crt")
                        with urllib.request.urlopen(url, context=trusted, timeout=10) as r:
                            self.assertEqual(r.status, 200)
                        with self.assertRaises(urllib.error.URLError):  # nobody else's CA vouches for it
                            urllib.request.urlopen(url, context=ssl.create_default_context(), timeout=10)
                    finally:
                        server.stop()
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
