#!/usr/bin/env python3
# Writes cp1252.txt: each byte 0x80..0xFF of Windows-1252 with the code point
# Python's cp1252 codec gives it. The codec leaves five bytes undefined
# (0x81, 0x8D, 0x8F, 0x90, 0x9D); Windows' own conversion gives them the C1
# control of the same value, and so does this table.
# Run once from this folder: python3 make-cp1252.py > cp1252.txt
import sys

for byte in range(0x80, 0x100):
    try:
        code = ord(bytes([byte]).decode("cp1252"))
        source = "codec"
    except UnicodeDecodeError:
        code = byte
        source = "undefined"
    sys.stdout.write("%02X %04X %s\n" % (byte, code, source))
