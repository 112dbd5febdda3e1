#!/usr/bin/env bash
# Runs the suite's programs on the sample data kept in samples/.
set -u
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "== pzlp (no arguments: the help text)"
"$bin/plotter/pzlp"
echo "(exit status $?)"

echo
echo "== pzlp (the two sample data files, 0 to 10 seconds)"
cp "$root/samples/ACCEL.BBF" "$root/samples/VELOC.BBF" .
"$bin/plotter/pzlp" accel.bbf,veloc.bbf 0.0 10.0
echo "(exit status $?)"
# The plot stays in $build/demo/: the KPS file and a picture of each page.
demo="$bin/demo"
rm -rf "$demo" && mkdir -p "$demo"
if [ -f plots.kps ]; then
  cp plots.kps "$demo/"
  if command -v gs >/dev/null; then
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -o "$demo/page-%d.png" plots.kps
  fi
  echo "-- the plot: $demo/plots.kps and $(ls "$demo" | grep -c '\.png$') page picture(s) $demo/page-*.png"
fi

echo
echo "== partix (split samples/partix-demo.txt, made on VAX/VMS)"
cp "$root/samples/partix-demo.txt" .
"$bin/splitter/partix" DEMO.TOC = partix-demo.txt
echo "(exit status $?)"
echo "-- DEMO.TOC"
cat DEMO.TOC
tail -n +5 DEMO.TOC | while IFS= read -r name; do
  echo "-- $name"
  cat "$name"
done
