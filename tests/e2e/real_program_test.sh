#!/usr/bin/env bash
# The real `tavoli` program in a real X window (Xvfb) against `tavoli-phonesim` on a pty,
# driven from outside with xdotool as a person would: connect with Ctrl+C, then the phone
# list, SMS, Info, networks and calendar views, a screenshot of the whole screen after each,
# and the end with Alt+X. Checks that it ends with status 0, wrote its settings, copied the
# phone's entries into the local list and that the views showed something of the phone. Then,
# on a data folder of their own: a second window on it is refused with a word, and SIGTERM
# ends the first as Alt+X does, with its settings written.
# Usage: real_program_test.sh TAVOLI TAVOLI_PHONESIM SOURCE_DIR (skips with 77 when a tool is
# missing). The screenshots go to SOURCE_DIR/build/screenshots/real_<view>.png.
set -uo pipefail
tavoli=$1
phonesim=$2
source_dir=$3

if [ -z "${TAVOLI_INSIDE_XVFB:-}" ]; then
  for tool in xvfb-run xauth xdotool import compare; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$tool is not installed (scripts/setup installs it): the real-program run is skipped"
      exit 77
    fi
  done
  # The whole run is bounded, so a stuck server or program cannot hold the suite.
  TAVOLI_INSIDE_XVFB=1 exec timeout -k 5 80 \
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

shots=$source_dir/build/screenshots
mkdir -p "$shots"
work=$(mktemp -d)
tavoli_pid=
phone_pid=
fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/tavoli.log" ]; then
    echo "--- tavoli's output:" >&2
    tail -n 40 "$work/tavoli.log" >&2
  fi
  echo "--- the data folder:" >&2
  ls -la "$work/data" >&2
  exit 1
}
cleanup() {
  [ -n "$tavoli_pid" ] && kill "$tavoli_pid" 2>/dev/null
  [ -n "$phone_pid" ] && kill "$phone_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# The outer time limit ends the run with TERM: the programs go too.
trap 'exit 1' TERM INT

# The simulated phone serves until its standard input ends; its first line is the pty.
# TAVOLI_PHONESIM_OPTIONS (e.g. "--baud 9600") slows the phone down for a look by hand.
# shellcheck disable=SC2086
coproc PHONE { exec "$phonesim" ${TAVOLI_PHONESIM_OPTIONS:-}; }
phone_pid=$PHONE_PID
IFS= read -r -t 10 device <&"${PHONE[0]}" || fail "tavoli-phonesim printed no pty path"
[ -e "$device" ] || fail "the pty '$device' does not exist"

mkdir -p "$work/data"
# Qt's xcb platform loads D-Bus, whose connection is never freed: the narrow suppression
# file covers that library only, for this process only.
LSAN_OPTIONS=suppressions=$source_dir/tests/app/lsan_qt.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS} \
  "$tavoli" --device "$device" --data-dir "$work/data" >"$work/tavoli.log" 2>&1 &
tavoli_pid=$!

# The main window's caption (Qt also makes an unmapped leader window named "Tavoli").
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavoli  Verzia' | head -n 1)
[ -n "$window" ] || fail "no main window 'Tavoli  Verzia …' appeared"
# The first tick opens the contact card at its stored place (the top left corner, over the
# main window, where there is no window manager to place it): move it aside as a person would.
card=$(timeout 10 xdotool search --sync --onlyvisible --name '^Kontakt$' | head -n 1)
[ -n "$card" ] || fail "the contact card did not open at the first tick"
xdotool windowmove --sync "$card" 650 0 || fail "could not move the contact card"
# Without a window manager there is no _NET_ACTIVE_WINDOW to ask for: set the input focus.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" ||
  fail "could not focus the main window"
eval "$(xdotool getwindowgeometry --shell "$window")"
# The status bar's date and time fields change every second: left out of the fingerprint.
clock_top=$((HEIGHT - 24))

# A fingerprint of the main window's pixels.
fingerprint() {
  import -window "$window" png:- 2>/dev/null |
    convert png:- -fill black -draw "rectangle 0,$clock_top,200,$HEIGHT" rgb:- | md5sum |
    cut -d' ' -f1
}

# Waits until the window shows something else than `before` and then holds still for a
# moment, with no busy box open (the view has read its data and painted it); bounded.
settle() {
  local before=$1 what=$2 last= same=0 now
  local deadline=$((SECONDS + 15))
  while ((SECONDS < deadline)); do
    now=$(fingerprint)
    if [ "$now" != "$before" ] && [ "$now" = "$last" ] &&
       ! xdotool search --onlyvisible --name 'telef' >/dev/null 2>&1; then
      same=$((same + 1))
      if ((same >= 3)); then
        printf '%s' "$now"
        return 0
      fi
    else
      same=0
    fi
    last=$now
    sleep 0.15
  done
  echo "FAIL: $what: the window did not settle within 15 s" >&2
  return 1
}

