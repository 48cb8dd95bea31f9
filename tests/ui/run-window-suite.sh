#!/usr/bin/env bash
# Runs one window suite on a private X display, with a private data folder: the file
# chooser shows, and watches, the toolkit's list of recent files, which every suite
# running beside it would otherwise fill with files it deletes again.
set -u
data=$(mktemp -d "${TMPDIR:-/tmp}/vx-window-suite-XXXXXX") || exit 1
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME=$data xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
