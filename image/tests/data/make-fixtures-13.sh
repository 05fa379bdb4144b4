#!/usr/bin/env bash
# Writes the reference TGA, SGI, Cineon, TDI (Maya IFF) and Softimage PIC files
# of the image-file tests with other programs (ImageMagick 6, netpbm,
# OpenImageIO's oiiotool) and, beside each, the pixels that a program other
# than ours decodes from it as a plain PNM file (<name>.txt). Files that no
# available program writes are built here from the formats' published byte
# layouts and then decoded by another program. Run it from anywhere; the test
# suite only reads the files it leaves here.
#   needs: imagemagick netpbm openimageio-tools python3 (Debian packages)
set -euo pipefail
cd "$(dirname "$0")"
IM=${IM:-convert-im6.q16}
out=ref13
rm -rf "$out" && mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A 7 x 5 colour source with distinct pixels, and a 150 x 4 one whose rows
# hold runs longer than a packet, short runs and single pixels.
python3 - "$tmp" <<'PY'
import sys
d = sys.argv[1]
with open(d + "/src.ppm", "w") as f:
    f.write("P3 7 5 255\n")
    for y in range(5):
        for x in range(7):
            f.write("%d %d %d\n" % ((x * 37 + y * 11) % 256, (y * 53 + x * 5) % 256, (x * y * 29 + 7) % 256))
