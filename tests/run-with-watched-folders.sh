#!/usr/bin/env bash
# Runs the suites ($@, a ctest command) with a /tmp and a /var/tmp of their own: fresh,
# empty file systems in a mount namespace of the run, which nothing outside it sees or
# writes, and which go with it. There HOME and TMPDIR point at watched folders that hold
# what a home and the program's default temporary folder hold, and /var/tmp holds the
# program's default temporary folder too. Every test process works in folders of its own,
# made below TMPDIR and removed again (tests/run-in-own-folders.sh), so the run fails when
# anything is left in the watched folders, when anything there changed or was read, or
# when anything is left in /tmp or /var/tmp. What other processes do in the machine's
# /tmp and /var/tmp meanwhile cannot fail it.
#
# The run gets a network namespace of its own too, with only the loopback: an X server
# listens on an abstract socket named after its display as well, and those are shared by
# network namespace, so a suite's Xvfb, which finds a free display by the lock files in
# its /tmp, would take the number of an X server outside the run.
#
# As root the namespaces come from unshare, otherwise from bwrap (scripts/setup installs
# it). A folder of /tmp or /var/tmp that holds the current folder or this script (a clone
# made there) is taken into the run's /tmp or /var/tmp as it is.
set -u
if [ "${1:-}" != --in-private-tmp ]; then
  # The top folders below /tmp or /var/tmp that the run needs from outside.
  keep=()
  for d in "$PWD" "$(cd "$(dirname "$0")" && pwd -P)"; do
    case $d/ in
      /tmp/?*/*) top=$(cut -d/ -f1-3 <<<"$d") ;;
      /var/tmp/?*/*) top=$(cut -d/ -f1-4 <<<"$d") ;;
      *) continue ;;
    esac
    [[ " ${keep[*]-} " == *" $top "* ]] || keep+=("$top")
  done
  if [ "$(id -u)" -eq 0 ]; then
    exec unshare --mount --net --propagation private bash "$0" --in-private-tmp "${keep[@]/#/--keep=}" -- "$@"
  fi
  if ! command -v bwrap >/dev/null; then
    echo "run-with-watched-folders: bwrap is not installed (scripts/setup installs it)" >&2
    exit 1
  fi
  binds=()
  for d in "${keep[@]}"; do binds+=(--bind "$d" "$d"); done
  exec bwrap --dev-bind / / --unshare-net --perms 1777 --tmpfs /tmp --perms 1777 --tmpfs /var/tmp "${binds[@]}" \
    --die-with-parent -- bash "$0" --in-private-tmp -- "$@"
fi
shift
keep=()
while [ "$1" != -- ]; do keep+=("${1#--keep=}"); shift; done
shift

if [ "$(id -u)" -eq 0 ]; then
  # Taken before the fresh file systems hide them.
  fds=()
  for d in "${keep[@]}"; do exec {fd}<"$d" && fds+=("$fd") || exit 1; done
  for d in /tmp /var/tmp; do
    mount -t tmpfs -o mode=1777,nosuid,nodev vx-run-tmp "$d" || { echo "run-with-watched-folders: cannot mount $d" >&2; exit 1; }
  done
  for i in "${!keep[@]}"; do
    mkdir -p "${keep[$i]}" && mount --no-canonicalize --bind "/proc/self/fd/${fds[$i]}" "${keep[$i]}" || exit 1
    eval "exec ${fds[$i]}<&-"
  done
  PATH=$PATH:/usr/sbin:/sbin ip link set lo up || { echo "run-with-watched-folders: cannot start the loopback" >&2; exit 1; }
fi

uid=$(id -u)
own_name="TEVRA VellicorEX-$uid"
# The folder the X servers of the suites' displays share, as the first of them makes it.
mkdir -p -m 1777 /tmp/.X11-unix
# Short names: the program's request socket lies in its temporary folder, several
# folders below TMPDIR in some tests, and a socket's path is short.
tmp=$(mktemp -d /tmp/vxw-XXXXXX) || exit 1
home=$(mktemp -d /tmp/vxh-XXXXXX) || exit 1
# What a home holds that the program and the toolkit read: the program's user folder and
# the toolkit's list of recent files; and the program's own folder in both places it may
# take it from.
mkdir -p "$home/.config/vellicorex" "$home/.local/share" "$home/.cache" "$tmp/$own_name" "/var/tmp/$own_name"
chmod 700 "$tmp/$own_name" "/var/tmp/$own_name"
echo '<?xml version="1.0" encoding="UTF-8"?><xbel version="1.0"></xbel>' >"$home/.local/share/recently-used.xbel"
echo "not the test's" >"$home/.config/vellicorex/Einstellungen.xml"
echo "not the test's" >"$tmp/$own_name/Vel000001"
echo "not the test's" >"/var/tmp/$own_name/Vel000001"

# Each file and folder with its kind, mode, size and modification time, the top folder's
# own time left out where given as -mindepth 1.
listing() { find "$@" -printf '%P|%y|%m|%s|%T@\n' | LC_ALL=C sort; }
# What lies in the run's /tmp and /var/tmp and in the X servers' folder.
shared() { find /tmp /var/tmp /tmp/.X11-unix -mindepth 1 -maxdepth 1 2>/dev/null | LC_ALL=C sort; }

home_before=$(listing "$home")
tmp_before=$(listing "$tmp" -mindepth 1)
default_before=$(listing "/var/tmp/$own_name")
shared_before=$(shared)
# Listing a folder reads it: the reading times are set after the listing. Under relatime a
# read moves a time older than the last change, as these are.
watched_paths=()
while IFS= read -r -d '' p; do watched_paths+=("$p"); done < <(find "$home" "$tmp/$own_name" "/var/tmp/$own_name" -print0)
touch -a -d '2001-01-01 00:00:00' "${watched_paths[@]}"
read_before=$(stat -c '%X %n' "${watched_paths[@]}")

status=0
# No session bus runs in here: the toolkit keeps its settings in memory instead of
# warning at every change it cannot commit.
env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR \
  -u VELLICOREX_USER_DIR -u VELLICOREX_TEMP_DIR HOME="$home" TMPDIR="$tmp" GSETTINGS_BACKEND=memory "$@" || status=$?

# The reading times first: listing reads the folders.
read_after=$(stat -c '%X %n' "${watched_paths[@]}" 2>/dev/null)
faults=()
read=$(diff <(echo "$read_before") <(echo "$read_after") | sed -n 's/^> [0-9]* //p')
[ -z "$read" ] || faults+=("read in the watched home or a default temporary folder:
$read")
changed=$(diff <(echo "$home_before") <(listing "$home"))
[ -z "$changed" ] || faults+=("changed in the watched home $home:
$changed")
changed=$(diff <(echo "$tmp_before") <(listing "$tmp" -mindepth 1))
[ -z "$changed" ] || faults+=("changed or left in the watched TMPDIR $tmp:
$changed")
changed=$(diff <(echo "$default_before") <(listing "/var/tmp/$own_name"))
[ -z "$changed" ] || faults+=("changed in the program's default temporary folder /var/tmp/$own_name:
$changed")
left=$(comm -13 <(echo "$shared_before") <(shared))
[ -z "$left" ] || faults+=("left in /tmp or /var/tmp:
$left")

if [ ${#faults[@]} -gt 0 ]; then
  echo "== the suites worked outside their own folders =="
  # The first lines of each: a suite killed at its time limit leaves its whole folder.
  for fault in "${faults[@]}"; do echo "$fault" | head -n 20; done
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
