#!/usr/bin/env bash
# Runs one window suite on a private X display, with a private home and data folder: the
# file chooser shows, and watches, the toolkit's list of recent files, which every suite
# running beside it would otherwise fill with files it deletes again; and a print that
# reaches the shipped file queue (whose output folder lies in the home folder) must not
# leave its PDF in the user's home.
set -u
data=$(mktemp -d "${TMPDIR:-/tmp}/vx-window-suite-XXXXXX") || exit 1
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/home" "$data/share"
HOME=$data/home XDG_DATA_HOME=$data/share xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
