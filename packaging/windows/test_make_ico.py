"""Checks make-ico against icons it builds from PNGs made here.

    python3 -m unittest packaging/windows/test_make_ico.py
"""
import importlib.machinery
import importlib.util
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = pathlib.Path(__file__).resolve().parent
loader = importlib.machinery.SourceFileLoader("make_ico", str(HERE / "make-ico"))
module_info = importlib.util.spec_from_loader("make_ico", loader)
make_ico = importlib.util.module_from_spec(module_info)
loader.exec_module(make_ico)


def png(width, height, depth=8, colour_type=6):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data)))
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    row = b"\0" + bytes(width * channels * depth // 8)
    return (make_ico.PNG_SIGNATURE
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


def parse_ico(data):
    reserved, kind, count = struct.unpack_from("<HHH", data)
    entries = []
    for i in range(count):
        w, h, colours, res, planes, bits, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append({"width": w or 256, "height": h or 256, "bits": bits, "planes": planes,
                        "image": data[offset:offset + size], "end": offset + size})
    return reserved, kind, entries


class MakeIcoTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_images_are_stored_whole_smallest_first(self):
        cases = [
            # name, sizes given (in this order), colour type, bits per pixel
            ("one 16 px RGBA", [16], 6, 32),
            ("256 px written as 0", [256], 6, 32),
            ("given out of order", [256, 16, 48, 32], 6, 32),
            ("RGB without alpha", [32, 64], 2, 24),
        ]
        for name, sizes, colour_type, bits in cases:
            with self.subTest(name):
                images = {s: png(s, s, colour_type=colour_type) for s in sizes}
                paths = [self.write(f"{s}.png", images[s]) for s in sizes]
                data = make_ico.make_ico(paths)
                reserved, kind, entries = parse_ico(data)
                self.assertEqual((reserved, kind), (0, 1))
                self.assertEqual([e["width"] for e in entries], sorted(sizes))
                self.assertEqual([e["height"] for e in entries], sorted(sizes))
                for e in entries:
                    self.assertEqual(e["image"], images[e["width"]])
                    self.assertEqual((e["planes"], e["bits"]), (1, bits))
                self.assertEqual(entries[-1]["end"], len(data), "no bytes after the last image")

    def test_bad_input_is_refused(self):
        cases = [
            ("not a PNG", [("a.png", b"GIF89a" + bytes(40))], "not a PNG"),
            ("not square", [("a.png", png(32, 16))], "not square"),
            ("larger than 256", [("a.png", png(512, 512))], "outside"),
            ("16 bits a sample", [("a.png", png(16, 16, depth=16))], "bit depth 16"),
            ("two of one size", [("a.png", png(16, 16)), ("b.png", png(16, 16))], "both 16 px"),
        ]
        for name, files, message in cases:
            with self.subTest(name):
                paths = [self.write(n, d) for n, d in files]
                with self.assertRaisesRegex(ValueError, message):
                    make_ico.make_ico(paths)

    def test_command_line(self):
        src = self.write("16.png", png(16, 16))
        out = os.path.join(self.dir.name, "out.ico")
        ok = subprocess.run([sys.executable, str(HERE / "make-ico"), out, src], capture_output=True)
        self.assertEqual(ok.returncode, 0, ok.stderr)
        self.assertEqual(parse_ico(pathlib.Path(out).read_bytes())[2][0]["width"], 16)

        missing = os.path.join(self.dir.name, "missing.png")
        bad = subprocess.run([sys.executable, str(HERE / "make-ico"), out + "2", missing],
                             capture_output=True, text=True)
        self.assertEqual(bad.returncode, 1)
        self.assertIn("missing.png", bad.stderr)
        self.assertFalse(os.path.exists(out + "2"), "no icon is written on failure")


if __name__ == "__main__":
    unittest.main()
