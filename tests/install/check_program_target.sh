#!/usr/bin/env bash
# Checks that the program's target alone brings its data folder: every file the build
# makes below share/vellicorex lies in the graph of "vellicorex", so that
# `cmake --build <dir> --target vellicorex` in a fresh folder gives a program with its
# printers, profiles and shipped templates. Reads the Ninja build's graph; builds nothing.
set -euo pipefail
build=$1
[ -f "$build/build.ninja" ] || { echo "FAILED: $build is not a Ninja build" >&2; exit 1; }
made=$(ninja -C "$build" -t targets all | sed -n 's|^\(share/vellicorex/[^:]*\): .*|\1|p' | sort -u)
[ -n "$made" ] || { echo "FAILED: the build makes nothing below share/vellicorex" >&2; exit 1; }
brought=$(ninja -C "$build" -t graph vellicorex | sed -n 's|.*label="\(share/vellicorex/[^"]*\)".*|\1|p' | sort -u)
missing=$(comm -23 <(echo "$made") <(echo "$brought"))
if [ -n "$missing" ]; then
  echo "FAILED: the target vellicorex does not build these files of its data folder:" >&2
  echo "$missing" >&2
  exit 1
fi
echo "the target vellicorex builds all $(echo "$made" | wc -l) files of its data folder"
