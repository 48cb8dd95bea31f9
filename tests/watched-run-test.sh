#!/usr/bin/env bash
# The watched run of the suites (tests/run-with-watched-folders.sh) blames them for what
# they leave or touch, and for nothing another process does beside them.
#   others-beside: while the run's command waits, this process, outside the run, makes a
#     file in /tmp and one in /var/tmp; the run passes.
#   leaves: runs of commands that leave files in /tmp and /var/tmp, or touch the program's
#     default temporary folder, fail and name what they did; nothing of it reaches the
#     machine's /tmp or /var/tmp.
set -u
watched=$(cd "$(dirname "$0")" && pwd)/run-with-watched-folders.sh
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
own=$(mktemp -d) || exit 1
beside=()
trap 'rm -rf "$own" "${beside[@]}"' EXIT

case ${1:-} in
others-beside)
  # The command tells it has started and waits for a line: the files are made while it
  # runs, whatever the machine's load.
  mkfifo "$own/started" "$own/go" || exit 1
  bash "$watched" bash -c 'echo started >&3; read -r -t 300 line <&4 && [ "$line" = go ]' \
    3>"$own/started" 4<"$own/go" >"$own/out" 2>&1 &
  run=$!
  exec 5<"$own/started" 6>"$own/go"
  read -r -t 300 line <&5
  [ "${line:-}" = started ] || { cat "$own/out"; echo "FAIL: the watched command did not start"; exit 1; }
  beside+=("$(mktemp /tmp/vx-beside-XXXXXX)" "$(mktemp /var/tmp/vx-beside-XXXXXX)" "$(mktemp -d /tmp/vx-beside-XXXXXX)")
  echo go >&6
  wait "$run"
  status=$?
  cat "$own/out"
  [ "$status" -eq 0 ] || fail "the watched run failed (status $status) for files made outside it: ${beside[*]}"
  ;;
leaves)
  default="/var/tmp/TEVRA VellicorEX-$(id -u)"
  # Each case: a command run watched, then the texts its failure must name.
  cases=(
    'touch /tmp/vx-left-in-tmp /var/tmp/vx-left-in-var-tmp'
    $'/tmp/vx-left-in-tmp\n/var/tmp/vx-left-in-var-tmp'
    'mkdir -p /tmp/vx-left-folder/inner'
    '/tmp/vx-left-folder'
    "touch '$default/vx-left-by-test'"
    $'the program\'s default temporary folder\nvx-left-by-test'
    "cat '$default/Vel000001' >/dev/null"
    $'read in the watched home or a default temporary folder\nVel000001'
  )
  for ((i = 0; i < ${#cases[@]}; i += 2)); do
    command=${cases[i]}
    bash "$watched" bash -c "$command" >"$own/out" 2>&1
    status=$?
    [ "$status" -ne 0 ] || fail "$command: the watched run passed"
    while IFS= read -r name; do
      grep -qF -- "$name" "$own/out" || fail "$command: the failure does not name $name"
    done <<<"${cases[i + 1]}"
    [ "$fails" -eq 0 ] || cat "$own/out"
  done
  for left in /tmp/vx-left-in-tmp /var/tmp/vx-left-in-var-tmp /tmp/vx-left-folder "$default/vx-left-by-test"; do
    [ ! -e "$left" ] || fail "$left reached the machine's own folder"
  done
  ;;
*)
  echo "usage: $0 others-beside|leaves" >&2
  exit 2
  ;;
esac
[ "$fails" -eq 0 ] || exit 1
echo "passed"
