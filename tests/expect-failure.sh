#!/usr/bin/env bash
# Runs a command that must fail ($3 ...): passes only when it ends with the status $1 and
# its output says $2. A guard that matched the message alone would pass a command that
# printed it and then ended well.
set -u
want_status=$1 want_text=$2
shift 2
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne "$want_status" ]; then
  echo "expect-failure: ended with $status, not $want_status"
  exit 1
fi
if ! grep -qF -- "$want_text" <<<"$out"; then
  echo "expect-failure: the output does not say \"$want_text\""
  exit 1
fi
