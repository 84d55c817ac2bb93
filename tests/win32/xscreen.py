"""Screenshots of an X display as plain RGB pixels, with the standard library only.

xwd dumps the root window in its own simple format; reading that directly is many
times faster than a round trip through ImageMagick, which matters when a check must
see the screen within a fraction of a second of a click.
"""

import struct
import subprocess
import time
import zlib


class Image:
    """RGB pixels, row by row, three bytes each."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]

    def crop(self, left, top, width, height):
        left, top = max(left, 0), max(top, 0)
        width = min(width, self.width - left)
        height = min(height, self.height - top)
        rows = []
        for y in range(top, top + height):
            start = (y * self.width + left) * 3
            rows.append(self.rgb[start:start + width * 3])
        return Image(width, height, b"".join(rows))

    def count(self, left, top, width, height, predicate):
        """How many pixels of the rectangle satisfy predicate(r, g, b)."""
        n = 0
        for y in range(max(top, 0), min(top + height, self.height)):
            row = (y * self.width) * 3
            for x in range(max(left, 0), min(left + width, self.width)):
                i = row + x * 3
                if predicate(self.rgb[i], self.rgb[i + 1], self.rgb[i + 2]):
                    n += 1
        return n

    def save_png(self, path):
        raw = b"".join(
            b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
            for y in range(self.height))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                    chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def grab(display):
    """The whole screen of `display` (":101") as an Image."""
    for attempt in range(3):
        # A dump can fail while windows are being mapped or unmapped; the next one works.
        result = subprocess.run(["xwd", "-root", "-silent", "-display", display],
                                capture_output=True, timeout=30)
        if result.returncode == 0:
            break
        time.sleep(0.1)
    else:
        raise RuntimeError("xwd failed: %s" % result.stderr.decode(errors="replace").strip())
    data = result.stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    ncolors = fields[19]
    step = bits_per_pixel // 8
    if pixmap_format != 2 or step not in (3, 4):
        raise RuntimeError("unexpected xwd format %d, %d bpp" % (pixmap_format, bits_per_pixel))
    pixels = data[header_size + 12 * ncolors:]
    if bytes_per_line != width * step:
        pixels = b"".join(pixels[y * bytes_per_line:y * bytes_per_line + width * step]
                          for y in range(height))
    pixels = pixels[:width * height * step]
    out = bytearray(width * height * 3)
    # Each channel is one whole byte of the pixel: copy it with a stride.
    for channel, mask in enumerate(masks):
        index = (mask.bit_length() - 1) // 8
        if byte_order != 0:
            index = step - 1 - index
        out[channel::3] = pixels[index::step]
    return Image(width, height, bytes(out))
