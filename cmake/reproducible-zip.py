#!/usr/bin/env python3
"""Packs a folder into a zip that is the same, byte for byte, for the same files.

    reproducible-zip.py FOLDER ZIP EPOCH

The zip holds FOLDER's files under FOLDER's own name, in the order of their
paths, each dated EPOCH (seconds since 1970, UTC; the release's last commit)
and marked readable by everyone, with nothing of the machine that packed it:
no owner, no access or change times, no directory entries (every unpacker
makes the folders a file's path names).
"""
import os
import sys
import time
import zipfile


def main():
    folder, zip_path, epoch = sys.argv[1], sys.argv[2], int(sys.argv[3])
    # Zip's dates are local times of no zone; the last commit's, in UTC, and
    # never before 1980, the earliest a zip can hold.
    date = time.gmtime(max(epoch, 315532800))[:6]
    base = os.path.dirname(os.path.abspath(folder))
    files = []
    for directory, _, names in os.walk(folder):
        files += [os.path.join(directory, name) for name in names]
    temporary = zip_path + ".new"
    with zipfile.ZipFile(temporary, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for path in sorted(files, key=lambda p: os.path.relpath(p, base).replace(os.sep, "/")):
            entry = zipfile.ZipInfo(os.path.relpath(path, base).replace(os.sep, "/"), date)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3  # Unix, so that the permissions below count
            entry.external_attr = 0o100644 << 16
            with open(path, "rb") as source:
                archive.writestr(entry, source.read())
    os.replace(temporary, zip_path)


if __name__ == "__main__":
    main()
