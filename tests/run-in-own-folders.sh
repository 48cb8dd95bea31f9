#!/usr/bin/env bash
# Runs one test process ($@) in folders of its own, removed afterwards: its home, the
# XDG folders, TMPDIR and the program's user and temporary folders all lie in a fresh
# folder below $TMPDIR (or /tmp). So neither the test nor a program it starts reads or
# writes the user's home, the shared /tmp or the program's default temporary folder,
# which every run of the program without an override empties at its start and removes at
# its exit, a test's beside it included.
set -u
# Short names: the program's request socket lies in its temporary folder, and a socket's
# path is short.
own=$(mktemp -d "${TMPDIR:-/tmp}/vx-XXXXXX") || exit 1
mkdir -p "$own"/{home,config,cache,data,state,run,t,user,temp} || exit 1
chmod 700 "$own/run"
export HOME=$own/home XDG_CONFIG_HOME=$own/config XDG_CACHE_HOME=$own/cache \
  XDG_DATA_HOME=$own/data XDG_STATE_HOME=$own/state XDG_RUNTIME_DIR=$own/run TMPDIR=$own/t \
  VELLICOREX_USER_DIR=$own/user VELLICOREX_TEMP_DIR=$own/temp
# Not exec'd, so that the folder goes when the test ends.
"$@"
status=$?
rm -rf "$own"
exit "$status"
