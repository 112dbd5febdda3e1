#!/usr/bin/env bash
# The harness's own check: with KESTR_FUZZ_STRICT set, the command-line
# target must take as findings a plot file written above the run folder and
# a plot file written over the title file, which the inputs below ask for.
#
#   fuzz/selfcheck.sh BUILD
set -uo pipefail
build=${1:?usage: fuzz/selfcheck.sh BUILD}
target="$build/fuzz/plotter_cmdline_fuzz"
dir="$build/fuzz-runs/selfcheck"
rm -rf "$dir"
mkdir -p "$dir"
status=0
check() {
  local name=$1 input=$2 expect=$3
  printf '%s' "$input" > "$dir/$name"
  KESTR_FUZZ_STRICT=1 TMPDIR="$dir" "$target" -close_fd_mask=2 -artifact_prefix="$dir/" "$dir/$name" < /dev/null > "$dir/$name.log" 2>&1
  if grep -q "^==kestr-fuzz== finding: $expect" "$dir/$name.log"; then
    echo "harness check: $name found"
  else
    echo "harness check: $name NOT found (expected \"$expect\"): see $dir/$name.log"
    status=1
  fi
}
check outside $'HCP(../new.kps)\ndata.r01' 'an open for writing outside the run folder'
check over-input $'HCP(title.ttl)\ndata.r01' 'a rename of the input file'
exit $status
