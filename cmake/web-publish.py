#!/usr/bin/python3
"""Lays out the web page to publish: exactly the files the page loads, each
under a name that holds its content's hash, so that a browser or a cache in
between may keep it for good and a page can never be handed another build's
file under the same name.

Usage: web-publish.py SOURCE_ROOT PROGRAM_FOLDER OUTPUT_FOLDER [ZIP]

- brimvale.js, brimvale.wasm and brimvale.data (from PROGRAM_FOLDER) become
  brimvale.<hash>.js and so on; the page learns their names and sizes from
  the "release" block written into index.html.
- The voice lines (PROGRAM_FOLDER/sounds/*.wav) are not in brimvale.data:
  each becomes <name>.<hash>.wav, and the release block names them apart,
  with their size, their SHA-256 and how long each plays, so that the page
  brings them after its first frame and the game knows a missing line's
  length (web/loader.js).
- Every file that web/index.html names in a src or href, and the icons that
  the web app manifest names, get hashed names too, and the references are
  rewritten to them (a script's with its SHA-256 as its "integrity", so that
  the browser refuses a damaged one); style sheets, and the scripts marked
  data-in-page (what the first paint needs), are written into index.html
  instead. The icons are drawn from the game's own icon, the
  maskable ones (which a phone crops to its own shape) on the field's green.
- index.html and sw.js keep their names: they are the page's address and the
  service worker's, which a browser asks for again at every visit. sw.js
  learns the release: its name, the SHA-256 of every file it keeps and of
  index.html, to check each before keeping it.
- The release is named by every byte published: the final index.html, the
  service worker's code and every file. So a change anywhere, even one that
  leaves every hashed name as it was, gives a new sw.js, which a browser
  installs as a new release into a cache of its own.
- Every file that compresses gets a brotli (.br) and a gzip (.gz) copy beside
  it, for a web server to send to the browsers that accept them.
- ZIP, when given, gets the page's files (without the compressed copies,
  which a game portal would not use) with index.html at its root.

The same sources give the same bytes: the data package's identifier, which
emscripten draws at random, becomes one drawn from the data's own hash, and
the zip's entries carry a fixed time (SOURCE_DATE_EPOCH when set).

OUTPUT_FOLDER is emptied first: no earlier build's file stays beside these."""
import base64
import gzip
import struct
import hashlib
import json
import os
import re
import shutil
import sys
import time
import uuid
import zipfile

import brotli

ICON_SIZES = (32, 192, 512)
COMPRESSED_ALREADY = (".png",)


def hashed_name(name, data):
    stem, extension = os.path.splitext(name)
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}{extension}"


def repeatable_program(script, data):
    """brimvale.js with the data package's identifier drawn from the data's
    hash instead of at random: emscripten compares it with the one a cached
    package was stored under, so a fixed one that changes with the data does
    the same job, and a build of the same sources gives the same script."""
    identifier = str(uuid.UUID(bytes=hashlib.sha256(data).digest()[:16], version=4))
    script, count = re.subn(rb'("package_uuid":\s*")[0-9a-f-]{36}(")',
                            lambda m: m.group(1) + identifier.encode() + m.group(2), script)
    if count != 1:
        sys.exit("web-publish: brimvale.js holds no data package identifier to fix")
    return script


def wav_duration_ms(data, name):
    """How long a WAV plays, in whole milliseconds, from its header: the
    sample count of its fact chunk (which a compressed one carries), else its
    data's bytes at its byte rate."""
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"web-publish: {name} is not a WAV file")
    chunks, at = {}, 12
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        chunks.setdefault(kind, data[at + 8:at + 8 + size])
        at += 8 + size + (size & 1)
    if b"fmt " not in chunks or b"data" not in chunks:
        sys.exit(f"web-publish: {name} has no format or no samples")
    rate, byte_rate = struct.unpack_from("<II", chunks[b"fmt "], 4)
    if b"fact" in chunks and rate:
        return struct.unpack_from("<I", chunks[b"fact"])[0] * 1000 // rate
    return len(chunks[b"data"]) * 1000 // byte_rate


class Release:
    def __init__(self, output):
        self.output = output
        self.files = {}  # plain name -> published name
        self.digests = {}  # published name -> SHA-256 of its bytes, in hexadecimal

    def add(self, name, data, keep_name=False):
        published = name if keep_name else hashed_name(name, data)
        with open(os.path.join(self.output, published), "wb") as file:
            file.write(data)
        self.files[name] = published
        self.digests[published] = hashlib.sha256(data).hexdigest()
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


