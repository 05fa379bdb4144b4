#!/usr/bin/env bash
# The headless tour: the desktop program on the sample project under its own
# Xvfb server, with a script that takes a picture of the whole main window at
# each workflow step, one of the load-images dialog, one of the calibrated
# cameras in a free 3D view and one of the textured model, then saves a copy.
#   tour.sh PROGRAM PROJECT OUT
# The program's settings go to a folder of this run, so the user's own
# settings and recent files are left as they were.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1
sample=$2
out=$3
mkdir -p "$out"
run=$(mktemp -d "${TMPDIR:-/tmp}/tessaform-tour.XXXXXX")
trap 'bash "$root/scripts/xvfb.sh" stop "$run/x" >/dev/null 2>&1 || true; rm -rf "$run"' EXIT
bash "$root/scripts/xvfb.sh" start "$run/x" >/dev/null
if [ ! -s "$run/x/display" ]; then
  echo "No display and no Xvfb: the program step is left out." >&2
  exit 1
fi

# A window of 1240×900 on the server's 1280×1024 screen, large enough for
# every step's bars.
settings="$run/config/Quarvel/Tessaform 4.0"
mkdir -p "$settings"
printf '[Frame]\nStatus=1\nTop=0\nLeft=0\nBottom=900\nRight=1240\nScreenCX=1280\nScreenCY=1024\n' \
  >"$settings/registry.ini"

steps=(load-images calibration measuring modeling texturing export)
pictures=()
script="$out/tessaform-tour.txt"
{
  echo "# Each workflow step in turn, a picture of the whole window each time."
  for i in "${!steps[@]}"; do
    picture="$out/tessaform-$((i + 1))-${steps[i]}.png"
    echo "tab $((i + 1))"
    echo "shot window $picture"
    pictures+=("$picture")
    if [ "$i" -eq 0 ]; then
      echo "# The load-images dialog (Ctrl+L) over the window."
      echo "key Ctrl+L"
      echo "shot window $out/tessaform-dialog.png"
      echo "cancel"
      pictures+=("$out/tessaform-dialog.png")
    fi
  done
  echo "# The textured model from a free camera: the active view unlocked, alone,"
  echo "# drawn opaque (the Display Properties panel's Transparency check box off)."
  echo "command 32835"
  echo "command 811"
  echo "display 7"
  echo "shot window $out/tessaform-textured.png"
  echo "# The calibrated cameras around the house: that view looking down on them and the house."
  echo "tab 2"
  echo "overview"
  echo "shot window $out/tessaform-cameras.png"
  echo "save $out/house-saved.qvi"
  echo "quit"
} >"$script"
pictures+=("$out/tessaform-textured.png" "$out/tessaform-cameras.png")
echo "+ DISPLAY=$(cat "$run/x/display") $program --no-splash --script $script $sample"
code=0
HOME=$run XDG_CONFIG_HOME=$run/config DISPLAY=$(cat "$run/x/display") LIBGL_ALWAYS_SOFTWARE=1 \
  "$program" --no-splash --script "$script" "$sample" || code=$?
if [ "$code" -ne 0 ]; then
  echo "Tessaform failed with exit code $code" >&2
  exit 1
fi
# The window's size as the program saved it at the end, beside the pictures.
awk -F= '/^\[/ { frame = ($0 == "[Frame]") } frame && $1 == "Left" { l = $2 } frame && $1 == "Right" { r = $2 }
         frame && $1 == "Top" { t = $2 } frame && $1 == "Bottom" { b = $2 }
         END { if (r != "") print r - l, b - t }' "$settings/registry.ini" >"$out/tessaform-window.txt"
echo "Tessaform ran the sample project. Files written:"
for file in "${pictures[@]}" "$out/house-saved.qvi" "$out/tessaform-window.txt"; do
  echo "  $file"
done
