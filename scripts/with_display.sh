#!/usr/bin/env bash
# Runs a command on a private X server with a window manager, as a user's desktop runs the
# program: scripts/with_display.sh WIDTHxHEIGHT -- command [arguments...]
#
# Xvfb picks a free display number itself (-displayfd), so several runs can go at once; the
# window manager (openbox) draws frames and publishes the work area, which the program's windows
# fit themselves into. The command's exit status is the script's; both servers end with it.
# WITH_DISPLAY_WM=none runs without a window manager.
set -euo pipefail

usage() {
  echo "usage: $0 WIDTHxHEIGHT -- command [arguments...]" >&2
  exit 2
}

[[ $# -ge 3 && $1 =~ ^[0-9]{3,5}x[0-9]{3,5}$ && $2 == -- ]] || usage
size=$1
shift 2

readonly start_seconds=20  # each server must be up within this
scratch=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  # Only the two servers this script started, by their ids.
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

# The server accepts only clients that know this cookie; the display number is added to the
# client's entry once Xvfb has chosen it.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY=$scratch/Xauthority
touch "$XAUTHORITY" "$scratch/server-auth"
xauth -q -f "$scratch/server-auth" add :0 . "$cookie"

mkfifo "$scratch/display"
exec 3<>"$scratch/display"  # opened both ways, so neither side blocks on the open
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$scratch/server-auth" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
if ! read -r -t "$start_seconds" -u 3 number; then
  echo "with_display: Xvfb did not start:" >&2
  cat "$scratch/xvfb.log" >&2
  exit 1
fi
exec 3<&-
export DISPLAY=:$number
xauth -q add "$DISPLAY" . "$cookie"

if [[ ${WITH_DISPLAY_WM:-openbox} != none ]]; then
  openbox --sm-disable >"$scratch/wm.log" 2>&1 &
  wm_pid=$!
  # The window manager is ready once it has published the work area, which windows fit into.
  deadline=$((SECONDS + start_seconds))
  until xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; do
    if ((SECONDS >= deadline)) || ! kill -0 "$wm_pid" 2>/dev/null; then
      echo "with_display: the window manager did not start:" >&2
      cat "$scratch/wm.log" >&2
      exit 1
    fi
    sleep 0.05
  done
fi

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
