#!/usr/bin/env bash
# The game, started with either event backend, ends with status 0 on Ctrl-C.
set -u
binary=$1
# The player's own saves stay out of reach.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
for video in null gl; do
  # With the GL backend the video driver stack leaves allocations behind at
  # shutdown (see tests/platform/window/DriverLeaks.cpp); the leak check stays
  # on for the null run.
  leaks=1
  [ "$video" = gl ] && leaks=0
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=$leaks" ZESTREL_VIDEO=$video SDL_VIDEODRIVER=offscreen "$binary" &
  pid=$!
  # Long enough for a sanitizer build on a loaded machine to reach its handler.
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "zestrel ($video) ended before it was interrupted"
    exit 1
  fi
  kill -INT "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "zestrel ($video) ignored SIGINT"
    kill -KILL "$pid"
    exit 1
  fi
  wait "$pid"
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "zestrel ($video) ended with status $status"
    exit 1
  fi
done
echo "zestrel ends cleanly on SIGINT"