shot() { import -window root "$shots/real_$1.png" || fail "no screenshot $1"; }
# Keys go through the X server's test extension to the focused window, as typed.
press() { xdotool key --clearmodifiers "$1" || fail "xdotool could not press $1"; }

# The local list of an empty data folder: the view before any phone work.
local_view=$(settle none "the first paint") || fail "the window never settled"
shot local_list

press ctrl+c
connected=$(settle "$local_view" "the connection (Ctrl+C)") || fail "no connection"
shot connected

previous=$connected
declare -A seen
for step in m:phone_list s:sms i:info n:networks o:calendar; do
  key=${step%%:*}
  view=${step#*:}
  press "alt+$key"
  previous=$(settle "$previous" "the $view view (Alt+${key^^})") || fail "the $view view"
  seen[$view]=$previous
  shot "$view"
done
# The main window alone in the phone list view: the README's picture (docs/main_window.png)
# is copied from this one.
press alt+m
list_again=$(settle "${seen[calendar]}" "the phone list again (Alt+M)") || fail "Alt+M again"
import -window "$window" "$shots/real_main_window.png" || fail "no screenshot of the window"

[ "${seen[info]}" != "$local_view" ] || fail "the Info view looks like the empty local list"
# Each view showed its own rows: no two of them look alike.
for a in "${!seen[@]}"; do
  for b in "${!seen[@]}"; do
    [[ $a < $b && ${seen[$a]} == "${seen[$b]}" ]] && fail "the $a and $b views look alike"
  done
done

# Back to the networks view, whose lists are in memory now, and the end from there: the
# shutdown drops every list, and the view must not read them again after the window closed
# (it did: the port reopened, a network search ran, and the program never ended).
press alt+n
settle "$list_again" "the networks view again (Alt+N)" >/dev/null || fail "Alt+N again"
press alt+x
for _ in $(seq 1 150); do
  kill -0 "$tavoli_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$tavoli_pid" 2>/dev/null && fail "tavoli did not end within 15 s of Alt+X"
wait "$tavoli_pid"
status=$?
tavoli_pid=
((status == 0)) || fail "tavoli ended with status $status"

[ -s "$work/data/Tavoli.ini" ] || fail "Tavoli.ini was not written"
# The phone list was read and copied into the local list, which the end saved.
list=$(find "$work/data" -maxdepth 1 -iname 'tavoli.csv' | head -n 1)
[ -s "$list" ] || fail "the local list TAVOLI.csv was not written"
for name in Zuzka Mama 'Moje cislo' "$(printf 'M\xe4siar Peter')"; do
  grep -qF -- "$name" "$list" || fail "the local list lacks the phone's entry '$name'"
done

eval "exec ${PHONE[1]}>&-"
wait "$phone_pid"
phone_pid=

# Two windows on one folder, then a logout's SIGTERM.
mkdir -p "$work/shared"
LSAN_OPTIONS=suppressions=$source_dir/tests/app/lsan_qt.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS} \
  "$tavoli" --data-dir "$work/shared" >"$work/tavoli.log" 2>&1 &
tavoli_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Tavoli  Verzia' >/dev/null ||
  fail "no main window on the shared folder"
LSAN_OPTIONS=suppressions=$source_dir/tests/app/lsan_qt.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS} \
  "$tavoli" --data-dir "$work/shared" >"$work/second.log" 2>&1 &
second_pid=$!
refusal=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tavoli$' | head -n 1)
[ -n "$refusal" ] || fail "the second window on the folder showed no refusal"
xdotool windowfocus --sync "$refusal" 2>/dev/null
xdotool key --window "$refusal" Return 2>/dev/null
for _ in $(seq 1 100); do
  kill -0 "$second_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$second_pid" 2>/dev/null && { kill "$second_pid"; fail "the second window went on"; }
wait "$second_pid"
((  $? == 1 )) || fail "the second window did not end with status 1"
grep -q "používa iný spustený Tavoli" "$work/second.log" || fail "the second window said nothing"

kill -TERM "$tavoli_pid"
for _ in $(seq 1 150); do
  kill -0 "$tavoli_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$tavoli_pid" 2>/dev/null && fail "tavoli did not end within 15 s of SIGTERM"
wait "$tavoli_pid"
status=$?
tavoli_pid=
((status == 0)) || fail "after SIGTERM tavoli ended with status $status"
[ -s "$work/shared/Tavoli.ini" ] || fail "SIGTERM: Tavoli.ini was not written"
echo "1 passed, 0 failed"
