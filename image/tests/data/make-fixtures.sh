#!/usr/bin/env bash
# Writes the reference image files of the image-file tests with other programs
# (ImageMagick 6, netpbm, libtiff's tools) and, beside each, the pixels that
# those programs decode from it as a plain PNM file (<name>.txt). Run it from
# anywhere; the test suite only reads the files it leaves here.
#   needs: imagemagick netpbm libtiff-tools (Debian packages)
set -euo pipefail
cd "$(dirname "$0")"
IM=${IM:-convert-im6.q16}
out=ref
rm -rf "$out" && mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A 7 x 5 colour source with distinct pixels and a 16-colour copy of it.
{
  echo "P3 7 5 255"
  for y in 0 1 2 3 4; do
    for x in 0 1 2 3 4 5 6; do
      echo "$(( (x * 37 + y * 11) % 256 )) $(( (y * 53 + x * 5) % 256 )) $(( (x * y * 29 + 7) % 256 ))"
    done
  done
} > "$tmp/src.ppm"
pnmquant 16 "$tmp/src.ppm" > "$tmp/src16.ppm" 2>/dev/null
ppmtopgm "$tmp/src.ppm" > "$tmp/src.pgm"
pgmtopbm -threshold "$tmp/src.pgm" > "$tmp/src.pbm" 2>/dev/null

# Plain PNM of what a program decodes, 8 or 16 bits.
dump() { "$IM" "$1" -compress none "${2:-pnm}:-" > "$out/$(basename "$1").txt"; }
dump16() { "$IM" "$1" -depth 16 -compress none "${2:-pnm}:-" > "$out/$(basename "$1").txt"; }
netdump() { pnmtoplainpnm > "$out/$1.txt"; }

# BMP (netpbm writes the classic 40-byte header; ImageMagick a V4 or V5 one).
ppmtobmp -windows -bpp 24 "$tmp/src.ppm" > "$out/rgb24.bmp" 2>/dev/null
bmptopnm "$out/rgb24.bmp" 2>/dev/null | netdump rgb24.bmp
ppmtobmp -windows -bpp 8 "$tmp/src16.ppm" > "$out/pal8.bmp" 2>/dev/null
bmptopnm "$out/pal8.bmp" 2>/dev/null | netdump pal8.bmp
ppmtobmp -windows -bpp 4 "$tmp/src16.ppm" > "$out/pal4.bmp" 2>/dev/null
bmptopnm "$out/pal4.bmp" 2>/dev/null | netdump pal4.bmp
ppmtobmp -windows -bpp 1 "$tmp/src.pbm" > "$out/mono1.bmp" 2>/dev/null
bmptopnm "$out/mono1.bmp" 2>/dev/null | ppmtopgm | netdump mono1.bmp
"$IM" "$tmp/src.ppm" BMP:"$out/v4.bmp"
dump "$out/v4.bmp" ppm

# PNM: 8-bit grey and colour, and 16-bit samples.
cp "$tmp/src.pgm" "$out/grey8.pgm" && pnmtoplainpnm "$out/grey8.pgm" > "$out/grey8.pgm.txt"
pnmtopnm < "$tmp/src.ppm" > "$out/rgb8.ppm" && pnmtoplainpnm "$out/rgb8.ppm" > "$out/rgb8.ppm.txt"
pamdepth 65535 "$tmp/src.ppm" > "$out/rgb16.ppm" && pnmtoplainpnm "$out/rgb16.ppm" > "$out/rgb16.ppm.txt"
# Samples below 16 bits are stretched to the full 16-bit range as netpbm does.
pamdepth 4095 "$tmp/src.pgm" > "$out/grey12.pgm" && pamdepth 65535 "$out/grey12.pgm" | pnmtoplainpnm > "$out/grey12.pgm.txt"
pamdepth 1023 "$tmp/src.ppm" > "$out/rgb10.ppm" && pamdepth 65535 "$out/rgb10.ppm" | pnmtoplainpnm > "$out/rgb10.ppm.txt"

# JPEG: colour, grey, progressive; CMYK is refused by the loader.
"$IM" "$tmp/src.ppm" -quality 92 "$out/rgb.jpg" && dump "$out/rgb.jpg" ppm
"$IM" "$tmp/src.pgm" -quality 92 "$out/grey.jpg" && dump "$out/grey.jpg" pgm
"$IM" "$tmp/src.ppm" -quality 92 -interlace JPEG "$out/progressive.jpg" && dump "$out/progressive.jpg" ppm
"$IM" "$tmp/src.ppm" -colorspace CMYK "$out/cmyk.jpg"

# PNG: palette, 1-bit grey, grey with alpha, 16-bit colour, interlaced, and an
# sRGB chunk with gamma and chromaticities (ImageMagick writes them).
"$IM" "$tmp/src16.ppm" PNG8:"$out/palette.png" && dump "$out/palette.png" ppm
"$IM" "$tmp/src.pbm" -depth 1 "$out/grey1.png" && dump "$out/grey1.png" pgm
"$IM" "$tmp/src.pgm" -alpha set -channel A -evaluate set 50% +channel PNG32:"$tmp/ga.png"
"$IM" "$tmp/ga.png" -type GrayscaleAlpha "$out/greyalpha.png"
"$IM" "$out/greyalpha.png" -alpha off -compress none pgm:- > "$out/greyalpha.png.txt"
"$IM" "$tmp/src.ppm" -depth 16 PNG48:"$out/rgb16.png" && dump16 "$out/rgb16.png" ppm
"$IM" "$tmp/src.ppm" -interlace PNG PNG24:"$out/interlaced.png" && dump "$out/interlaced.png" ppm
"$IM" "$tmp/src.ppm" -set colorspace sRGB -intent Perceptual PNG24:"$out/srgb.png" && dump "$out/srgb.png" ppm

# TIFF: LZW, PackBits, separate planes, min-is-white, palette, 16-bit grey,
# floating-point grey; tiled files are refused by the loader.
"$IM" "$tmp/src.ppm" -compress LZW "$out/lzw.tif" && dump "$out/lzw.tif" ppm
"$IM" "$tmp/src.ppm" -compress RLE "$out/packbits.tif" && dump "$out/packbits.tif" ppm
tiffcp -p separate "$out/lzw.tif" "$out/planes.tif" && dump "$out/planes.tif" ppm
pnmtotiff -miniswhite "$tmp/src.pgm" > "$out/miniswhite.tif" 2>/dev/null
dump "$out/miniswhite.tif" pgm
pnmtotiff -indexbits=8 "$tmp/src16.ppm" > "$out/palette.tif" 2>/dev/null && dump16 "$out/palette.tif" ppm
"$IM" "$tmp/src.pgm" -depth 16 -compress none "$out/grey16.tif" && dump16 "$out/grey16.tif" pgm
# ImageMagick complains about a predictor tag it does not write but writes the file.
"$IM" "$tmp/src.pgm" -depth 32 -define quantum:format=floating-point -compress none "$out/float.tif" 2>/dev/null || true
dump16 "$out/float.tif" pgm
tiffcp -t -w 16 -l 16 "$out/lzw.tif" "$out/tiled.tif"
echo "written: $(ls "$out" | wc -l) files in $(pwd)/$out"