# 72 x 66: four tiles of up to 64 x 64; a flat corner, gradients, and noise
# at the right, which run-length coding does not shrink.
import random
random.seed(3)
with open(d + "/tiles.ppm", "w") as f:
    f.write("P3 72 66 255\n")
    for y in range(66):
        for x in range(72):
            if x < 40 and y < 40:
                p = (200, x // 8 * 20, 9)
            elif x >= 64:
                p = (random.randrange(256), random.randrange(256), random.randrange(256))
            else:
                p = (x * 3 % 256, y * 5 % 256, x * y % 256)
            f.write("%d %d %d\n" % p)
with open(d + "/runs.ppm", "w") as f:
    f.write("P3 150 4 255\n")
    for y in range(4):
        for x in range(150):
            if x < 140 - 30 * y:
                p = (200, 40 * y, 9)
            elif x % 3 == 0:
                p = (x, 255 - x, y * 60)
            else:
                p = (x % 7 * 30, 17, 99)
            f.write("%d %d %d\n" % p)
PY
pnmquant 16 "$tmp/src.ppm" > "$tmp/src16.ppm" 2>/dev/null
ppmtopgm "$tmp/src.ppm" > "$tmp/src.pgm"

# Plain PNM of what a program decodes, 8 or 16 bits.
dump() { "$IM" "$1" -compress none "${2:-pnm}:-" > "$out/$(basename "$1").txt"; }
netdump() { pnmtoplainpnm > "$out/$1.txt"; }

# TGA: raw and run-length colour from both row orders, colour-mapped with 24-
# and 16-bit maps, grey, 32 bits with alpha. Every file is decoded by netpbm's
# tgatoppm: ImageMagick 6 writes its rows top first whatever the descriptor
# says and reads them back the same way, so only tgatoppm follows the
# descriptor's row order.
tgadump() { tgatoppm "$out/$1" 2>/dev/null | if [ "${2:-}" = grey ]; then ppmtopgm; else cat; fi | netdump "$1"; }
"$IM" "$tmp/src.ppm" -compress none "$out/rgb-bottom.tga" && tgadump rgb-bottom.tga
"$IM" "$tmp/src.ppm" -orient TopLeft -compress none "$out/rgb-top.tga" && tgadump rgb-top.tga
"$IM" "$tmp/runs.ppm" -compress RLE "$out/rle-bottom.tga" && tgadump rle-bottom.tga
"$IM" "$tmp/runs.ppm" -orient TopLeft -compress RLE "$out/rle-top.tga" && tgadump rle-top.tga
"$IM" "$tmp/src16.ppm" -type Palette -compress none "$out/mapped24.tga" && tgadump mapped24.tga
pamtotga -cmap16 < "$tmp/src16.ppm" > "$out/mapped16.tga" 2>/dev/null && tgadump mapped16.tga
pamtotga -cmap -norle < "$tmp/src16.ppm" > "$out/mapped-netpbm.tga" 2>/dev/null && tgadump mapped-netpbm.tga
pamtotga -mono < "$tmp/src.pgm" > "$out/grey-rle.tga" 2>/dev/null && tgadump grey-rle.tga grey
"$IM" "$tmp/src.pgm" -type Grayscale -compress none "$out/grey.tga" && tgadump grey.tga grey
"$IM" "$tmp/src.ppm" -alpha set -channel A -fx '(i+j)/12' +channel -compress RLE "$out/rgba.tga"
tgatoppm -alphaout="$tmp/alpha.pgm" "$out/rgba.tga" 2>/dev/null | netdump rgba.tga
pnmtoplainpnm "$tmp/alpha.pgm" > "$out/rgba.tga.alpha.txt"
# Right to left: no program at hand writes it, so the columns of the raw
# bottom-up file are reversed here and descriptor bit 4 set.
python3 - "$out/rgb-bottom.tga" "$out/rgb-right.tga" <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
w, h = b[12] | b[13] << 8, b[14] | b[15] << 8
start = 18 + b[0]
rows = [b[start + r * w * 3:start + (r + 1) * w * 3] for r in range(h)]
body = b"".join(b"".join(row[x * 3:x * 3 + 3] for x in reversed(range(w))) for row in rows)
b[17] |= 0x10
open(sys.argv[2], "wb").write(bytes(b[:start]) + body)
PY
cp "$out/rgb-bottom.tga.txt" "$out/rgb-right.tga.txt"
# SGI: verbatim and run-length at 8 bits, verbatim at 16 bits, grey and RGBA;
# ImageMagick's files are decoded by netpbm's sgitopnm and netpbm's by
# ImageMagick. (ImageMagick writes 16-bit files verbatim even when asked for
# run-length data.)
sgidump() { sgitopnm "$@" 2>/dev/null; }
"$IM" "$tmp/src.ppm" -compress none "$out/rgb-verbatim.sgi" && sgidump "$out/rgb-verbatim.sgi" | netdump rgb-verbatim.sgi
"$IM" "$tmp/runs.ppm" -compress RLE "$out/rgb-rle.sgi" && sgidump "$out/rgb-rle.sgi" | netdump rgb-rle.sgi
"$IM" "$tmp/src.ppm" -depth 16 -compress none "$out/rgb16.sgi" && sgidump "$out/rgb16.sgi" | netdump rgb16.sgi
"$IM" "$tmp/src.pgm" -depth 16 -compress none "$out/grey16.sgi" && sgidump "$out/grey16.sgi" | netdump grey16.sgi
pnmtosgi < "$tmp/src.pgm" > "$out/grey-rle.sgi" 2>/dev/null && dump "$out/grey-rle.sgi" pgm
pnmtosgi -verbatim < "$tmp/src.pgm" > "$out/grey-verbatim.sgi" 2>/dev/null && dump "$out/grey-verbatim.sgi" pgm
"$IM" "$tmp/src.ppm" -alpha set -channel A -fx '(i+j)/12' +channel -compress RLE "$out/rgba-rle.sgi"
sgidump "$out/rgba-rle.sgi" | netdump rgba-rle.sgi
sgidump -channel=3 "$out/rgba-rle.sgi" | netdump rgba-rle.sgi.alpha

# Cineon: ImageMagick writes 10-bit filled words; its dump holds the raw 10-bit
# codes (the colour space is relabelled, not converted), which the test turns
# linear through the film-response table. An 8-bit file is refused.
"$IM" "$tmp/src.ppm" -depth 10 "$out/rgb10.cin"
"$IM" "$out/rgb10.cin" -set colorspace sRGB -depth 16 ppm:- | pamdepth 1023 | netdump rgb10.cin
"$IM" "$tmp/runs.ppm" -depth 10 "$out/runs10.cin"
"$IM" "$out/runs10.cin" -set colorspace sRGB -depth 16 ppm:- | pamdepth 1023 | netdump runs10.cin
"$IM" "$tmp/src.ppm" -depth 8 "$out/rgb8.cin"

# Softimage PIC: no program at hand writes it, so the files are built here from
# the format's published layout (104-byte header, channel packets, rows of
# plain or mixed run-length data) and decoded by oiiotool.
python3 - "$tmp" "$out" <<'PY'
import struct, sys
tmp, out = sys.argv[1], sys.argv[2]

def read_ppm(path):
    words = open(path).read().split()
    w, h = int(words[1]), int(words[2])
    v = [int(x) for x in words[4:]]
    return w, h, [[tuple(v[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]

def mixed(pixels):
    # Runs of two or more: short runs up to 128, long runs with a 16-bit count.
    out, i, n = bytearray(), 0, len(pixels)
    while i < n:
        j = i
        while j + 1 < n and pixels[j + 1] == pixels[i]:
            j += 1
        run = j - i + 1
        if run >= 2:
            if run <= 128:
                out += bytes([run + 127]) + bytes(pixels[i])
            else:
                out += bytes([128]) + struct.pack(">H", run) + bytes(pixels[i])
            i = j + 1
        else:
            k = i
            while k < n and k - i < 128 and (k + 1 >= n or pixels[k + 1] != pixels[k]):
                k += 1
            k = max(k, i + 1)
            out += bytes([k - i - 1]) + b"".join(bytes(p) for p in pixels[i:k])
            i = k
    return out

def pure(pixels):
    # Pure run-length: a count of 1 to 255 and one pixel, for every run.
    out, i, n = bytearray(), 0, len(pixels)
    while i < n:
        j = i
        while j + 1 < n and j + 1 - i < 255 and pixels[j + 1] == pixels[i]:
            j += 1
        out += bytes([j - i + 1]) + bytes(pixels[i])
        i = j + 1
    return out

def pic(name, w, h, rows, packets, fields=3):
    # rows[y][x] = (r, g, b, a); packets: (type, mask)
    b = bytearray(struct.pack(">I", 0x5380F634) + struct.pack(">f", 3.71) + b"made by hand".ljust(80, b"\0"))
    b += b"PICT" + struct.pack(">HHfHH", w, h, 1.0, fields, 0)
    for i, (t, m) in enumerate(packets):
        b += bytes([1 if i + 1 < len(packets) else 0, 8, t, m])
    for y in range(h):
        for t, m in packets:
            chans = [c for c, bit in enumerate((0x80, 0x40, 0x20, 0x10)) if m & bit]
            px = [tuple(rows[y][x][c] for c in chans) for x in range(w)]
            b += b"".join(bytes(p) for p in px) if t == 0 else pure(px) if t == 1 else mixed(px)
    open(out + "/" + name, "wb").write(b)

w, h, src = read_ppm(tmp + "/src.ppm")
rgba = [[p + ((x * 40 + y * 9) % 256,) for x, p in enumerate(row)] for y, row in enumerate(src)]
rw, rh, runs = read_ppm(tmp + "/runs.ppm")
# White runs (the byte 255), a run longer than 128 and a long run in the alpha.
runs = [[p + (255 if x < 140 else x,) for x, p in enumerate(row)] for row in runs]
runs[0][:] = [(255, 255, 255, 255)] * rw
pic("rgb-plain.pic", w, h, rgba, [(0, 0xE0)])
pic("rgba-mixed.pic", rw, rh, runs, [(2, 0xE0), (2, 0x10)])
pic("split-mixed.pic", rw, rh, runs, [(2, 0x80), (2, 0x40), (2, 0x20)], fields=0)
pic("rgba-one-packet.pic", w, h, rgba, [(2, 0xF0)])
# Pure run-length, colour and alpha apart, with runs over 128 pixels and
# single pixels; and one pure packet next to a mixed one.
pic("rgba-pure.pic", rw, rh, runs, [(1, 0xE0), (1, 0x10)])
pic("rgb-pure-mixed.pic", rw, rh, runs, [(1, 0xC0), (2, 0x20)])
# oiiotool 2.4 crashes on pure run-length packets: their references are the
# pixels encoded, checked against stb_image's decode below.
def plain(name, w, h, rows, chans):
    with open(out + "/" + name, "w") as f:
        f.write("P%d\n%d %d\n255\n" % (3 if len(chans) == 3 else 2, w, h))
        for row in rows:
            f.write(" ".join(str(p[c]) for p in row for c in chans) + "\n")
plain("rgba-pure.pic.txt", rw, rh, runs, (0, 1, 2))
plain("rgba-pure.pic.alpha.txt", rw, rh, runs, (3,))
plain("rgb-pure-mixed.pic.txt", rw, rh, runs, (0, 1, 2))
PY
# oiiotool 2.4 reads plain packets as zeros, so the plain file's reference is
# the source it was built from.
pnmtoplainpnm "$tmp/src.ppm" > "$out/rgb-plain.pic.txt"
for f in split-mixed rgba-mixed rgba-one-packet; do
  oiiotool "$out/$f.pic" --ch R,G,B -d uint8 -o "$tmp/$f.ppm"
  netdump "$f.pic" < "$tmp/$f.ppm"
done
for f in rgba-mixed rgba-one-packet; do
  oiiotool "$out/$f.pic" --ch A -d uint8 -o "$tmp/$f.pgm"
  netdump "$f.pic.alpha" < "$tmp/$f.pgm"
done
# stb_image (libstb-dev) decodes the pure run-length files to the same pixels.
cat > "$tmp/stbpic.c" <<'C'
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stdio.h>
int main(int argc, char** argv) {
    int w, h, n, k = argv[2][0] == 'a' ? 3 : 0, count = argv[2][0] == 'a' ? 1 : 3;
    unsigned char* p = stbi_load(argv[1], &w, &h, &n, 4);
    if (!p) return 1;
    printf("P%d\n%d %d\n255\n", count == 3 ? 3 : 2, w, h);
    for (int y = 0; y < h; ++y, printf("\n"))
        for (int x = 0; x < w; ++x)
            for (int c = k; c < k + count; ++c)
                printf(x || c > k ? " %d" : "%d", p[(y * w + x) * 4 + c]);
    return 0;
}
C
cc -O1 -o "$tmp/stbpic" "$tmp/stbpic.c" -lm
for f in rgba-pure rgb-pure-mixed; do
  "$tmp/stbpic" "$out/$f.pic" rgb | cmp - "$out/$f.pic.txt"
done
"$tmp/stbpic" "$out/rgba-pure.pic" alpha | cmp - "$out/rgba-pure.pic.alpha.txt"

# TDI (Maya IFF): oiiotool writes 64 x 64 tiles, run-length encoded or raw,
# of 8 or 16 bits, RGB or RGBA (it writes no grey IFF). The dumps of the 8-bit
# files are what oiiotool reads back; oiiotool 2.4 misreads its own 16-bit
# files (every value shifted by a byte), so theirs are the written source,
# widened by 257, and the alpha value oiiotool writes for 0.7.
oiiodump() { oiiotool "$out/$1" --ch "$2" -d "$3" -o "$tmp/d.pnm" && netdump "$4" < "$tmp/d.pnm"; }
oiiotool "$tmp/tiles.ppm" -o "$out/rgb-rle.iff" && oiiodump rgb-rle.iff R,G,B uint8 rgb-rle.iff
oiiotool "$tmp/tiles.ppm" --compression none -o "$out/rgb-raw.iff" && oiiodump rgb-raw.iff R,G,B uint8 rgb-raw.iff
oiiotool "$tmp/tiles.ppm" --ch R,G,B,A=0.4 -o "$out/rgba-rle.iff"
oiiodump rgba-rle.iff R,G,B uint8 rgba-rle.iff && oiiodump rgba-rle.iff A uint8 rgba-rle.iff.alpha
oiiotool "$tmp/tiles.ppm" -d uint16 -o "$out/rgb16-rle.iff"
oiiotool "$tmp/tiles.ppm" --ch R,G,B,A=0.7 -d uint16 --compression none -o "$out/rgba16-raw.iff"
pamdepth 65535 "$tmp/tiles.ppm" | netdump rgb16-rle.iff
cp "$out/rgb16-rle.iff.txt" "$out/rgba16-raw.iff.txt"
python3 -c 'print("P2 72 66 65535"); print(" ".join([str(int(0.7 * 65535 + 0.5))] * (72 * 66)))' \
  > "$out/rgba16-raw.iff.alpha.txt"

# Formats only the last-resort loader reads: GIF (netpbm's ppmtogif, decoded
# by ImageMagick; ImageMagick's with a transparent colour, decoded by netpbm's
# giftopnm) and Photoshop files of ImageMagick, with and without alpha.
ppmtogif < "$tmp/src16.ppm" > "$out/netpbm.gif" 2>/dev/null && dump "$out/netpbm.gif" ppm
"$IM" "$tmp/src16.ppm" -transparent "$(pnmtoplainpnm "$tmp/src16.ppm" | awk 'NR==4 {printf "rgb(%s,%s,%s)", $1, $2, $3}')" \
  "$out/transparent.gif"
giftopnm -alphaout="$tmp/ga.pgm" "$out/transparent.gif" 2>/dev/null | netdump transparent.gif
"$IM" "$tmp/ga.pgm" -compress none pgm:- > "$out/transparent.gif.alpha.txt" # black: transparent
# ImageMagick reads the merged image first, then each layer: [0] is the merged one.
"$IM" "$tmp/src.ppm" "$out/rgb.psd"
"$IM" "$out/rgb.psd[0]" -compress none ppm:- > "$out/rgb.psd.txt"
# The merged image of a file with alpha is stored matted on white, which each
# reader undoes with its own rounding; alpha stays at half or above to keep
# that small.
"$IM" "$tmp/src.ppm" -alpha set -channel A -fx '0.5+(i+j)/24' +channel "$out/rgba.psd"
"$IM" "$out/rgba.psd[0]" -alpha off -compress none ppm:- > "$out/rgba.psd.txt"
"$IM" "$out/rgba.psd[0]" -alpha extract -compress none pgm:- > "$out/rgba.psd.alpha.txt"

# Seed corpora of the loader fuzz targets (one folder a loader), replayed by
# the test suite.
seeds=fuzz13
rm -rf "$seeds"
mkdir -p "$seeds"/{sgi,pict,tdi,cin,tga,qt}
cp "$out"/{rgb-verbatim.sgi,rgb-rle.sgi,grey16.sgi,rgba-rle.sgi} "$seeds/sgi/"
cp "$out"/{rgb-plain.pic,rgba-mixed.pic,split-mixed.pic,rgba-one-packet.pic,rgba-pure.pic} "$seeds/pict/"
cp "$out"/{rgb-rle.iff,rgba-rle.iff} "$seeds/tdi/"
cp "$out"/rgb10.cin "$seeds/cin/"
cp "$out"/{rgb-top.tga,rgb-right.tga,rle-bottom.tga,mapped16.tga,grey-rle.tga,rgba.tga} "$seeds/tga/"
cp "$out"/{netpbm.gif,transparent.gif,rgb.psd,rgba.psd} "$seeds/qt/"
echo "written: $(ls "$out" | wc -l) files in $(pwd)/$out and the seeds in $(pwd)/$seeds"
