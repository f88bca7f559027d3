#!/usr/bin/env bash
# Fuzzes the readers of outside input with libFuzzer: fuzz.sh [--ci] [seconds] [target...]
#   seconds  how long each target runs (default 30); targets run side by side, one per core
#   target   level, level_index, color_table, sound_table, wav, script, stored_values, settings_file,
#            font
#            (default: all)
#   --ci     the short run of ./test: leaves out the targets fuzz/pending.txt lists (readers whose
#            known crashes wait for their mend), and starts every target from its seeds alone
# Each target keeps what it learns in build/fuzz/corpus/<target>, so long runs build on each other.
# A crash, a leak, a timeout or a broken check stops the run; the input is left in
# build/fuzz/artifacts/<target>/ and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

ci=0
if [[ ${1:-} == --ci ]]; then ci=1; shift; fi
seconds=${1:-30}
shift || true

scripts/install-deps.sh clang libclang-rt-14-dev llvm-14
if [[ ! -f build/fuzz/build.ninja ]]; then
  cmake --preset fuzz >/dev/null
fi
mkdir -p build/fuzz/logs
if ! cmake --build --preset fuzz -j "$(nproc)" >build/fuzz/logs/build.log 2>&1; then
  cat build/fuzz/logs/build.log
  exit 1
fi

all=(level level_index color_table sound_table wav script stored_values settings_file font)
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=("${all[@]}")
if [[ $ci -eq 1 ]]; then
  kept=()
  for t in "${targets[@]}"; do
    if grep -q "^$t\b" fuzz/pending.txt 2>/dev/null; then
      echo "fuzz: $t left out of the short run (fuzz/pending.txt)"
    else
      kept+=("$t")
    fi
  done
  targets=("${kept[@]}")
fi

export ASAN_OPTIONS=detect_leaks=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)

run() {
  local t=$1 corpus=build/fuzz/corpus/$1
  if [[ $ci -eq 1 ]]; then corpus=$(mktemp -d); fi
  mkdir -p "$corpus" "build/fuzz/artifacts/$t"
  local seeds=()
  for dir in "build/fuzz/fuzz/seeds/$t" "fuzz/corpus/$t" "fuzz/regressions/$t"; do
    if [[ -d $dir ]]; then seeds+=("$dir"); fi
  done
  build/fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -dict="fuzz/dict/$t.dict" -artifact_prefix="build/fuzz/artifacts/$t/" \
    "$corpus" "${seeds[@]}" \
    >"build/fuzz/logs/$t.log" 2>&1 && local rc=0 || local rc=$?
  if [[ $ci -eq 1 ]]; then rm -rf "$corpus"; fi
  return $rc
}

# One figure line per target: runs, runs per second, coverage, corpus size.
summary() {
  local t=$1 log=build/fuzz/logs/$1.log
  local runs rate cov corp
  runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  rate=$(grep -ao 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cov=$(grep -ao 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo '?')
  corp=$(grep -ao 'corp: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo '?')
  printf 'fuzz: %-14s %10s runs %7s/s  coverage %5s edges  corpus %5s\n' "$t" "$runs" "$rate" "$cov" "$corp"
}

failed=()
pids=()
names=()
wait_one() {
  local pid=${pids[0]} t=${names[0]}
  pids=("${pids[@]:1}")
  names=("${names[@]:1}")
  if wait "$pid"; then
    summary "$t"
  else
    summary "$t"
    failed+=("$t")
    echo "fuzz: $t FAILED; the input is in build/fuzz/artifacts/$t/, the log in build/fuzz/logs/$t.log:"
    grep -aE 'ERROR|SUMMARY|fuzz check failed|Test unit written|runtime error' "build/fuzz/logs/$t.log" | head -8
  fi
}
for t in "${targets[@]}"; do
  [[ ${#pids[@]} -ge $jobs ]] && wait_one
  run "$t" &
  pids+=($!)
  names+=("$t")
done
while [[ ${#pids[@]} -gt 0 ]]; do wait_one; done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz: ${#failed[@]} of ${#targets[@]} targets failed: ${failed[*]}"
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, $seconds s each, nothing found"
