#!/usr/bin/env bash
# zestrel in a real window on a virtual X server answers mouse drags as the
# headless tests' finger swipes do: across the new-game fruit the mode choice
# opens, across its back bomb the title comes back, and across the quit bomb
# the game ends by itself with status 0 and its saves on disk. Skipped (77)
# without Xvfb, xauth, xdotool or ImageMagick.
set -u
binary=$(realpath "$1")
if [ "${2:-}" != --inside ]; then
  for tool in Xvfb xvfb-run xauth xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
  done
  # Without -noreset the server starts over each time its last client leaves,
  # refusing connections meanwhile: the polls below would race the game's own.
  # A small screen draws fast, so frames come far quicker than the display's.
  exec xvfb-run -a -s "-screen 0 640x480x24 -noreset" "$0" "$binary" --inside
fi

work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() {
  echo "$*"
  tail -n 20 "$work/log"
  exit 1
}

# The player's own saves stay out of reach. The GL driver stack leaves
# allocations behind at shutdown (see tests/platform/window/DriverLeaks.cpp).
XDG_DATA_HOME="$work/data" ZESTREL_VIDEO=gl ZESTREL_AUDIO=sdl SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0" "$binary" >"$work/log" 2>&1 &
pid=$!

wid=""
for _ in $(seq 240); do
  wid=$(xdotool search --name '^Zestrel$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || fail "zestrel ended before its window appeared"
  sleep 0.25
done
if [ -z "$wid" ]; then
  echo "named windows on $DISPLAY:"
  xdotool search --name . getwindowname %@ 2>&1 | head -n 10
  fail "zestrel runs but no window of its appeared"
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"

# Logical units (480 x 360, origin at the centre, y up) stretched over the window.
px() { awk -v x="$1" -v X="$X" -v W="$WIDTH" 'BEGIN { printf "%d", X + W / 2 + x * W / 480 }'; }
py() { awk -v y="$1" -v Y="$Y" -v H="$HEIGHT" 'BEGIN { printf "%d", Y + H / 2 - y * H / 360 }'; }

# A drag through the logical point (x, y), left to right, in one xdotool
# command so that motion comes every few milliseconds as a real mouse sends it.
drag_across() {
  local x=$1 y=$2 half=$3 steps=16 args=()
  args+=(mousemove "$(px "$(awk -v x="$x" -v h="$half" 'BEGIN { print x - h }')")" "$(py "$y")" mousedown 1 sleep 0.01)
  for s in $(seq 1 $steps); do
    local at
    at=$(awk -v x="$x" -v h="$half" -v s="$s" -v n=$steps 'BEGIN { print x - h + 2 * h * s / n }')
    args+=(mousemove "$(px "$at")" "$(py "$y")" sleep 0.01)
  done
  xdotool "${args[@]}" mouseup 1
}

# The share of pixels in a box of half size `half` around the logical point
# (x, y) of the last shot whose colour passes an ImageMagick fx test.
share() {
  local x=$1 y=$2 half=$3 test=$4
  local left top width height
  left=$(px "$(awk -v x="$x" -v h="$half" 'BEGIN { print x - h }')")
  top=$(py "$(awk -v y="$y" -v h="$half" 'BEGIN { print y + h }')")
  width=$(($(px "$(awk -v x="$x" -v h="$half" 'BEGIN { print x + h }')") - left))
  height=$(($(py "$(awk -v y="$y" -v h="$half" 'BEGIN { print y - h }')") - top))
  convert "$work/shot.png" -crop "${width}x${height}+${left}+${top}" +repage -fx "$test ? 1 : 0" -format '%[fx:mean]' info:
}
more_than() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

orange='r > 0.85 && g > 0.35 && g < 0.7 && b < 0.3'
red='r > 0.7 && g < 0.25 && b < 0.25'
blue='b > 0.7 && r < 0.5 && b > g + 0.1'
green='g > 0.5 && r < 0.5 && b < 0.5'
# The title: the new-game fruit's orange ring and the quit bomb's red one;
# the mode choice has blue ZEN and green CLASSIC rings in their place.
title_shown() {
  more_than "$(share 16 -66 65 "$orange")" 0.03 && more_than "$(share 182 -106 50 "$red")" 0.03 &&
    ! more_than "$(share 88 48 30 "$blue")" 0.005
}
modes_shown() {
  more_than "$(share 88 48 30 "$blue")" 0.03 && more_than "$(share -70 71 35 "$green")" 0.03
}
wait_for() {
  local seconds=$1 what=$2
  for _ in $(seq $((seconds * 2))); do
    kill -0 "$pid" 2>/dev/null || fail "zestrel ended while waiting for the $what"
    import -window root "$work/shot.png"
    "$what" && return 0
    sleep 0.5
  done
  fail "no $what after $seconds s"
}

# On a loaded machine xdotool's own sleeps can stretch past a frame and cut
# a stroke short, as a hesitant hand would: drag again, as a player would.
drag_until() {
  local x=$1 y=$2 half=$3 what=$4
  for _ in 1 2 3; do
    sleep 1
    drag_across "$x" "$y" "$half"
    for _ in $(seq 20); do
      kill -0 "$pid" 2>/dev/null || fail "zestrel ended while waiting for the $what"
      import -window root "$work/shot.png"
      "$what" && return 0
      sleep 0.5
    done
  done
  fail "no $what after three drags"
}

wait_for 120 title_shown
drag_until 16 -66 60 modes_shown
drag_until 195 -130 35 title_shown
for _ in 1 2 3; do
  sleep 1
  drag_across 182 -106 50
  for _ in $(seq 40); do
    kill -0 "$pid" 2>/dev/null || break 2
    sleep 0.25
  done
  import -window root "$work/shot.png"
  title_shown || break
done
for _ in $(seq 80); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.25
done
if kill -0 "$pid" 2>/dev/null; then
  import -window root "$work/shot.png"
  title_shown && fail "the quit bomb is still on the title after the drag across it"
  fail "zestrel did not end after the quit bomb was cut"
fi
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "zestrel ended with status $status"
for file in VaradoZuziRO.xml ItemSave.xml ZLSystemSave.xml; do
  [ -s "$work/data/Tarnwell/Zestrel/$file" ] || fail "no $file in the save folder"
done
echo "zestrel answers mouse drags in a real window"
