#!/usr/bin/env bash
# Runs the suite's programs on the sample data kept in samples/.
set -u
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/$build"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

echo "== pzlp (no arguments)"
"$bin/plotter/pzlp"
echo "(exit status $?)"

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
