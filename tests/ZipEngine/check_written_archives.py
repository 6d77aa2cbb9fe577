#!/usr/bin/env python3
"""Checks the archives InteropWriteTest wrote with the real tools.

Usage: check_written_archives.py DIR
DIR/manifest.tsv lines:
  E <archive> <password or empty> <name> <size> <crc32 hex>   one per entry, in order
  K <archive> <fixture>   kept from fixtures/<fixture>: the archive comment,
                          and each of its entries still present keeps its
                          central record (extra field but for ZIP64 data,
                          attributes, time, origin, flags)
"""
import collections
import os
import struct
import subprocess
import sys
import zipfile
import zlib


def without_zip64(extra):
    """The extra field less its ZIP64 block, which a writer drops when the
    record's own fields hold the values again."""
    out, at = b"", 0
    while at + 4 <= len(extra):
        tag, size = struct.unpack_from("<HH", extra, at)
        if tag != 0x0001:
            out += extra[at:at + 4 + size]
        at += 4 + size
    return out + extra[at:]


def kept_record(info):
    return (without_zip64(info.extra), info.external_attr, info.create_system, info.date_time, info.flag_bits)


def local_header_problems(path, z):
    """The tools read sizes from the central directory only; a local header
    whose own sizes and CRC differ from it misleads any streaming reader."""
    problems = []
    with open(path, "rb") as f:
        data = f.read()
    for info in z.infolist():
        if info.flag_bits & 0x08:  # sizes in a data descriptor instead
            continue
        crc, packed, size = struct.unpack_from("<III", data, info.header_offset + 14)
        if 0xFFFFFFFF in (packed, size):  # in a ZIP64 block instead
            continue
        if (crc, packed, size) != (info.CRC, info.compress_size, info.file_size):
            problems.append(f"{info.filename}: local header says crc {crc:08x}, {packed} packed, "
                            f"{size} bytes; central {info.CRC:08x}, {info.compress_size}, {info.file_size}")
    return problems


def check(path, password, entries, kept_from):
    problems = []
    pw = ["-P", password] if password else []
    env = dict(os.environ, LC_ALL="C.UTF-8")
    t = subprocess.run(["unzip", "-tq", *pw, path], capture_output=True, text=True, env=env)
    if t.returncode != 0:
        problems.append(f"unzip -t exit {t.returncode}: {t.stdout.strip()} {t.stderr.strip()}")
    listed = subprocess.run(["unzip", "-Z1", path], capture_output=True, env=env).stdout.decode("utf-8", "replace")
    names = [e[0] for e in entries]
    if listed.splitlines() != names:
        problems.append(f"unzip lists {listed.splitlines()}, expected {names}")
    with zipfile.ZipFile(path) as z:
        if password:
            z.setpassword(password.encode())
        if z.namelist() != names:
            problems.append(f"zipfile lists {z.namelist()}, expected {names}")
        problems += local_header_problems(path, z)
        bad = z.testzip()
        if bad is not None:
            problems.append(f"zipfile.testzip: first bad entry {bad}")
        for name, size, crc in entries:
            if name not in z.namelist():
                continue
            data = z.read(name)
            if len(data) != int(size) or f"{zlib.crc32(data):08x}" != crc:
                problems.append(f"{name}: {len(data)} bytes crc {zlib.crc32(data):08x}, expected {size} {crc}")
        if kept_from:
            fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures", kept_from)
            with zipfile.ZipFile(fixture) as original:
                if z.comment != original.comment:
                    problems.append(f"comment {z.comment!r}, expected {original.comment!r}")
                for old in original.infolist():
                    if old.filename not in z.namelist():
                        continue
                    new = z.getinfo(old.filename)
                    if kept_record(new) != kept_record(old):
                        problems.append(f"{old.filename}: record {kept_record(new)!r}, was {kept_record(old)!r}")
    return problems


def main():
    folder = sys.argv[1]
    entries = collections.OrderedDict()
    passwords, kept = {}, {}
    with open(os.path.join(folder, "manifest.tsv"), encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "E":
                _, archive, password, name, size, crc = fields
                entries.setdefault(archive, []).append((name, size, crc))
                passwords[archive] = password
            elif fields[0] == "K":
                kept[fields[1]] = fields[2]
    if not entries:
        print("no archives listed")
        return 1
    failed = 0
    for archive, listed in entries.items():
        try:
            problems = check(os.path.join(folder, archive), passwords[archive], listed, kept.get(archive))
        except Exception as e:  # a tool refusing the archive is a finding, not a crash
            problems = [f"{type(e).__name__}: {e}"]
        print(f"{'FAIL' if problems else 'ok  '} {archive}")
        for p in problems:
            print(f"     {p}")
        failed += bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
