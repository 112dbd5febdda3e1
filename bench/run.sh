#!/usr/bin/env bash
# The suite's programs against the tools a user would pick instead, one row
# per case: the runs alternate (program, peer, program, peer...), each in a
# fresh folder that holds hard links to the case's inputs; the ratio is the
# median over the pairs of the program's wall time over the peer's (below 1
# the suite is faster), printed beside its aim with the medians and the peak
# resident set of each side (the largest of its runs; of the whole pipeline
# for a peer made of two programs).
#   bench/run.sh BUILD_DIR
# RUNS=n pairs per case (3 by default, at least 3 for a figure to quote);
# CASES=REGEX runs only the cases whose name matches; LIMIT=s ends a run
# that takes longer (its row then shows the limit); BENCH_TMP=DIR the
# folder for the inputs and runs (about 1 GB; a fresh one under TMPDIR by
# default).
set -euo pipefail

build=$(cd "${1:?usage: bench/run.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/.." && pwd)
runs=${RUNS:-3}
only=${CASES:-.}
limit=${LIMIT:-}

krm=$build/converter/krm
pzlp=$build/plotter/pzlp
szlp=$build/plotter/szlp
kpsvu=$build/replay/kpsvu
partix=$build/splitter/partix
series=$build/tests/bench_series
for p in "$krm" "$pzlp" "$szlp" "$kpsvu" "$partix" "$series"; do
  [ -x "$p" ] || { echo "no $p: build first" >&2; exit 1; }
done
missing=""
for need in gnuplot:gnuplot-nox mawk:mawk gs:ghostscript csplit:coreutils c++:g++; do
  command -v "${need%%:*}" >/dev/null || missing="$missing ${need#*:}"
done
[ -z "$missing" ] || { echo "Please install these Debian packages first:$missing (make bench does)" >&2; exit 1; }

if [ -n "${BENCH_TMP:-}" ]; then
  tmp=$BENCH_TMP
  mkdir -p "$tmp"
else
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
fi
c++ -O2 -o "$tmp/runstat" "$here/runstat.cpp"

# ------------------------------------------------------------- inputs
# Each maker fills the folder given with a case's inputs (made once, linked
# into every run's folder).

# series DIR N SAMPLES KIND: S01.BBF... and the same values raw in S01.BIN...
series() { "$series" "$1" "$2" "$3" "$4" > /dev/null; }

names() { for i in $(seq -w 1 20); do printf 'S%s.BBF\n' "$i"; done; }

make_krm_raw() { for _ in $(seq 100); do cat "$src/converter/testdata/NEWPORT.RAW"; done > "$1/IN.RAW"; }
# A Ctrl-Z ends a volume-2 file's input, so the copies go without theirs.
make_krm_v2() { for _ in $(seq 36); do tr -d '\032' < "$src/converter/testdata/ce36456p_CE36456.V2"; done > "$1/IN.V2"; }

# The awk pass: every field read as a number, written times 98.0665.
awk_pass='{ for (i = 1; i <= NF; i++) printf "%10.4E", $i * 98.0665; printf "\n" }'

make_pzlp() {
  series "$1" 20 640000 reals
  cat > "$1/stack.gp" <<'GP'
set terminal postscript landscape
set output 'gnuplot.ps'
unset key
plot for [i=1:20] sprintf('S%02d.BIN', i) binary format='%float32' using 0:($1 + i * 20000) with lines
GP
}

# 20 traces of 100,000 counts (1,000 s, 50 pages of 20 s) and their KPS file.
make_pages() {
  series "$1" 20 100000 counts
  (cd "$1" && "$pzlp" 'HCP(PAGES.KPS)' NOSYNC NOTLBL $(names) > /dev/null)
}

# gen N LINES FILE: N subfiles F000001.TXT... of LINES content lines each,
# every one opened by its "^" name line and closed by a "^" line.
gen() {
  awk -v n="$1" -v lines="$2" 'BEGIN {
    for (i = 1; i <= n; i++) {
      printf "^F%06d.TXT\n", i
      for (j = 1; j <= lines; j++) printf "%8d  0.1234E-02 -0.5678E-03  0.9012E-01 ACC\n", j
      print "^"
    }
  }' > "$3"
}
make_split_10k() { gen 10000 18 "$1/IN"; }
make_split_100k() { gen 100000 18 "$1/IN"; }
make_split_big() { gen 1 4102000 "$1/IN"; }  # 201 MB

# gs_pages KPS: the peer's pictures of the pages of KPS, 640 x 480 each.
gs_pages() { echo "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -g640x480 -dFIXEDMEDIA -dPSFitPage -o pages/page-%03d.png $1"; }

