#!/usr/bin/env python3
"""Draws the three pictures the app loads from the web site (the update
dialog's header and close button, the release-notes banner) as PNG files in
service/data/site/apis/images/. Standard library only, so anyone can
regenerate them."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "data", "site", "apis", "images")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def header(x, y):
    # Blue gradient with a white wave at the bottom edge.
    colour = mix((47, 128, 237), (86, 204, 242), x / 599)
    wave = 150 - 25 * math.sin(x / 599 * math.pi)
    return (255, 255, 255, 255) if y > wave else colour + (255,)


def close_button(x, y):
    # White ring with a cross, transparent elsewhere.
    dx, dy = x - 23.5, y - 23.5
    r = math.hypot(dx, dy)
    on_ring = 19 <= r <= 22
    on_cross = r < 17 and (abs(dx - dy) < 2.2 or abs(dx + dy) < 2.2)
    return (255, 255, 255, 255) if on_ring or on_cross else (0, 0, 0, 0)


def banner(x, y):
    # Light panel with a blue badge holding two figures.
    colour = mix((232, 244, 255), (255, 255, 255), x / 559) + (255,)
    inside_badge = 24 <= x <= 136 and 24 <= y <= 136
    if inside_badge:
        figure = (math.hypot(x - 64, y - 62) < 14 or math.hypot(x - 100, y - 62) < 14 or
                  (y > 84 and (math.hypot((x - 64) / 26, (y - 118) / 30) < 1 or
                               math.hypot((x - 100) / 26, (y - 118) / 30) < 1)))
        return (255, 255, 255, 255) if figure else (47, 128, 237, 255)
    return colour


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "update_bg_top.png"), 600, 180, header)
    write_png(os.path.join(OUT, "update_close.png"), 48, 48, close_button)
    write_png(os.path.join(OUT, "add_qqun.png"), 560, 160, banner)
