#!/usr/bin/env bash
# Runs the suite's programs on the sample data kept in samples/ and says
# beside each run what it shows and the exit status it ends with.
#   bash samples/demo.sh [BUILD [FOLDER]]
# BUILD is the build folder (default build, relative to the source tree or
# absolute).  The runs take place in FOLDER, which is then left with their
# files; by default BUILD/demo, made afresh.  The demo ends with exit status
# 1 when a run ends with another status than the one it says.
set -u
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in
  /*) bin=$build ;;
  *) bin=$root/$build ;;
esac
if [ $# -ge 2 ]; then
  work=$2
else
  work=$bin/demo
  rm -rf "$work"
fi
mkdir -p "$work" && cd "$work" || exit 1
failed=0

# expect STATUS COMMAND...: runs COMMAND and reports its exit status.
expect() {
  local want=$1
  shift
  "$@"
  local got=$?
  if [ "$got" = "$want" ]; then
    echo "(exit status $got, as expected)"
  else
    echo "(exit status $got, but $want was expected)"
    failed=1
  fi
}

echo "== pzlp with no arguments: the help text; exit status 2"
expect 2 "$bin/plotter/pzlp"

echo
echo "== pzlp plots the two sample data files, 0 to 10 seconds, into plots.kps; exit status 0"
cp "$root/samples/ACCEL.BBF" "$root/samples/VELOC.BBF" .
expect 0 "$bin/plotter/pzlp" accel.bbf,veloc.bbf 0.0 10.0
if [ -f plots.kps ] && command -v gs >/dev/null; then
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r100 -o page-%d.png plots.kps
  echo "-- a picture of each page: $(ls page-*.png | tr '\n' ' ')"
fi

echo
echo "== partix splits samples/partix-demo.txt, made on VAX/VMS, into PC/DOS files; exit status 0"
cp "$root/samples/partix-demo.txt" .
expect 0 "$bin/splitter/partix" DEMO.TOC = partix-demo.txt
echo "-- DEMO.TOC"
cat DEMO.TOC
tail -n +5 DEMO.TOC | while IFS= read -r name; do
  echo "-- $name"
  cat "$name"
done

echo
echo "The files of these runs are in $work"
exit $failed
