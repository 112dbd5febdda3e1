#!/usr/bin/env bash
# Splitter case: the built partix against csplit on three generated
# concatenated files (1,000 and 10,000 subfiles of 20 lines; 4 subfiles of
# about 200 MB in all).  Each program runs in an empty folder of its own,
# three times in turn (REPEAT=n for another count); printed are the best
# wall time of each, their ratio and each one's largest peak resident set.
#   bench/partix.sh BUILD_DIR
set -euo pipefail

build=$(cd "${1:?usage: bench/partix.sh BUILD_DIR}" && pwd)
partix=$build/splitter/partix
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$partix" ] || { echo "no $partix: build first" >&2; exit 1; }
command -v csplit >/dev/null || { echo "csplit not found" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
c++ -O2 -o "$tmp/runstat" "$here/runstat.cpp"

# gen N LINES FILE: N subfiles F00001.TXT... of LINES content lines each,
# every one opened by its "^" name line and closed by a "^" line.
gen() {
  awk -v n="$1" -v lines="$2" 'BEGIN {
    for (i = 1; i <= n; i++) {
      printf "^F%05d.TXT\n", i
      for (j = 1; j <= lines; j++) printf "%8d  0.1234E-02 -0.5678E-03  0.9012E-01 ACC\n", j
      print "^"
    }
  }' > "$3"
}

repeat=${REPEAT:-3}

# run NAME PROGRAM ARGS...: in an empty folder; sets wall, rss, status.
run() {
  local dir=$tmp/$1
  shift
  rm -rf "$dir" && mkdir "$dir"
  read -r wall rss status < <("$tmp/runstat" "$dir" "$@")
  rm -rf "$dir"
}

# best OLD NEW / most OLD NEW: the smaller wall time, the larger figure.
best() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 < a + 0) ? b : a }'; }
most() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b + 0 > a + 0) ? b : a }'; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores (a shared machine: figures vary with its load)"
echo "best of $repeat runs each"
printf '%-38s %10s %10s %7s %12s %12s\n' "input" "partix s" "csplit s" "ratio" "partix RSS" "csplit RSS"
declare -A times
for spec in "1000 18 1,000 subfiles of 20 lines" "10000 18 10,000 subfiles of 20 lines" "4 1100000 4 subfiles, about 200 MB"; do
  read -r n lines label <<< "$spec"
  in=$tmp/IN
  gen "$n" "$lines" "$in"
  mb=$(awk -v b="$(stat -c %s "$in")" 'BEGIN { printf "%.1f", b / 1e6 }')
  pw="" prss="" cw="" crss=""
  for ((k = 0; k < repeat; k++)); do
    run p "$partix" TOC.TOC = "$in"
    pw=$(best "$pw" "$wall") prss=$(most "$prss" "$rss")
    [ "$status" = 0 ] || echo "partix ended with status $status" >&2
    run c "$(command -v csplit)" -s -z "$in" '/^\^F/' '{*}'
    cw=$(best "$cw" "$wall") crss=$(most "$crss" "$rss")
    [ "$status" = 0 ] || echo "csplit ended with status $status" >&2
  done
  rm -f "$in"
  times[$n]=$pw
  printf '%-38s %10s %10s %6.2fx %9d KiB %9d KiB\n' "$label ($mb MB)" "$pw" "$cw" \
    "$(awk -v a="$pw" -v b="$cw" 'BEGIN { print (b > 0 ? a / b : 0) }')" "$prss" "$crss"
done
echo "partix, 10,000 subfiles against 1,000: $(awk -v a="${times[10000]}" -v b="${times[1000]}" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }')x the time"