# ------------------------------------------------------------- cases
# name | aim | maker | the program's command | the peer's command.  Commands
# run in the run's folder (inputs linked in, an empty folder pages/); a
# leading "> FILE" sends standard output to FILE.
cases=(
  "krm NEWPORT.RAW x100|1.0|make_krm_raw|$krm OUT. = IN.RAW|> awk.out mawk \"\$awk_pass\" IN.RAW"
  "krm volume 2 x36|1.0|make_krm_v2|$krm OUT. = IN.V2|> awk.out mawk \"\$awk_pass\" IN.V2"
  "pzlp 20 x 640,000 reals|0.12|make_pzlp|$pzlp $(names | tr '\n' ' ')|gnuplot stack.gp"
  "kpsvu png, 50 pages|0.8|make_pages|env KESTR_SCREEN=png:pages $kpsvu PAGES.KPS|$(gs_pages PAGES.KPS)"
  "szlp png, 50 pages|0.3|make_pages|env KESTR_SCREEN=png:pages $szlp NOSYNC NOTLBL $(names | tr '\n' ' ')|sh -c \"$pzlp NOSYNC NOTLBL $(names | tr '\n' ' ') > /dev/null && $(gs_pages plots.kps)\""
  "partix 10,000 subfiles|1.15|make_split_10k|$partix TOC.TOC = IN|csplit -z IN '/^\\^F/' '{*}'"
  "partix 100,000 subfiles|1.15|make_split_100k|$partix TOC.TOC = IN|csplit -z IN '/^\\^F/' '{*}'"
  "partix one 201 MB subfile|1.0|make_split_big|$partix TOC.TOC = IN|csplit -z IN '/^\\^F/' '{*}'"
)

# run INPUTS COMMAND: one run in a fresh folder, after a sync; prints "wall
# rss status".
# Its standard error is kept in $tmp/last.err and shown when it fails (szlp
# tells on it that each page was written without a window to show it).
run() {
  local in=$1 cmd=$2 dir=$tmp/run out=/dev/null
  rm -rf "$dir" && mkdir "$dir" "$dir/pages"
  ln "$in"/* "$dir"/
  if [[ $cmd == ">"* ]]; then
    read -r out cmd <<< "${cmd#> }"
  fi
  local -a argv
  eval "argv=($cmd)"
  # What earlier runs left to write back (and the removal of their folders)
  # is written out first, so that it does not fall into this run's time.
  sync
  if [ -n "$limit" ]; then argv=(timeout -s KILL "$limit" "${argv[@]}"); fi
  local res
  res=$("$tmp/runstat" -o "$out" -e "$tmp/last.err" "$dir" "${argv[@]}")
  rm -rf "$dir"
  [[ $res == *" 0" ]] || { echo "${argv[*]}:" >&2; tail -n 5 "$tmp/last.err" >&2; }
  echo "$res"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
echo "$runs alternating pairs of runs per case; ratio = median over the pairs of program time / peer time"
fmt='%-27s %6s %6s %9s %9s %11s %11s %s\n'
printf "$fmt" "case" "ratio" "aim" "program s" "peer s" "program RSS" "peer RSS" ""
for c in "${cases[@]}"; do
  IFS='|' read -r name aim maker prog peer <<< "$c"
  [[ $name =~ $only ]] || continue
  in=$tmp/in
  rm -rf "$in" && mkdir "$in"
  "$maker" "$in"
  ratios="" pw="" qw="" prss=0 qrss=0 note=""
  for ((k = 0; k < runs; k++)); do
    res=$(run "$in" "$prog")
    read -r a arss ast <<< "$res"
    res=$(run "$in" "$peer")
    read -r b brss bst <<< "$res"
    [ "$ast" = 0 ] || note="$note program status $ast;"
    [ "$bst" = 0 ] || note="$note peer status $bst;"
    ratios+="$(awk -v a="$a" -v b="$b" 'BEGIN { print (b > 0 ? a / b : 0) }')"$'\n'
    pw+="$a"$'\n' qw+="$b"$'\n'
    ((arss > prss)) && prss=$arss
    ((brss > qrss)) && qrss=$brss
  done
  rm -rf "$in"
  r=$(printf '%s' "$ratios" | median)
  mark=$(awk -v r="$r" -v a="$aim" 'BEGIN { print (r <= a) ? "met" : "NOT met" }')
  [[ $name == partix* ]] || ((prss < 8192)) || mark="$mark, RSS over 8 MiB"
  printf "$fmt" "$name" "$(printf '%.2f' "$r")" "$aim" "$(printf '%s' "$pw" | median)" "$(printf '%s' "$qw" | median)" \
    "$prss KiB" "$qrss KiB" "$mark${note:+ ($note)}"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
