#!/usr/bin/env python3
"""Picture files against a Python encoder and decoder written from the file
format on their own: a picture that `gsave` writes must be, byte for byte,
the Python encoding of the screen (read back from the PNG written at the
exit); a file the Python encoder makes must `gload` to exactly its picture;
`gsave` of a ".png" name writes the same picture as a PNG.
"""

import os
import random
import subprocess
import sys
import tempfile

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import kalmir_path  # noqa: E402

W, H = 640, 200


def encode(rows):
    """rows: 200 rows of 80 bytes. The file: 256-byte header, then the data."""
    image = bytearray(b"".join(rows)) + bytearray(16000)
    original = bytes(image)
    for i in range(len(image) - 1):                  # each byte with the next, as it was
        image[i] = original[i] ^ original[i + 1]
    step1 = bytes(image)
    for i in range(len(image) - 80):                 # each with the one 80 further on
        image[i] = step1[i] ^ step1[i + 80]
    data = bytearray()
    i = 0
    while i < len(image):
        data.append(image[i])
        if image[i] == 0:
            run = 0
            while i + 1 + run < len(image) and image[i + 1 + run] == 0 and run < 255:
                run += 1
            data.append(run)
            i += run
        i += 1
    if len(data) >= 32000:
        data = bytearray(original)
    header = bytearray(256)
    header[0:2] = (32000).to_bytes(2, "little")
    header[4:6] = len(data).to_bytes(2, "little")
    header[8:10] = (80).to_bytes(2, "little")
    return bytes(header + data)


def png_rows(path):
    img = Image.open(path)
    assert img.size == (W, 2 * H), img.size
    px = img.load()
    rows = []
    for y in range(H):
        row = bytearray(80)
        for x in range(W):
            if px[x, 2 * y]:
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    return rows


def run(kalmir, keys, cwd):
    png = os.path.join(cwd, "exit.png")
    p = subprocess.run([kalmir, "--quiet", "--no-window", "--png=" + png], input=keys.encode(),
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd, timeout=60)
    return p.stdout.decode("latin-1"), png


def main():
    kalmir = kalmir_path()
    failures = []
    with tempfile.TemporaryDirectory() as work:
        # 1. gsave writes what the Python encoder makes of the screen.
        program = "\n".join([
            "10 screen",
            "20 for i=0 to 40: circle (320,100),i*5: next",
            "30 line (0,0)-(639,199),1,\"B\": line (10,10)-(200,60),1,\"BF\",\"U3\"",
            "40 paint (5,100),\"*\"",
            "50 gsave \"pic\": gsave \"pic.png\"",
            "run", ""])
        out, png = run(kalmir, program, work)
        saved = open(os.path.join(work, "pic.KMP"), "rb").read()
        rows = png_rows(png)
        if saved != encode(rows):
            failures.append("gsave: the file is not the encoding of the screen")
        if png_rows(os.path.join(work, "pic.png")) != rows:
            failures.append("gsave of a .png name: not the screen")

        # 2. gload shows exactly the picture of a file made here.
        rng = random.Random(5)
        rows = [bytearray(80) for _ in range(H)]
        for _ in range(30):
            x0, y0 = rng.randrange(W), rng.randrange(H)
            for y in range(y0, min(H, y0 + rng.randrange(1, 40))):
                for x in range(x0, min(W, x0 + rng.randrange(1, 120))):
                    rows[y][x // 8] |= 0x80 >> (x % 8)
        for y in range(0, H, 7):                     # and some noise
            for k in range(0, 80, 3):
                rows[y][k] ^= rng.randrange(256)
        made = encode([bytes(r) for r in rows])
        with open(os.path.join(work, "made.kmp"), "wb") as f:
            f.write(made)
        out, png = run(kalmir, 'gload "made.kmp"\n', work)
        if out != 'gload "made.kmp"\n':
            failures.append("gload printed %r" % out)
        if png_rows(png) != [bytes(r) for r in rows]:
            failures.append("gload: the screen is not the file's picture")
    for f in failures:
        print("FAIL", f)
    if failures:
        sys.exit(1)
    print("picture files: gsave and gload agree with the format")


if __name__ == "__main__":
    main()
