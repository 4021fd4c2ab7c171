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
# Only the two servers this script started, by their ids.
cleanup() {
  stop_servers
  rm -rf "$scratch"
}
trap cleanup EXIT

# The server accepts only clients that know this cookie; the display number is added to the
# client's entry once Xvfb has chosen it.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY=$scratch/Xauthority
touch "$XAUTHORITY" "$scratch/server-auth"
xauth -q -f "$scratch/server-auth" add :0 . "$cookie"

stop_servers() {
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  wm_pid=""
  xvfb_pid=""
}

# Starts Xvfb and the window manager; false, with the reason in $scratch/why, when either does
# not come up in time.
start_servers() {
  rm -f "$scratch/display"
  mkfifo "$scratch/display"
  exec 3<>"$scratch/display" # opened both ways, so neither side blocks on the open
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$scratch/server-auth" \
    >"$scratch/xvfb.log" 2>&1 &
  xvfb_pid=$!
  local number
  if ! read -r -t "$start_seconds" -u 3 number; then
    exec 3<&-
    { echo "Xvfb did not start:"; cat "$scratch/xvfb.log"; } >"$scratch/why"
    return 1
  fi
  exec 3<&-
  export DISPLAY=:$number
  xauth -q add "$DISPLAY" . "$cookie"
  [[ ${WITH_DISPLAY_WM:-openbox} == none ]] && return 0
  openbox --sm-disable >"$scratch/wm.log" 2>&1 &
  wm_pid=$!
  # The window manager is ready once it has published the work area, which windows fit into.
  local deadline=$((SECONDS + start_seconds))
  until xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; do
    if ((SECONDS >= deadline)) || ! kill -0 "$wm_pid" 2>/dev/null; then
      { echo "the window manager did not start:"; cat "$scratch/wm.log"; } >"$scratch/why"
      return 1
    fi
    sleep 0.05
  done
}

# A server that loses a race for its display now and then gets two more tries.
for attempt in 1 2 3; do
  start_servers && break
  stop_servers
  if ((attempt == 3)); then
    echo "with_display: $(cat "$scratch/why")" >&2
    exit 1
  fi
done

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