def write_zip(path, folder, names):
    """The page as one archive for a game portal: index.html at its root,
    each entry stamped with the same fixed time, so that the same release
    always gives the same archive."""
    stamp = time.gmtime(max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800))[:6]
    partial = path + ".partial"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in names:
            entry = zipfile.ZipInfo(name, date_time=stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.external_attr = 0o644 << 16
            with open(os.path.join(folder, name), "rb") as file:
                archive.writestr(entry, file.read())
    os.replace(partial, path)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit("usage: web-publish.py SOURCE_ROOT PROGRAM_FOLDER OUTPUT_FOLDER [ZIP]")
    source_root, program, output = sys.argv[1:4]
    zip_path = sys.argv[4] if len(sys.argv) == 5 else None
    web = os.path.join(source_root, "web")
    shutil.rmtree(output, ignore_errors=True)
    os.makedirs(output)
    release = Release(output)

    program_files, program_bytes = {}, {}
    for name in ("brimvale.data", "brimvale.wasm", "brimvale.js"):
        with open(os.path.join(program, name), "rb") as file:
            program_bytes[name] = file.read()
    program_bytes["brimvale.js"] = repeatable_program(program_bytes["brimvale.js"], program_bytes["brimvale.data"])
    for name in ("brimvale.js", "brimvale.wasm", "brimvale.data"):
        data = program_bytes[name]
        program_files[name] = {"url": release.add(name, data), "size": len(data)}

    voice = {}
    sounds = os.path.join(program, "sounds")
    for name in sorted(os.listdir(sounds)) if os.path.isdir(sounds) else []:
        if not name.endswith(".wav"):
            continue
        with open(os.path.join(sounds, name), "rb") as file:
            data = file.read()
        published = release.add(name, data)
        voice[f"sounds/{name}"] = {"url": published, "size": len(data), "ms": wav_duration_ms(data, name),
                                   "integrity": "sha256-" + base64.b64encode(hashlib.sha256(data).digest()).decode()}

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
        published = release.files[name]
        reference = f'{match.group(1)}="{published}"'
        if match.group(1) == "src" and name.endswith(".js"):
            digest = base64.b64encode(bytes.fromhex(release.digests[published])).decode()
            reference += f' integrity="sha256-{digest}"'
        return reference

    # Style sheets go into the page itself: one download fewer before it can be shown.
    def inline_style(match):
        with open(os.path.join(web, match.group(1)), encoding="utf-8") as file:
            return "<style>\n" + file.read() + "</style>"

    # So do the scripts that the first paint waits for (data-in-page).
    def inline_script(match):
        with open(os.path.join(web, match.group(1)), encoding="utf-8") as file:
            code = file.read()
        if re.search(r"</script|<!--", code, re.IGNORECASE):
            sys.exit(f"web-publish: {match.group(1)} cannot be written into the page: it holds </script or <!--")
        return "<script>\n" + code + "</script>"

    page = re.sub(r'<link rel="stylesheet" href="([\w.-]+)">', inline_style, page)
    page = re.sub(r'<script src="([\w.-]+)" data-in-page></script>', inline_script, page)
    page = re.sub(r'\b(src|href)="([\w.-]+)"', publish_reference, page)
    described = json.dumps({"files": program_files, "voice": voice})
    page, count = re.subn(r'(<script id="release" type="application/json">)[^<]*(</script>)',
                          lambda m: m.group(1) + described + m.group(2), page)
    if count != 1:
        sys.exit("web-publish: index.html has no release block")
    page_bytes = page.encode()
    release.add("index.html", page_bytes, keep_name=True)

    # What the service worker keeps for playing offline: the page and every
    # file it loads, each with the SHA-256 it must have.
    kept = {"./": release.digests["index.html"]}
    kept.update((published, release.digests[published])
                for name, published in sorted(release.files.items()) if name != "index.html")
    with open(os.path.join(web, "sw.js"), "rb") as file:
        worker = file.read()
    # The release's name: a hash of everything published, the worker's own code included.
    whole = hashlib.sha256(worker)
    for url, digest in sorted(kept.items()):
        whole.update(f"\n{url} {digest}".encode())
    version = whole.hexdigest()[:16]
    header = f"const RELEASE = {json.dumps({'version': version, 'files': kept}, sort_keys=True)};\n"
    release.add("sw.js", header.encode() + worker, keep_name=True)

    if zip_path:
        write_zip(zip_path, output, sorted(release.files.values()))
    compress(output)


if __name__ == "__main__":
    main()
