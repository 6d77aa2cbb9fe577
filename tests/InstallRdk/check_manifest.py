#!/usr/bin/env python3
"""Fails unless a Windows executable embeds an application manifest
(resource type 24, id 1) that asks to run asInvoker, without uiAccess.

Windows reads the manifest only from there; Wine ignores it, so running the
program proves nothing. The PE resource directory is walked by hand: no
Windows tools are needed.

    check_manifest.py PROGRAM.exe
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_MANIFEST = 24
CREATEPROCESS_MANIFEST_RESOURCE_ID = 1
RESOURCE_DIRECTORY = 2  # index in the optional header's data directories


class Image:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an MZ executable")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        sections, optional_size = self.u16(pe + 6), self.u16(pe + 20)
        optional = pe + 24
        magic = self.u16(optional)
        if magic not in (0x10B, 0x20B):
            raise ValueError(f"unknown optional header magic {magic:#x}")
        directories = optional + (96 if magic == 0x10B else 112)
        count = self.u32(directories - 4)
        self.resources = 0
        if count > RESOURCE_DIRECTORY:
            self.resources = self.u32(directories + 8 * RESOURCE_DIRECTORY)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            at = table + 40 * i
            virtual_size, rva, raw_size, raw_at = struct.unpack_from("<4I", data, at + 8)
            self.sections.append((rva, max(virtual_size, raw_size), raw_at))

    def u16(self, at):
        return struct.unpack_from("<H", self.data, at)[0]

    def u32(self, at):
        return struct.unpack_from("<I", self.data, at)[0]

    def offset(self, rva):
        for start, size, raw_at in self.sections:
            if start <= rva < start + size:
                return raw_at + rva - start
        raise ValueError(f"address {rva:#x} lies in no section")

    def entries(self, directory):
        """(id or None for a named entry, offset of its target from the
        resource root, whether that target is a subdirectory)."""
        root = self.offset(self.resources)
        at = root + directory
        count = self.u16(at + 12) + self.u16(at + 14)
        for i in range(count):
            name, target = struct.unpack_from("<II", self.data, at + 16 + 8 * i)
            yield (None if name & 0x80000000 else name,
                   target & 0x7FFFFFFF, bool(target & 0x80000000))

    def resource(self, type_id, resource_id):
        """The bytes of the resource's first language, or None."""
        if not self.resources:
            return None
        # Three levels: type, id, then language (any); only the last one
        # points at data rather than at another directory.
        directory = 0
        for level, wanted in enumerate((type_id, resource_id, None)):
            directory = next((target for entry_id, target, is_directory in self.entries(directory)
                              if (wanted is None or entry_id == wanted) and is_directory == (level < 2)),
                             None)
            if directory is None:
                return None
        leaf = self.offset(self.resources) + directory
        rva, size = self.u32(leaf), self.u32(leaf + 4)
        return self.data[self.offset(rva):self.offset(rva) + size]


def check(path):
    with open(path, "rb") as f:
        image = Image(f.read())
    manifest = image.resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID)
    if manifest is None:
        return "no application manifest (resource type 24, id 1)"
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as e:
        return f"the manifest is not well-formed XML: {e}"
    levels = root.findall(".//{*}requestedExecutionLevel")
    if len(levels) != 1:
        return f"the manifest has {len(levels)} requestedExecutionLevel elements, not 1"
    level = levels[0]
    if level.get("level") != "asInvoker":
        return f"requested execution level is {level.get('level')!r}, not 'asInvoker'"
    if level.get("uiAccess") != "false":
        return f"uiAccess is {level.get('uiAccess')!r}, not 'false'"
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_manifest.py PROGRAM.exe")
    try:
        problem = check(sys.argv[1])
    except (OSError, ValueError, struct.error) as e:
        problem = f"cannot read it: {e}"
    if problem:
        sys.exit(f"{sys.argv[1]}: {problem}")
    print(f"{sys.argv[1]}: manifest asks for asInvoker")


if __name__ == "__main__":
    main()
