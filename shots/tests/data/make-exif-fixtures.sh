#!/usr/bin/env bash
# Writes the EXIF reader's fixtures into exif-seeds/ (which is also the seed
# corpus of its fuzz target) and what exiftool reads from them, with -n, into
# exif-expected.txt: one line per entry of IFD 0, the EXIF directory and
# IFD 1, in file order: file, group, tag, value. Needs python3 and exiftool
# (libimage-exiftool-perl). Run it from anywhere; commit what it writes.
set -euo pipefail
cd "$(dirname "$0")"
out=exif-seeds
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Base images: the smallest baseline JPEG (one grey 8x8 block), the same with
# a standard JFIF APP0 segment, and one-pixel grey TIFF files in both orders.
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
def seg(marker, payload):
    return bytes([0xFF, marker]) + struct.pack('>H', len(payload) + 2) + payload
body = (seg(0xDB, b'\x00' + bytes([1] * 64)) +
        seg(0xC0, bytes([8, 0, 8, 0, 8, 1, 1, 0x11, 0])) +
        seg(0xC4, b'\x00' + bytes([1] + [0] * 15) + b'\x00') +
        seg(0xC4, b'\x10' + bytes([1] + [0] * 15) + b'\x00') +
        seg(0xDA, bytes([1, 1, 0x00, 0, 63, 0])) + b'\x3F' + b'\xFF\xD9')
jfif = seg(0xE0, b'JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00')
open(f'{work}/base.jpg', 'wb').write(b'\xFF\xD8' + body)
open(f'{work}/jfif.jpg', 'wb').write(b'\xFF\xD8' + jfif + body)
for name, order in (('little', '<'), ('big', '>')):
    tags = [(256, 3, 1, 1), (257, 3, 1, 1), (258, 3, 1, 8), (259, 3, 1, 1), (262, 3, 1, 1),
            (273, 4, 1, 0), (277, 3, 1, 1), (278, 3, 1, 1), (279, 4, 1, 1)]
    ifd_offset = 8
    pixel_offset = ifd_offset + 2 + 12 * len(tags) + 4
    ifd = struct.pack(order + 'H', len(tags))
    for tag, kind, count, value in tags:
        if tag == 273:
            value = pixel_offset
        packed = struct.pack(order + ('H' if kind == 3 else 'I'), value).ljust(4, b'\x00')
        ifd += struct.pack(order + 'HHI', tag, kind, count) + packed
    ifd += struct.pack(order + 'I', 0)
    head = (b'II' if order == '<' else b'MM') + struct.pack(order + 'HI', 42, ifd_offset)
    open(f'{work}/{name}.tif', 'wb').write(head + ifd + b'\x80')
PY

et() { exiftool -q -overwrite_original -n "$@"; }

# Exif right after the start of the file, with a thumbnail in IFD 1.
cp "$work/base.jpg" "$out/plain.jpg"
et -Make=Tessaform -Orientation=6 -ISO=200 -ExposureCompensation=-0.6666666667 -FocalLength=7 \
  -FocalPlaneXResolution=4000 -FocalPlaneResolutionUnit=2 -ExifImageWidth=2272 \
  "-ThumbnailImage<=$work/base.jpg" "$out/plain.jpg"

# Exif after a standard JFIF segment, with a 35 mm focal length.
cp "$work/jfif.jpg" "$out/jfif.jpg"
et -Model=Fixture -FocalLength=50 -FocalLengthIn35mmFormat=75 "$out/jfif.jpg"

# The same with an APP2 segment between JFIF and Exif.
python3 - "$out/jfif.jpg" "$out/later-app1.jpg" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
app0_end = 2 + 2 + struct.unpack('>H', data[4:6])[0]
app2 = b'ICC_PROFILE\x00\x01\x01' + bytes(range(64))
segment = b'\xFF\xE2' + struct.pack('>H', len(app2) + 2) + app2
open(sys.argv[2], 'wb').write(data[:app0_end] + segment + data[app0_end:])
PY

