#!/usr/bin/env bash
# The runner of the test programs (tests/run-gtest.sh) on a probe program ($1) whose
# tests pass, skip, fail or end the program: a run of no test fails, a run with a skipped
# test ends with the skip code, the program's own failure stays a failure.
set -u
runner=$(cd "$(dirname "$0")" && pwd)/run-gtest.sh
probe=$1
fails=0
out=$(mktemp) || exit 1
trap 'rm -f "$out"' EXIT
# Each case: the probe's arguments, the status the runner must end with, a text its
# output must hold.
cases=(
  --gtest_filter=RunnerProbe.Passes 0 '[  PASSED  ] 1 test'
  --gtest_filter=NoSuchSuite.NoSuchTest 1 'no test ran'
  --gtest_filter=RunnerProbe.DISABLED_Off 1 'no test ran'
  --gtest_filter=RunnerProbe.Skips 77 'skipped: RunnerProbe.Skips'
  --gtest_filter=RunnerProbe.Passes:RunnerProbe.Skips 77 '1 of 2 test(s) skipped'
  --gtest_filter=RunnerProbe.Fails:RunnerProbe.Skips 1 '[  FAILED  ] RunnerProbe.Fails'
  --gtest_filter=RunnerProbe.EndsTheProgram 1 'without its report'
  --gtest_list_tests 0 '  EndsTheProgram'
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  args=${cases[i]} want=${cases[i + 1]} text=${cases[i + 2]}
  bash "$runner" "$probe" "$args" >"$out" 2>&1
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" "$out"; then
    cat "$out"
    echo "FAIL: $args: status $status (wanted $want), output holding \"$text\""
    fails=$((fails + 1))
  fi
done
[ "$fails" -eq 0 ] || exit 1
echo "passed"
