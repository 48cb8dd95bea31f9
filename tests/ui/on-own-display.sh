#!/usr/bin/env bash
# Runs $@ on an X server of its own (Xvfb, 1280x1024, 24 bits), ended with it. The server
# takes a free display number itself and names it when it is ready (-displayfd): suites
# that start together can not take the same number from a look at the lock files.
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/display-XXXXXX") || exit 1
mkfifo "$dir/number" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/number" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT
trap 'exit 143' TERM INT
display=
# A hang limit only: the read ends once the server names its display, or it has died.
read -r -t 60 display <"$dir/number" || true
if [ -z "$display" ]; then
  echo "on-own-display: the X server did not start" >&2
  cat "$dir/log" >&2
  exit 1
fi
DISPLAY=:$display "$@"