# TIFF files in both byte orders; a centimetre unit and a unit outside 1-5.
cp "$work/little.tif" "$out/little.tif"
et -FocalLength=35 -FocalPlaneXResolution=1000 -FocalPlaneResolutionUnit=3 -ExifImageWidth=3000 \
  "$out/little.tif"
cp "$work/big.tif" "$out/big.tif"
et -Make=Tessaform -FocalLength=12.5 -FocalPlaneXResolution=200 -FocalPlaneResolutionUnit=7 \
  -ExifImageWidth=4000 -ExposureCompensation=1.5 "$out/big.tif"

# Focal lengths no lens has: the EXIF "unknown" 0 in both tags, lengths
# below and above any lens (exiftool writes 8.9e9 as the largest rational,
# 4294967295), a 35 mm value of 65535 beside a usable focal length, and a
# sensor width that puts the proposal below any lens. Beside them, the
# shortest and longest lenses made.
cp "$work/base.jpg" "$out/focal-zero.jpg"
et -FocalLength=0 -FocalLengthIn35mmFormat=0 "$out/focal-zero.jpg"
cp "$work/jfif.jpg" "$out/focal35-unknown.jpg"
et -FocalLength=7 -FocalLengthIn35mmFormat=0 -FocalPlaneXResolution=4000 -FocalPlaneResolutionUnit=2 \
  -ExifImageWidth=2272 "$out/focal35-unknown.jpg"
cp "$work/base.jpg" "$out/focal35-huge.jpg"
et -FocalLength=50 -FocalLengthIn35mmFormat=65535 "$out/focal35-huge.jpg"
cp "$work/little.tif" "$out/focal-half.tif"
et -FocalLength=0.5 "$out/focal-half.tif"
cp "$work/big.tif" "$out/focal-huge.tif"
et -FocalLength=8.9e9 "$out/focal-huge.tif" 2>/dev/null || true
cp "$work/little.tif" "$out/sensor-absurd.tif"
et -FocalLength=7 -FocalPlaneXResolution=1 -FocalPlaneResolutionUnit=2 -ExifImageWidth=4000 \
  "$out/sensor-absurd.tif"
cp "$work/base.jpg" "$out/ultrawide.jpg"
et -FocalLength=1.54 "$out/ultrawide.jpg"
cp "$work/big.tif" "$out/superzoom.tif"
et -FocalLength=539 -FocalLengthIn35mmFormat=3000 "$out/superzoom.tif"

# Negative lengths, which exiftool does not write: the tags retyped signed
# (SRATIONAL -5 mm, SSHORT -50 mm) in place.
cp "$work/little.tif" "$out/focal-negative.tif"
et -FocalLength=5 -FocalLengthIn35mmFormat=50 "$out/focal-negative.tif"
python3 - "$out/focal-negative.tif" <<'PY'
import struct, sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
focal = struct.pack('<HHI', 37386, 5, 1)
at = data.index(focal)
offset = struct.unpack('<I', data[at + 8:at + 12])[0]
data[at + 2:at + 4] = struct.pack('<H', 10)
data[offset:offset + 8] = struct.pack('<iI', -5, 1)
focal35 = struct.pack('<HHI', 41989, 3, 1)
at = data.index(focal35)
data[at + 2:at + 4] = struct.pack('<H', 8)
data[at + 8:at + 10] = struct.pack('<h', -50)
open(path, 'wb').write(data)
PY

# What exiftool reads: EXIF entries only; pointers to sub-directories and
# binary blocks are left out.
for f in "$out"/*; do
  exiftool -j -D -G1 -n -EXIF:all "$f"
done | python3 -c '
import json, os, sys
text = sys.stdin.read().replace("]\n[", ",")
for record in json.loads(text):
    name = os.path.basename(record["SourceFile"])
    for key, entry in record.items():
        if key == "SourceFile" or not isinstance(entry["id"], int):
            continue
        group = key.split(":")[0]
        value = entry["val"]
        if isinstance(value, str) and value.startswith("(Binary"):
            continue
        print(name, group, entry["id"], value, sep="\t")
' > exif-expected.txt
