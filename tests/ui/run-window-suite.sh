#!/usr/bin/env bash
# Runs one window suite on an X display of its own, in folders of its own (home, XDG folders,
# TMPDIR, the program's user and temporary folders): the file chooser shows, and watches,
# the toolkit's list of recent files, which every suite running beside it would otherwise
# fill with files it deletes again; and a print that reaches the shipped file queue (whose
# output folder lies in the home folder) must not leave its PDF in the user's home. A run
# of no test fails, a skipped test ends it with the skip code (tests/run-gtest.sh).
here=$(dirname "$0")
exec bash "$here/../run-in-own-folders.sh" bash "$here/on-own-display.sh" bash "$here/../run-gtest.sh" "$@"
