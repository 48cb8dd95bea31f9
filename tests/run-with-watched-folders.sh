#!/usr/bin/env bash
# Runs the suites ($@, a ctest command) with HOME and TMPDIR, and with TMPDIR the place of
# the program's default temporary folder, pointed at watched folders that hold what a
# home and that place hold. Every test process works in folders of its own, made below
# TMPDIR and removed again (tests/run-in-own-folders.sh), so the run fails when anything
# is left in the watched folders, when anything there changed or was read, when anything
# of this user's appeared in the real /tmp or /var/tmp, or when the program's real
# default temporary folder changed. A run of the program or of another suite beside this
# one, outside this check, may use the real folders too: what the check names is listed.
set -u
uid=$(id -u)
own_name="TEVRA VellicorEX-$uid"
# Short names: the program's request socket lies in its temporary folder, several
# folders below TMPDIR in some tests, and a socket's path is short.
tmp=$(mktemp -d /tmp/vxw-XXXXXX) || exit 1
home=$(mktemp -d /tmp/vxh-XXXXXX) || { rmdir "$tmp"; exit 1; }
trap 'rm -rf "$tmp" "$home"' EXIT
# What a home holds that the program and the toolkit read: the program's user folder and
# the toolkit's list of recent files; and the program's own folder in the temporary place.
mkdir -p "$home/.config/vellicorex" "$home/.local/share" "$home/.cache" "$tmp/$own_name"
chmod 700 "$tmp/$own_name"
echo '<?xml version="1.0" encoding="UTF-8"?><xbel version="1.0"></xbel>' >"$home/.local/share/recently-used.xbel"
echo "not the test's" >"$home/.config/vellicorex/Einstellungen.xml"
echo "not the test's" >"$tmp/$own_name/Vel000001"

# Each file and folder with its kind, mode, size and modification time, the top folder's
# own time left out where given as -mindepth 1.
listing() { find "$@" -printf '%P|%y|%m|%s|%T@\n' | LC_ALL=C sort; }
# This user's entries directly in the real shared folders, but for the watched folders
# themselves, the X server's own files of the suites' displays and the compiler's files of
# a build running beside the suites.
shared() {
  find /tmp /var/tmp -mindepth 1 -maxdepth 1 -user "$uid" ! -path "$tmp" ! -path "$home" ! -name '.X*-lock' \
    ! -name .X11-unix -regextype posix-extended ! -regex '/tmp/cc[A-Za-z0-9]{6}\..+' 2>/dev/null |
    LC_ALL=C sort
}
real_own() { stat -c '%i %Y %Z' "/var/tmp/$own_name" 2>/dev/null || echo absent; }

home_before=$(listing "$home")
tmp_before=$(listing "$tmp" -mindepth 1)
shared_before=$(shared)
real_before=$(real_own)
# Listing a folder reads it: the reading times are set after the listing. Under relatime a
# read moves a time older than the last change, as these are.
watched_paths=()
while IFS= read -r -d '' p; do watched_paths+=("$p"); done < <(find "$home" "$tmp/$own_name" -print0)
touch -a -d '2001-01-01 00:00:00' "${watched_paths[@]}"
read_before=$(stat -c '%X %n' "${watched_paths[@]}")

status=0
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
  -u VELLICOREX_USER_DIR -u VELLICOREX_TEMP_DIR HOME="$home" TMPDIR="$tmp" "$@" || status=$?

# The reading times first: listing reads the folders.
read_after=$(stat -c '%X %n' "${watched_paths[@]}" 2>/dev/null)
faults=()
read=$(diff <(echo "$read_before") <(echo "$read_after") | sed -n 's/^> [0-9]* //p')
[ -z "$read" ] || faults+=("read in the watched home or default temporary folder:
$read")
changed=$(diff <(echo "$home_before") <(listing "$home"))
[ -z "$changed" ] || faults+=("changed in the watched home $home:
$changed")
changed=$(diff <(echo "$tmp_before") <(listing "$tmp" -mindepth 1))
[ -z "$changed" ] || faults+=("changed or left in the watched TMPDIR $tmp:
$changed")
appeared=$(comm -13 <(echo "$shared_before") <(shared))
[ -z "$appeared" ] || faults+=("appeared in /tmp or /var/tmp:
$appeared")
[ "$(real_own)" = "$real_before" ] || faults+=("the program's default temporary folder /var/tmp/$own_name changed")

if [ ${#faults[@]} -gt 0 ]; then
  echo "== the suites worked outside their own folders =="
  # The first lines of each: a suite killed at its time limit leaves its whole folder.
  for fault in "${faults[@]}"; do echo "$fault" | head -n 20; done
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
