#!/usr/bin/env bash
# Runs the fuzz targets built in BUILD for SECONDS each, at most JOBS at once
# (default: all), with the random seed FUZZ_SEED (default 0: a new one each
# run), each over a copy of its seed corpus fuzz/corpus/TARGET/ so
# that the tree is left as it is:
#
#   fuzz/run.sh BUILD SECONDS [TARGET...]        (default: every target)
#
# Each target runs in BUILD/fuzz-runs/TARGET/: corpus/ (the seeds and what
# the run added), findings/ (the inputs of its findings), tmp/ and log.  A table
# gives each target's executions and findings; the status is 1 when a target
# had a finding or did not run to its end.  libFuzzer stops a target at its
# first finding; reproduce one with BUILD/fuzz/TARGET_fuzz FILE.
set -uo pipefail

build=$(cd "${1:?usage: fuzz/run.sh BUILD SECONDS [TARGET...]}" && pwd)
seconds=${2:?usage: fuzz/run.sh BUILD SECONDS [TARGET...]}
shift 2
tree=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(plotter_cmdline bbf partix kps_replay krm_v1 krm_v2 dbs font)
fi
jobs=${JOBS:-${#targets[@]}}

# A time-out is an input that takes longer than this (seconds).
timeout=25

run_one() {
  local t=$1 dir="$build/fuzz-runs/$1"
  rm -rf "$dir"
  mkdir -p "$dir/corpus" "$dir/findings" "$dir/tmp"
  cp "$tree/fuzz/corpus/$t/"* "$dir/corpus/"
  # The scratch folders, which a run that stops at a finding leaves, go
  # into tmp/.
  TMPDIR="$dir/tmp" "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -seed="${FUZZ_SEED:-0}" \
    -close_fd_mask=2 -print_final_stats=1 -artifact_prefix="$dir/findings/" "$dir/corpus" \
    < /dev/null > "$dir/log" 2>&1
  echo $? > "$dir/status"
}

running=0
for t in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/${t}_fuzz" ]; then
    echo "fuzz/run.sh: no target $build/fuzz/${t}_fuzz" >&2
    exit 1
  fi
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-16s %12s %9s %9s %9s  %s\n' target executions exec/s "new units" findings "what"
for t in "${targets[@]}"; do
  dir="$build/fuzz-runs/$t"
  stat() { sed -n "s/^stat::$1: *//p" "$dir/log" | tail -1; }
  execs=$(stat number_of_executed_units)
  rate=$(stat average_exec_per_sec)
  added=$(stat new_units_added)
  found=$(find "$dir/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  what=""
  if [ "$found" -gt 0 ]; then
    what=$(grep -m1 -E '^==kestr-fuzz==|ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:' "$dir/log")
    what="$what ($(find "$dir/findings" -type f ! -name 'slow-unit-*' | head -1))"
    failed=1
  elif [ -z "$execs" ] || [ "$(cat "$dir/status")" != 0 ]; then
    what="did not run to its end: see $dir/log"
    failed=1
  fi
  printf '%-16s %12s %9s %9s %9s  %s\n' "$t" "${execs:--}" "${rate:--}" "${added:--}" "$found" "$what"
done
exit $failed
