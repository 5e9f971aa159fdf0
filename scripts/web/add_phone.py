#!/usr/bin/env python3
"""Makes a built web folder a phone app: writes its manifest and icons, the page's phone layer
and the offline worker that keeps every file of this build under the build's id, and links them
from the page. Run after the page, script, wasm and content are in the folder."""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
PHONE = os.path.join(ROOT, "platform", "web", "phone")
HERE = os.path.dirname(os.path.abspath(__file__))


def fail(msg):
    sys.exit("add_phone: " + msg)


def colour(value, palette):
    if value.startswith("@"):
        if value[1:] not in palette:
            fail(f"content/web/app.json: no palette colour '{value[1:]}' in content/data/ui_hud.json")
        value = palette[value[1:]]
    if not re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
        fail(f"content/web/app.json: '{value}' is not a #RRGGBB colour")
    return value


def build_files(folder):
    files = []
    for base, _, names in os.walk(folder):
        for n in names:
            rel = os.path.relpath(os.path.join(base, n), folder).replace(os.sep, "/")
            if rel != "sw.js":
                files.append("./" if rel == "index.html" else rel)
    return sorted(files)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("folder")
    p.add_argument("--build-id", required=True)
    p.add_argument("--icon-shot", required=True, help="a PNG screenshot of the game to cut the icons from")
    a = p.parse_args()
    if not re.fullmatch(r"[A-Za-z0-9._-]{1,64}", a.build_id):
        fail(f"build id '{a.build_id}' must be 1-64 letters, digits, '.', '_' or '-'")
    page = os.path.join(a.folder, "index.html")
    if not os.path.isfile(page):
        fail(f"{page} is missing: build the page first")

    app = json.load(open(os.path.join(ROOT, "content", "web", "app.json")))
    palette = json.load(open(os.path.join(ROOT, "content", "data", "ui_hud.json")))["palette"]
    theme, background = colour(app["themeColour"], palette), colour(app["backgroundColour"], palette)

    icon = app["icon"]
    subprocess.run([sys.executable, os.path.join(HERE, "make_icons.py"), a.icon_shot, a.folder,
                    str(icon["centre"][0]), str(icon["centre"][1]), str(icon["side"]),
                    f"{icon['maskableScale']}:{background}"], check=True)
    manifest = {
        "id": "./", "name": app["name"], "short_name": app["shortName"], "description": app["description"],
        "start_url": "./", "scope": "./", "display": app["display"], "orientation": app["orientation"],
        "theme_color": theme, "background_color": background,
        "icons": [{"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
                  {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"},
                  {"src": "icon-maskable-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable"}],
    }
    with open(os.path.join(a.folder, "manifest.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=2)

    config = {"frameAspect": app["frameAspect"], "maxBufferWidth": app["maxBufferWidth"]}
    js = open(os.path.join(PHONE, "phone.js")).read()
    js = js.replace("@CONFIG@", json.dumps(config)).replace("@BUILD_ID@", a.build_id)
    open(os.path.join(a.folder, "phone.js"), "w").write(js)
    css = open(os.path.join(PHONE, "phone.css")).read()
    open(os.path.join(a.folder, "phone.css"), "w").write(f":root {{ --kf-background: {background}; }}\n" + css)

    html = open(page).read()
    html = re.sub(r"\s*<!-- phone -->.*?<!-- /phone -->", "", html, flags=re.S)
    head = (
        "<!-- phone -->\n"
        '<meta name="viewport" content="width=device-width, initial-scale=1, maximum-scale=1, '
        'user-scalable=no, viewport-fit=cover">\n'
        f'<meta name="theme-color" content="{theme}">\n'
        '<meta name="mobile-web-app-capable" content="yes">\n'
        '<meta name="apple-mobile-web-app-capable" content="yes">\n'
        '<link rel="manifest" href="manifest.webmanifest">\n'
        '<link rel="icon" href="icon-192.png">\n'
        '<link rel="apple-touch-icon" href="icon-192.png">\n'
        '<link rel="stylesheet" href="phone.css">\n'
        '<script src="phone.js"></script>\n'
        '<div id="kf-safe-probe"></div>\n'
        "<!-- /phone -->")
    if "</head>" not in html:
        fail(f"{page} has no </head> to link the phone layer from")
    html = re.sub(r'<meta name="viewport"[^>]*>\s*', "", html)
    # The probe is a body element; browsers move it there from the head on their own, but a
    # strict page keeps it out of the head.
    probe = '<div id="kf-safe-probe"></div>\n'
    html = html.replace("</head>", head.replace(probe, "") + "\n</head>", 1)
    html = re.sub(r"(<body[^>]*>)", r"\1\n<!-- phone -->" + probe.strip() + "<!-- /phone -->", html, count=1)
    open(page, "w").write(html)

    sw = open(os.path.join(PHONE, "sw.js")).read()
    sw = sw.replace("@BUILD_ID@", a.build_id).replace("@FILES@", json.dumps(build_files(a.folder)))
    open(os.path.join(a.folder, "sw.js"), "w").write(sw)
    print(f"add_phone: {a.folder} is build {a.build_id}")


if __name__ == "__main__":
    main()
