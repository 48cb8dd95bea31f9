#!/usr/bin/env bash
# Runs one window suite on a private X display, in folders of its own (home, XDG folders,
# TMPDIR, the program's user and temporary folders): the file chooser shows, and watches,
# the toolkit's list of recent files, which every suite running beside it would otherwise
# fill with files it deletes again; and a print that reaches the shipped file queue (whose
# output folder lies in the home folder) must not leave its PDF in the user's home. A run
# of no test fails, a skipped test ends it with the skip code (tests/run-gtest.sh).
here=$(dirname "$0")
exec bash "$here/../run-in-own-folders.sh" xvfb-run -a -s "-screen 0 1280x1024x24" bash "$here/../run-gtest.sh" "$@"
