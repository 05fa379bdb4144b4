#!/usr/bin/env bash
# Installs every Debian package that building and testing Tessaform needs.
# The single list of system packages: add new ones here. Quick when all are present.
set -euo pipefail

packages=(
  # tool chain
  build-essential cmake ninja-build ccache pkg-config git
  # the fuzz build: clang 14 with libFuzzer and the sanitizers' run-time
  clang libclang-rt-14-dev
  # the test programs' unity groups are made from the names Ctags finds in their sources
  universal-ctags
  # scanner and parser generators
  flex bison
  # tests and benchmarks; independent readers of the files we write
  libgtest-dev libgmock-dev libbenchmark-dev libxml2-utils python3 python3-numpy python3-ezdxf assimp-utils view3dscene pngcheck ffmpeg libquicktime-dev
  # Qhull's programs: the tests' reference for the Delaunay tetrahedralization and its hull
  qhull-bin
  # ImageMagick's identify: the tests read the JPEG quality of the snapshots with it
  imagemagick
  # reference values of committed test fixtures (the scripts under calibration/tests/data);
  # the test suite itself reads only the committed output
  python3-opencv
  # benchmark peers, measured beside our code and never linked by the product
  libboost-dev libtinyobjloader-dev libopenmesh-dev libceres-dev libcgal-dev libopencv-dev
  # locale sources, for the tests that run under a decimal-comma locale
  locales
  # numerics; Eigen's sparse Cholesky factors the calibration's large reduced systems
  liblapack-dev libblas-dev liblapacke-dev libcminpack-dev libeigen3-dev
  # images and compression
  zlib1g-dev libjpeg-dev libpng-dev libtiff-dev libstb-dev
  # EXIF in photographs; exiftool writes the EXIF reader's test fixtures
  libexif-dev libimage-exiftool-perl
  # movies
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  # XML
  libxerces-c-dev
  # digests
  libssl-dev
  # 2-D drawing over QPainter, its offscreen platform, the fonts and fontconfig
  qt6-base-dev qt6-qpa-plugins fonts-dejavu-core fonts-liberation libfontconfig-dev
  # OpenGL over EGL with Mesa (llvmpipe for off-screen drawing), GLU, and FreeType for bitmap fonts
  libegl-dev libgl-dev libgl1-mesa-dev libglu1-mesa-dev libegl-mesa0 libgl1-mesa-dri libfreetype-dev
  # OpenGL on real windows: Qt's X11 connection through xcb; the X server of the tests that need a display
  libxcb1-dev xvfb
  # real X key presses into the program's window in its smoke test; the window manager that the
  # whole-program tests run under as a desktop does (and without, as a bare X server is)
  xdotool openbox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Ceres pulls in ATLAS, which takes over the BLAS and LAPACK alternatives; its
# cblas.h has no C linkage for C++, so the reference implementations stay selected.
pin_reference_blas() {
  local dir=/usr/lib/x86_64-linux-gnu
  local link target
  for link in libblas.so libblas.so.3 liblapack.so liblapack.so.3; do
    case $link in libblas*) target=$dir/blas/$link ;; *) target=$dir/lapack/$link ;; esac
    if [ -e "$target" ] && update-alternatives --query "$link-x86_64-linux-gnu" >/dev/null 2>&1 &&
      [ "$(readlink -f "/etc/alternatives/$link-x86_64-linux-gnu")" != "$(readlink -f "$target")" ]; then
      $SUDO update-alternatives --quiet --set "$link-x86_64-linux-gnu" "$target"
    fi
  done
}

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi

if [ ${#missing[@]} -eq 0 ]; then
  pin_reference_blas
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
pin_reference_blas
