#!/usr/bin/env bash
# Runs one GoogleTest program ($@) and ends as CTest should judge its run. GoogleTest ends
# a run whose filter selects no test with success, and counts a skipped test as passed;
# here a run in which no test ran fails, and a run in which a test skipped and none
# failed ends with 77, which the entries' SKIP_RETURN_CODE reports as skipped. A listing
# of the tests (--gtest_list_tests, as test discovery asks) runs as it is.
set -u
for arg in "$@"; do
  [ "$arg" != --gtest_list_tests ] || exec "$@"
done
# Gtest's report of the run, given on the command line: a child process of the suite
# that runs the same program inherits its environment, not its arguments.
report=$(mktemp "${TMPDIR:-/tmp}/vx-gtest-XXXXXX") || exit 1
trap 'rm -f "$report"' EXIT
"$@" --gtest_output="xml:$report"
status=$?
[ "$status" -eq 0 ] || exit "$status"
if ! grep -q '<testsuites ' "$report"; then
  echo "run-gtest: $1 ended without its report of the tests it ran" >&2
  exit 1
fi
ran=$(grep -c '<testcase [^>]* status="run"' "$report")
skipped=$(grep '<testcase [^>]* result="skipped"' "$report" | sed -E 's/.*<testcase name="([^"]*)".* classname="([^"]*)".*/\2.\1/')
if [ "$ran" -eq 0 ]; then
  echo "run-gtest: no test ran (arguments: ${*:2})" >&2
  exit 1
fi
if [ -n "$skipped" ]; then
  echo "run-gtest: $(wc -l <<<"$skipped") of $ran test(s) skipped:" $skipped >&2
  exit 77
fi
exit 0
