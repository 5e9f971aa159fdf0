#!/usr/bin/env python3
"""Cuts the installed app's icons from a screenshot of the game: a square around the launch
tower, scaled down to the sizes browsers ask for, and a maskable one whose picture keeps to the
safe circle over the background colour. Plain PNG reading and writing, no imaging library."""
import struct
import sys
import zlib

SIZES = (192, 512)


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(w)])
        prev = line
    return w, h, rows


def write_png(path, size, rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scaled(rows, x0, y0, side, size):
    """The square at (x0, y0) of the given side, averaged down (or sampled up) to size x size."""
    out = []
    for oy in range(size):
        ya, yb = y0 + oy * side // size, max(y0 + (oy + 1) * side // size, y0 + oy * side // size + 1)
        row = []
        for ox in range(size):
            xa, xb = x0 + ox * side // size, max(x0 + (ox + 1) * side // size, x0 + ox * side // size + 1)
            n, s = 0, [0, 0, 0]
            for y in range(ya, yb):
                for px in rows[y][xa:xb]:
                    s[0] += px[0]; s[1] += px[1]; s[2] += px[2]; n += 1
            row.append((s[0] // n, s[1] // n, s[2] // n))
        out.append(row)
    return out


def main():
    if len(sys.argv) != 7:
        sys.exit("usage: make_icons.py SHOT OUTDIR CENTRE_X CENTRE_Y SIDE MASKABLE_SCALE:#RRGGBB")
    shot, outdir = sys.argv[1], sys.argv[2]
    cx, cy, side_f = (float(v) for v in sys.argv[3:6])
    scale, colour = sys.argv[6].split(":")
    bg = tuple(int(colour.lstrip("#")[i:i + 2], 16) for i in (0, 2, 4))
    w, h, rows = read_png(shot)
    side = int(min(w, h) * side_f)
    x0 = min(max(int(cx * w) - side // 2, 0), w - side)
    y0 = min(max(int(cy * h) - side // 2, 0), h - side)
    for size in SIZES:
        write_png(f"{outdir}/icon-{size}.png", size, scaled(rows, x0, y0, side, size))
    # Maskable: launchers cut any shape from the middle 80%, so the picture sits well inside it.
    inner = int(512 * float(scale))
    pic = scaled(rows, x0, y0, side, inner)
    off = (512 - inner) // 2
    canvas = [[bg] * 512 for _ in range(512)]
    for y in range(inner):
        canvas[off + y][off:off + inner] = pic[y]
    write_png(f"{outdir}/icon-maskable-512.png", 512, canvas)


if __name__ == "__main__":
    main()
