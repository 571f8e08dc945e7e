#!/usr/bin/python3
"""Lays out the web page to publish: exactly the files the page loads, each
under a name that holds its content's hash, so that a browser or a cache in
between may keep it for good and a page can never be handed another build's
file under the same name.

Usage: web-publish.py SOURCE_ROOT PROGRAM_FOLDER OUTPUT_FOLDER

- brimvale.js, brimvale.wasm and brimvale.data (from PROGRAM_FOLDER) become
  brimvale.<hash>.js and so on; the page learns their names and sizes from
  the "release" block written into index.html.
- Every file that web/index.html names in a src or href, and the icons that
  the web app manifest names, get hashed names too, and the references are
  rewritten to them; style sheets are written into index.html instead. The
  icons are drawn from the game's own icon, the maskable ones (which a phone
  crops to its own shape) on the field's green.
- index.html and sw.js keep their names: they are the page's address and the
  service worker's, which a browser asks for again at every visit. sw.js
  learns the release's files, to keep them for playing offline.
- Every file that compresses gets a brotli (.br) and a gzip (.gz) copy beside
  it, for a web server to send to the browsers that accept them.

OUTPUT_FOLDER is emptied first: no earlier build's file stays beside these."""
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

import brotli

ICON_SIZES = (32, 192, 512)
COMPRESSED_ALREADY = (".png",)


def hashed_name(name, data):
    stem, extension = os.path.splitext(name)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}{extension}"


class Release:
    def __init__(self, output):
        self.output = output
        self.files = {}  # plain name -> published name

    def add(self, name, data, keep_name=False):
        published = name if keep_name else hashed_name(name, data)
        with open(os.path.join(self.output, published), "wb") as file:
            file.write(data)
        self.files[name] = published
        return published


def icons(source_root):
    """The game's icon, see-through around the goat's head, at the sizes an
    installed web app asks for, enlarged by whole factors to stay crisp."""
    sys.path.insert(0, os.path.join(source_root, "tools", "make_assets"))
    import icons as drawing
    import pixels
    result = {}
    for size in ICON_SIZES:
        picture = pixels.from_map(drawing.HEAD_32, drawing.PALETTE).scaled(size // 32)
        result[f"icon-{size}.png"] = pixels.png_rgba_bytes(picture)
    for size in drawing.MASKABLE_SIZES:
        result[f"icon-maskable-{size}.png"] = pixels.png_bytes(drawing.maskable_icon(size))
    return result


def compress(folder):
    for name in sorted(os.listdir(folder)):
        if name.endswith(COMPRESSED_ALREADY):
            continue
        with open(os.path.join(folder, name), "rb") as file:
            data = file.read()
        for suffix, packed in ((".br", brotli.compress(data, quality=11)),
                               (".gz", gzip.compress(data, compresslevel=9, mtime=0))):
            if len(packed) < len(data):
                with open(os.path.join(folder, name + suffix), "wb") as file:
                    file.write(packed)


def main():
    source_root, program, output = sys.argv[1:]
    web = os.path.join(source_root, "web")
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    release = Release(output)

    program_files = {}
    for name in ("brimvale.js", "brimvale.wasm", "brimvale.data"):
        with open(os.path.join(program, name), "rb") as file:
            data = file.read()
        program_files[name] = {"url": release.add(name, data), "size": len(data)}

    for name, data in icons(source_root).items():
        release.add(name, data)
    with open(os.path.join(web, "manifest.webmanifest"), encoding="utf-8") as file:
        manifest = json.load(file)
    for icon in manifest["icons"]:
        icon["src"] = release.files[icon["src"]]
    release.add("manifest.webmanifest", json.dumps(manifest, indent=1).encode())

    with open(os.path.join(web, "index.html"), encoding="utf-8") as file:
        page = file.read()

    def publish_reference(match):
        name = match.group(2)
        if name not in release.files:
            with open(os.path.join(web, name), "rb") as file:
                release.add(name, file.read())
        return f'{match.group(1)}="{release.files[name]}"'

    # Style sheets go into the page itself: one download fewer before it can be shown.
    def inline_style(match):
        with open(os.path.join(web, match.group(1)), encoding="utf-8") as file:
            return "<style>\n" + file.read() + "</style>"

    page = re.sub(r'<link rel="stylesheet" href="([\w.-]+)">', inline_style, page)
    page = re.sub(r'\b(src|href)="([\w.-]+)"', publish_reference, page)
    # The release is named by all its files together.
    version = hashlib.sha256(" ".join(sorted(release.files.values())).encode()).hexdigest()[:10]
    described = json.dumps({"version": version, "files": program_files})
    page, count = re.subn(r'(<script id="release" type="application/json">)[^<]*(</script>)',
                          lambda m: m.group(1) + described + m.group(2), page)
    if count != 1:
        sys.exit("web-publish: index.html has no release block")
    release.add("index.html", page.encode(), keep_name=True)

    # What the service worker keeps for playing offline: the page and every file it loads.
    kept = ["./"] + sorted(published for name, published in release.files.items() if name != "index.html")
    sizes = {info["url"]: info["size"] for info in program_files.values()}
    with open(os.path.join(web, "sw.js"), encoding="utf-8") as file:
        worker = file.read()
    worker = f"const RELEASE = {json.dumps({'version': version, 'files': kept, 'sizes': sizes})};\n" + worker
    release.add("sw.js", worker.encode(), keep_name=True)

    compress(output)


if __name__ == "__main__":
    main()
