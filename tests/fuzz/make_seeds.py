#!/usr/bin/env python3
"""Writes the generated seeds of the fuzz corpus (the archive fixtures in
corpus/fuzz_archive_read/ are copies of the engine's test fixtures).

Run from anywhere: python3 tests/fuzz/make_seeds.py"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
READ = os.path.join(HERE, 'corpus', 'fuzz_archive_read')
EXPORTS = os.path.join(HERE, 'corpus', 'fuzz_exports')
NUMBER = os.path.join(HERE, 'corpus', 'fuzz_number_text')


def put(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def archive(entries, comment=b''):
    """A plain archive: (name, data, method, declared size or None)."""
    body, central = b'', b''
    for name, data, method, declared in entries:
        packed = data if method == 0 else zlib.compress(data, 9)[2:-4]
        size = len(data) if declared is None else declared
        crc = zlib.crc32(data)
        local = struct.pack('<IHHHHHIIIHH', 0x04034B50, 20, 0, method, 0, 0x21, crc,
                            len(packed), size, len(name), 0)
        central += struct.pack('<IHHHHHHIIIHHHHHII', 0x02014B50, 20, 20, 0, method, 0,
                               0x21, crc, len(packed), size, len(name), 0, 0, 0, 0, 0,
                               len(body)) + name
        body += local + name + packed
    end = struct.pack('<IHHHHIIH', 0x06054B50, 0, 0, len(entries), len(entries),
                      len(central), len(body), len(comment))
    return body + central + end + comment


def damaged(base):
    """Byte-level damage to a valid archive: cut, end record moved, counts wrong."""
    eocd = base.rfind(b'PK\x05\x06')
    cdir = struct.unpack_from('<I', base, eocd + 16)[0]
    yield 'truncated_half.zip', base[:len(base) // 2]
    yield 'truncated_tail.zip', base[:-5]
    b = bytearray(base)
    struct.pack_into('<I', b, eocd + 16, cdir + 7)
    yield 'cdir_offset_off.zip', bytes(b)
    b = bytearray(base)
    struct.pack_into('<HH', b, eocd + 8, 0xFFFF, 0xFFFF)
    yield 'count_too_big.zip', bytes(b)
    b = bytearray(base)
    struct.pack_into('<I', b, cdir + 20, 0xFFFFFFF0)  # packed size of entry 0
    yield 'packed_size_huge.zip', bytes(b)
    b = bytearray(base)
    struct.pack_into('<H', b, cdir + 28, 0xFFFF)  # name length of entry 0
    yield 'name_length_huge.zip', bytes(b)
    b = bytearray(base)
    struct.pack_into('<I', b, cdir + 16, 0x12345678)  # CRC of entry 0
    yield 'crc_wrong.zip', bytes(b)


def main():
    with open(os.path.join(READ, 'deflated.zip'), 'rb') as f:
        deflated = f.read()
    for name, data in damaged(deflated):
        put(READ, name, data)
    # One compressed kilobyte that inflates to a megabyte, declared honestly,
    # and the same stream declaring far more than deflate can give.
    zeros = bytes(1 << 20)
    put(READ, 'bomb_small.zip', archive([(b'zeros', zeros, 8, None)]))
    put(READ, 'bomb_lying_size.zip', archive([(b'zeros', zeros, 8, 0xFFFFFFFE)]))
    put(READ, 'empty_archive.zip', archive([], b'only a comment'))

    small = archive([(b'a.txt', b'alpha ' * 20, 8, None), (b'b.txt', b'beta', 0, None),
                     (b'dir/', b'', 0, None)])

    def seed(name, arch, commands):
        put(EXPORTS, name, struct.pack('<H', len(arch)) + arch + bytes(commands))

    add = lambda level, name, data: [0, level & 0xFF, len(name), *name, len(data), *data]
    seed('add_extract_close.bin', small,
         [0] + add(6, b'new.txt', b'hello hello hello') + [2, 4, 7] + [4] + [2, 1, 3] + [5])
    seed('replace_remove.bin', small,
         [0] + add(0, b'A.TXT', b'upper') + [1, 1] + [3, 5, *b'b.txt'] + [1, 0xFF] + [4, 5])
    seed('encrypted_adds.bin', small,
         [1] + add(9, b'secret.bin', bytes(range(200))) + [2, 4, 13] + [4, 2, 4, 200])
    seed('levels_and_folders.bin', small,
         [0] + add(-7, b'x/', b'data') + add(100, b'lvl', b'z' * 100) + [4, 5, 1, 2, 2, 1, 1])
    with open(os.path.join(READ, 'encrypted.zip'), 'rb') as f:
        seed('open_encrypted.bin', f.read(), [1, 2, 1, 50, 2, 2, 9, 1, 1, 4])
    seed('empty_file.bin', b'', [0] + add(1, b'first', b'one') + [4, 2, 1, 1])
    # Once "b" is gone, the list of the one entry left, named "", is empty.
    seed('empty_name_left.bin', archive([(b'', b'', 0, None), (b'b', b'beta', 0, None)]),
         [0, 1, 2, 5])

    texts = ['0', '-0', '42', '  \t-17.25e+3xyz', '99.9', '5.9', '4294967295',
             '4294967296', '-5', 'abc', '', '.5', '1.', '1e999999999', '1e-999999999',
             '0.000000000000000000000000000001', '123456789012345678901234567890.5',
             '-0.5', '+7', 'e5', '1E3', '\xff\xfe\u00e9\u20ac\U0001f600',
             '\ud800'.encode('utf-8', 'surrogatepass').decode('latin-1')]
    for i, t in enumerate(texts):
        put(NUMBER, 'text_%02d.txt' % i, t.encode('utf-8', 'surrogatepass'))


if __name__ == '__main__':
    main()
