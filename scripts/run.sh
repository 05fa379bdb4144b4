#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds the product (the
# program, the converters and their files; `scripts/test.sh` builds the tests
# in the same folder), and runs the converter programs on the sample data
# shipped in samples/: every sample in a foreign format is imported to QVML,
# and every QVML (imported or shipped) is exported again through every
# exporter. Then the desktop program opens the
# sample project (under Xvfb with a scripted tour when there is no display).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" --target product
build=${TF_BUILD_DIR:-$root/build}
out=${TF_RUN_OUT:-$build/run-output}
mkdir -p "$out"

ran=0
written=()
run() {
  echo "+ $*"
  local code=0
  "$@" || code=$?
  if [ "$code" -ne 0 ]; then
    echo "$(basename "$1") failed with exit code $code" >&2
    exit 1
  fi
  ran=$((ran + 1))
}

shopt -s nullglob
scenes=("$root"/samples/*.qvml)

# Importers: <format>2Qvml reads samples/*.<format> (Dwg2Qvml reads DXF drawings,
# Zur2Qvml writes <sample>_zur.qvml).
for prog in "$build"/bin/*2Qvml; do
  [ -x "$prog" ] || continue
  name=$(basename "$prog")
  ext=$(echo "${name%2Qvml}" | tr '[:upper:]' '[:lower:]')
  [ "$ext" = dwg ] && ext=dxf
  for src in "$root"/samples/*."$ext"; do
    target="$out/$(basename "${src%.*}").qvml"
    # samples/house.zur is the OBJ sample exported by Qvml2Zur: both imports stay.
    [ "$ext" = zur ] && target="$out/$(basename "${src%.*}")_zur.qvml"
    run "$prog" "$src" "$target"
    scenes+=("$target")
    written+=("$target")
  done
done

# Exporters: Qvml2<format> writes <scene>.<format> (Qvml2Obj its .mtl beside it,
# Qvml2Wrl its panorama images into <scene>_TX).
# Both dotXSI programs force ".xsi", so each writes <scene>_<xsi3|xsi2>.xsi;
# Qvml2Lw6 writes <scene>.lws in a folder of its own with one .lwo per object;
# Qvml2Dwg writes DXF drawings, <scene>.dxf; Qvml2Sw3d Shockwave 3D files,
# <scene>.w3d.
for prog in "$build"/bin/Qvml2*; do
  [ -x "$prog" ] || continue
  name=$(basename "$prog")
  ext=$(echo "${name#Qvml2}" | tr '[:upper:]' '[:lower:]')
  for scene in "${scenes[@]}"; do
    base=$(basename "${scene%.qvml}")
    case "$ext" in
      xsi3 | xsi2) target="$out/${base}_$ext.xsi" ;;
      lw6) mkdir -p "$out/${base}_lw6"; target="$out/${base}_lw6/$base.lws" ;;
      dwg) target="$out/$base.dxf" ;;
      sw3d) target="$out/$base.w3d" ;;
      *) target="$out/$base.$ext" ;;
    esac
    run "$prog" "$scene" "$target"
    written+=("$target")
    [ "$ext" = obj ] && written+=("${target%.obj}.mtl")
    if [ "$ext" = lw6 ]; then
      for lwo in "$out/${base}_lw6"/*.lwo; do written+=("$lwo"); done
    fi
    # Qvml2Wrl puts the panorama images beside its world.
    if [ "$ext" = wrl ] && [ -d "${target%.wrl}_TX" ]; then written+=("${target%.wrl}_TX/"); fi
  done
done

if [ "$ran" -eq 0 ]; then
  echo "Built every target; no converter to run on the samples yet."
else
  echo "Ran $ran conversions. Files written:"
  for file in "${written[@]}"; do
    echo "  $file"
  done
fi

# The desktop program on the sample project: samples/house.qvi when there is
# one, else Obj2Qvml's import of samples/house.obj. With a display it opens
# there; without one scripts/tour.sh runs it under Xvfb and writes pictures of
# the whole window at each workflow step, of a dialog, of the calibrated cameras
# and of the textured model, and saves a copy.
program="$build/bin/Tessaform"
sample="$root/samples/house.qvi"
[ -f "$sample" ] || sample="$out/house.qvml"
if [ ! -x "$program" ]; then
  echo "No Tessaform program built."
  exit 0
fi
if [ ! -f "$sample" ]; then
  echo "No sample project for Tessaform (neither samples/house.qvi nor an import of samples/house.obj)." >&2
  exit 1
fi
has_display() {
  [ -n "${DISPLAY:-}" ] || return 1
  command -v xdpyinfo >/dev/null 2>&1 || return 0
  xdpyinfo >/dev/null 2>&1
}
if has_display; then
  echo "+ $program $sample"
  "$program" "$sample"
  exit 0
fi

bash "$root/scripts/tour.sh" "$program" "$sample" "$out"
