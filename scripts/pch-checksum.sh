#!/usr/bin/env bash
# Compiler launcher for the precompiled header of the test programs: runs the
# compile (argument 2 on: the launcher and compiler command) and writes
# <header>.gch.sum, which ccache hashes instead of the .gch (pch_external_checksum).
# GCC does not make a .gch byte for byte the same twice, so without it every
# compile that uses a freshly made header would miss the cache. The checksum
# covers what the header is made of: the compiler's version, its arguments and
# every file it read, with the paths taken relative to argument 1 (the tree), so
# that a clone in another folder gets the same one.
#   pch-checksum.sh TREE LAUNCHER... COMPILER ARGS...
set -uo pipefail
tree=$1
shift
out=
depfile=
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
    -o) out=${args[i + 1]:-} ;;
    -MF) depfile=${args[i + 1]:-} ;;
  esac
done
if [[ $out != *.gch ]]; then
  exec "$@"
fi
# Never a checksum of an earlier header beside a new one.
rm -f "$out.sum"
"$@" || exit
[ -f "$depfile" ] || exit 0
compiler=
for arg in "$@"; do
  case $arg in
    *c++ | *g++ | *g++-* | *clang++*) compiler=$arg ;;
  esac
done
{
  [ -n "$compiler" ] && "$compiler" -dumpfullversion -dumpmachine
  printf '%s\n' "$@" | grep -v -e '^-o$' -e '\.gch$' -e '\.gch\.d$' | sed -e "s|$tree/||g" -e "s|$tree|.|g"
  # The depfile: "target: file file \<newline> file ..."; the target is the .gch.
  # ccache may have made the paths relative; all are taken from the tree.
  sed -e 's/\\$//' -e 's/^[^ ]*: *//' "$depfile" | tr -s ' \t' '\n\n' | grep -v '^$' |
    while read -r file; do
      [[ $file == /* ]] || file=$PWD/$file
      [ -f "$file" ] && printf '%s\n' "$file"
    done | xargs -r -d '\n' sha256sum | sed -e "s|  $tree/|  |" | sort -u
} | sha256sum | cut -d' ' -f1 > "$out.sum.tmp" && mv "$out.sum.tmp" "$out.sum"
exit 0
