#!/usr/bin/env bash
# The headless tour writes a picture of the whole main window at each workflow
# step and of the dialog, the cameras and the textured model: each the size of
# the main window, no two the same.
#   tour_test.sh BUILD
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! command -v Xvfb >/dev/null 2>&1; then
  [ -n "${CI:-}" ] && { echo "Xvfb is not installed"; exit 1; }
  echo "Xvfb is not installed: skipped"
  exit 0
fi
env -u DISPLAY bash "$root/scripts/tour.sh" "$build/bin/Tessaform" "$root/samples/house.qvi" "$out" >"$out/log" 2>&1 ||
  { cat "$out/log"; echo "FAIL: the tour failed"; exit 1; }
python3 - "$out" <<'PY'
import hashlib, os, struct, sys
out = sys.argv[1]
names = ["tessaform-%d-%s.png" % (i + 1, s) for i, s in enumerate(
    ["load-images", "calibration", "measuring", "modeling", "texturing", "export"])]
names += ["tessaform-dialog.png", "tessaform-cameras.png", "tessaform-textured.png"]
width, height = map(int, open(os.path.join(out, "tessaform-window.txt")).read().split())
failures = []
seen = {}
for name in names:
    path = os.path.join(out, name)
    if not os.path.exists(path):
        failures.append(name + " was not written")
        continue
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        failures.append(name + " is not a PNG file")
        continue
    w, h = struct.unpack(">II", data[16:24])
    if (w, h) != (width, height):
        failures.append("%s is %dx%d, the main window %dx%d" % (name, w, h, width, height))
    digest = hashlib.sha256(data).hexdigest()
    if digest in seen:
        failures.append(name + " is the same picture as " + seen[digest])
    seen[digest] = name
if width < 800 or height < 600:
    failures.append("the main window is only %dx%d" % (width, height))
for failure in failures:
    print("FAIL: " + failure)
print("all passed" if not failures else "%d failed" % len(failures))
sys.exit(1 if failures else 0)
PY
