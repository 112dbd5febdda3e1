#!/usr/bin/env bash
# Runs every program of the suite on the sample data of the source tree and says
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
echo "== pzlp plots the two sample data files, 0 to 10 seconds, 5 seconds a page, into plots.kps; exit status 0"
cp "$root/samples/ACCEL.BBF" "$root/samples/VELOC.BBF" .
expect 0 "$bin/plotter/pzlp" accel.bbf,veloc.bbf 0.0 10.0 5.0
if [ -f plots.kps ] && command -v gs >/dev/null; then
  # The pages of a KPS file are US letter, whatever paper gs takes by default.
  gs -q -dSAFER -sDEVICE=png16m -sPAPERSIZE=letter -r72 -o page-%d.png plots.kps
  echo "-- a picture of each page, by Ghostscript:" page-*.png
fi

# The screen programs write their text in the stroke font that an
# installation puts beside them (README.md, The screen), taken here from the
# working folder.  Their pages go into PNG files; each pause reads one Enter.
font=/usr/share/hershey-fonts/futural.jhf
[ -f "$font" ] && cp "$font" MODERN.FON

echo
echo "== szlp draws the same plot on the screen, as PNG pages in szlp/, Enter fed at each page; exit status 0"
mkdir -p szlp
expect 0 env KESTR_SCREEN=png:szlp "$bin/plotter/szlp" accel.bbf,veloc.bbf 0.0 10.0 5.0 < <(printf '\n\n')
echo "-- its pages:" szlp/*.png

echo
echo "== kpsvu replays plots.kps on the screen, as PNG pages in kpsvu/, Enter fed at each page; exit status 0"
mkdir -p kpsvu
expect 0 env KESTR_SCREEN=png:kpsvu "$bin/replay/kpsvu" plots.kps < <(printf '\n\n')
echo "-- its pages:" kpsvu/*.png

echo
echo "== krm converts converter/testdata/NEWPORT.RAW, a CSMIP volume-1 file of three channels, into the SMC files NEWPORT.US1 to NEWPORT.US3; exit status 0"
cp "$root/converter/testdata/NEWPORT.RAW" .
expect 0 "$bin/converter/krm" NEWPORT. = NEWPORT.RAW
echo "-- the first 12 lines of NEWPORT.US1"
head -n 12 NEWPORT.US1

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
