#!/usr/bin/env bash
# Plotter case: the built pzlp on 20 traces of 16-bit counts (100,000 and
# 1,000,000 samples each), against gnuplot drawing the same 20 series as
# stacked lines from raw int16 input into a PostScript file.  Printed are
# both wall times, their ratio and both peak resident sets; pzlp's peak
# resident set must not grow by more than 1 MiB from the smaller input to
# the larger.
#   bench/pzlp.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: bench/pzlp.sh BUILD_DIR}" && pwd)
pzlp=$build/plotter/pzlp
series=$build/tests/bench_series
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$pzlp" ] && [ -x "$series" ] || { echo "no $pzlp or $series: build first" >&2; exit 1; }
if ! command -v gnuplot >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: gnuplot-nox"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq gnuplot-nox >/dev/null
  else
    echo "gnuplot not found: install the Debian package gnuplot-nox" >&2
    exit 1
  fi
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
c++ -O2 -o "$tmp/runstat" "$here/runstat.cpp"

names=()
for i in $(seq -w 1 20); do names+=("s$i.bbf"); done
cat > "$tmp/stack.gp" <<'GP'
set terminal postscript landscape
set output 'gnuplot.ps'
unset key
plot for [i=1:20] sprintf('S%02d.BIN', i) binary format='%int16' using 0:($1 + i * 20000) with lines
GP

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores (a shared machine: figures vary with its load)"
printf '%-34s %9s %9s %7s %12s %12s\n' "input" "pzlp s" "gnuplot s" "ratio" "pzlp RSS" "gnuplot RSS"
declare -A rss
for n in 100000 1000000; do
  dir=$tmp/run
  rm -rf "$dir" && mkdir "$dir"
  "$series" "$dir" 20 "$n" >/dev/null
  read -r pw prss pst < <("$tmp/runstat" "$dir" "$pzlp" "${names[@]}")
  read -r gw grss gst < <("$tmp/runstat" "$dir" "$(command -v gnuplot)" "$tmp/stack.gp")
  [ "$pst" = 0 ] || echo "pzlp ended with status $pst" >&2
  [ "$gst" = 0 ] || echo "gnuplot ended with status $gst" >&2
  kps=$(stat -c %s "$dir/plots.kps" 2>/dev/null || echo 0)
  rm -rf "$dir"
  rss[$n]=$prss
  printf '%-34s %9s %9s %6.2fx %8d KiB %8d KiB   (KPS file %d MB)\n' "20 traces of $n samples" "$pw" "$gw" \
    "$(awk -v a="$pw" -v b="$gw" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$prss" "$grss" $((kps / 1000000))
done
growth=$((rss[1000000] - rss[100000]))
echo "pzlp peak RSS, 1,000,000 samples against 100,000: ${growth} KiB more (at most 1024 allowed)"
[ "$growth" -le 1024 ] || { echo "pzlp's memory grows with the input" >&2; exit 1; }
