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
