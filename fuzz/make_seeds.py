#!/usr/bin/env python3
"""Writes the fuzzer's starting corpus: small archives, sound ones and broken ones, one file each.

    make_seeds.py FOLDER
"""
import struct
import sys
from pathlib import Path

HEADER = 12
ENTRY = 64
NAME = 56
INT_MIN = -0x80000000
INT_MAX = 0x7FFFFFFF


def i32(value):
    return struct.pack("<i", value)


def header(offset, length, signature=b"PACK"):
    return signature + i32(offset) + i32(length)


def entry(name, offset, size):
    if isinstance(name, str):
        name = name.encode("latin-1")
    return name[:NAME].ljust(NAME, b"\0") + i32(offset) + i32(size)


def archive(files, signature=b"PACK", directory_first=False):
    """files: (name, bytes) pairs, laid out in order; the directory goes last unless asked."""
    data = b""
    places = []
    start = HEADER + (ENTRY * len(files) if directory_first else 0)
    for _, content in files:
        places.append(start + len(data))
        data += content
    directory = b"".join(entry(name, place, len(content))
                         for (name, content), place in zip(files, places))
    if directory_first:
        return header(HEADER, len(directory), signature) + directory + data
    return header(HEADER + len(data), len(directory), signature) + data + directory


def raw(entries, data=b"", length=None, offset=None, signature=b"PACK"):
    """A directory of hand-made entries right after the header, then data."""
    directory = b"".join(entry(*e) for e in entries)
    return (header(HEADER if offset is None else offset,
                   len(directory) if length is None else length, signature)
            + directory + data)


def seeds():
    three = archive([("readme.txt", b"hello, world\n"),
                     ("empty", b""),
                     ("bytes.bin", bytes(range(256)))])
    yield "valid-three", three
    yield "valid-directory-first", archive([("a", b"A" * 10), ("b", b"B" * 70)], directory_first=True)
    yield "valid-many", archive([("file%02d" % i, bytes([i]) * i) for i in range(40)])
    yield "valid-signature-pa-only", archive([("x", b"xyz")], signature=b"PA\0\0")
    yield "empty-directory", header(HEADER, 0)
    yield "empty-directory-past-end", header(4096, 0)

    for size in range(HEADER):
        yield "truncated-header-%02d" % size, three[:size]

    yield "bad-signature-first", archive([("x", b"1")], signature=b"XACK")
    yield "bad-signature-second", archive([("x", b"1")], signature=b"PXCK")

    whole = raw([("one", 0, 0), ("two", 0, 0), ("three", 0, 0)])
    yield "truncated-directory-mid-entry", whole[:HEADER + ENTRY + 30]
    yield "truncated-directory-mid-name", whole[:HEADER + ENTRY + 10]
    yield "truncated-directory-in-fields", whole[:HEADER + ENTRY + NAME + 2]
    yield "directory-longer-than-file", raw([("one", 0, 0)], length=10 * ENTRY)
    yield "directory-length-not-whole", raw([("one", HEADER, 4), ("two", 0, 0)], length=ENTRY + 40)
    yield "directory-over-header", header(0, 2 * ENTRY) + b"\1" * (2 * ENTRY)

    for name, offset in [("minus-1", -1), ("minus-64", -64), ("int-min", INT_MIN)]:
        yield "negative-directory-offset-" + name, raw([("x", HEADER, 1)], offset=offset)
    for name, offset in [("int-max", INT_MAX), ("65536", 65536), ("just-past-end", HEADER + ENTRY + 1)]:
        yield "huge-directory-offset-" + name, raw([("x", HEADER, 1)], offset=offset)
        yield "huge-directory-offset-empty-" + name, raw([], offset=offset, length=0)

    for name, length in [("minus-1", -1), ("minus-63", -63), ("minus-64", -64), ("minus-65", -65),
                         ("minus-128", -128), ("int-min", INT_MIN)]:
        yield "negative-directory-length-" + name, raw([("x", HEADER, 1)], length=length)
    for name, length in [("int-max", INT_MAX), ("63", 63), ("65", 65), ("65536", 65536)]:
        yield "odd-directory-length-" + name, raw([("x", HEADER, 1)], length=length)

    yield "name-without-zero", raw([(b"N" * NAME, HEADER + ENTRY, 3)], data=b"abc")
    yield "name-high-bytes", raw([(bytes(range(0x80, 0x80 + NAME)), HEADER + ENTRY, 3)], data=b"abc")
    yield "name-zero-first", raw([(b"\0hidden", HEADER + ENTRY, 3)], data=b"abc")
    yield "name-zero-middle", raw([(b"vis\0ible", HEADER + ENTRY, 3)], data=b"abc")
    yield "names-with-slash", archive([("maps/e1m1.bsp", b"map"), ("../up.txt", b"up"),
                                       ("/root.txt", b"root"), ("dir/", b"")])

    data = b"0123456789"
    after = HEADER + ENTRY
    yield "data-offset-past-end", raw([("late", after + 100, 4)], data=data)
    yield "data-offset-int-max", raw([("late", INT_MAX, 4)], data=data)
    yield "data-runs-past-end", raw([("long", after + 5, 20)], data=data)
    yield "data-offset-negative", raw([("before", -1, 4)], data=data)
    yield "data-offset-int-min", raw([("before", INT_MIN, 0)], data=data)
    yield "data-size-negative", raw([("neg", after, -1)], data=data)
    yield "data-size-int-min", raw([("neg", after, INT_MIN)], data=data)
    yield "data-size-int-max", raw([("huge", after, INT_MAX)], data=data)
    yield "data-size-zero", raw([("zero", after, 0)], data=data)
    yield "data-is-directory", raw([("self", HEADER, ENTRY)])
    yield "data-is-header", raw([("head", 0, HEADER)])
    yield "data-shared", raw([("one", after, 10), ("two", after, 10), ("half", after + 5, 5)], data=data)

    # Around the copy buffer: one piece, two pieces, and a piece cut short. The entries share
    # one run of data so that the files stay near the largest size they need.
    for blob, sizes in [(65537, [65535, 65536, 65537]),
                        (131073, [65537, 131071, 131072, 131073])]:
        at = HEADER + ENTRY * len(sizes)
        payload = bytes((i * 7 + 3) & 0xFF for i in range(blob))
        yield "copy-sizes-%d" % blob, raw([("piece%d" % s, at, s) for s in sizes], data=payload)
    cut = bytes(range(256)) * 300  # 76800 bytes: the second piece of a 131072 runs out
    yield "copy-second-piece-short", raw([("cut", HEADER + ENTRY, 131072)], data=cut)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    names = set()
    for name, content in seeds():
        assert name not in names, name
        names.add(name)
        (folder / (name + ".pak")).write_bytes(content)
    print("%d seeds in %s" % (len(names), folder))


if __name__ == "__main__":
    main()
