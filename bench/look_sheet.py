#!/usr/bin/env python3
"""Lays the look's views before and after side by side, each halved: BEFORE_DIR/NN-name.png and
AFTER_DIR/NN-name.png become OUT_DIR/NN-name.png (before on the left). Python's standard library
only: the pictures are the game's own 8-bit RGB or RGBA PNGs, not interlaced.
    bench/look_sheet.py BEFORE_DIR AFTER_DIR OUT_DIR"""
import os
import struct
import sys
import zlib


def read(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(path + ': not a PNG')
    i, idat = 8, b''
    while i < len(data):
        n, = struct.unpack('>I', data[i:i + 4])
        kind, body = data[i + 4:i + 8], data[i + 8:i + 8 + n]
        i += 12 + n
        if kind == b'IHDR':
            w, h, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                sys.exit(path + ': not 8-bit RGB or RGBA')
        elif kind == b'IDAT':
            idat += body
    bpp = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), w * bpp
    rows, prev, p = [], bytearray(stride), 0
    for _ in range(h):
        f, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1:
                line[x] = (line[x] + a) & 255
            elif f == 2:
                line[x] = (line[x] + b) & 255
            elif f == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(v for k, v in enumerate(line) if k % 4 != 3))
        prev = line
    return w, h, rows


def halve(w, h, rows):
    out = []
    for y in range(0, h - 1, 2):
        a, b = rows[y], rows[y + 1]
        line = bytearray()
        for x in range(0, w - 1, 2):
            for c in range(3):
                k = x * 3 + c
                line.append((a[k] + a[k + 3] + b[k] + b[k + 3] + 2) // 4)
        out.append(bytes(line))
    return w // 2, h // 2, out


def write(path, w, h, rows):
    raw = b''.join(b'\x00' + r for r in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack(
            '>I', zlib.crc32(kind + body) & 0xffffffff)

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    before, after, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    gap = 8
    for name in sorted(os.listdir(before)):
        if not name.endswith('.png') or not os.path.exists(os.path.join(after, name)):
            continue
        bw, bh, b = halve(*read(os.path.join(before, name)))
        aw, ah, a = halve(*read(os.path.join(after, name)))
        h = max(bh, ah)
        blank = lambda width: bytes(width * 3)
        rows = [(b[y] if y < bh else blank(bw)) + bytes([20] * gap * 3) + (a[y] if y < ah else blank(aw))
                for y in range(h)]
        write(os.path.join(out, name), bw + gap + aw, h, rows)
        print(name)


main()
