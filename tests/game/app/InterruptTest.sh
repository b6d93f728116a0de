#!/usr/bin/env bash
# The game, started with either event backend, ends with status 0 on Ctrl-C;
# Ctrl-C and SIGTERM both leave the player's three save files behind.
set -u
binary=$1
saves=""
trap 'rm -rf "$saves"' EXIT
# video, signal: the null runs check the saves, the gl run the event backend.
for run in "null INT" "null TERM" "gl INT"; do
  read -r video signal <<<"$run"
  # The player's own saves stay out of reach; each run starts with none.
  rm -rf "$saves"
  saves=$(mktemp -d)
  # With the GL backend the video driver stack leaves allocations behind at
  # shutdown (see tests/platform/window/DriverLeaks.cpp); the leak check stays
  # on for the null runs.
  leaks=1
  [ "$video" = gl ] && leaks=0
  XDG_DATA_HOME=$saves LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=$leaks" ZESTREL_VIDEO=$video \
    SDL_VIDEODRIVER=offscreen "$binary" &
  pid=$!
  # Long enough for a sanitizer build on a loaded machine to reach its handler.
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "zestrel ($video) ended before it was interrupted"
    exit 1
  fi
  kill -"$signal" "$pid"
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "zestrel ($video) ignored SIG$signal"
    kill -KILL "$pid"
    exit 1
  fi
  wait "$pid"
  status=$?
  if [ "$status" -ne 0 ]; then
    echo "zestrel ($video) ended with status $status on SIG$signal"
    exit 1
  fi
  [ "$video" = null ] || continue
  folder=$saves/Tarnwell/Zestrel
  for file in VaradoZuziRO.xml ItemSave.xml ZLSystemSave.xml; do
    if [ ! -s "$folder/$file" ]; then
      echo "zestrel left no $file after SIG$signal"
      exit 1
    fi
  done
  if compgen -G "$folder/*.tmp-*" >/dev/null; then
    echo "zestrel left a half-written save after SIG$signal"
    exit 1
  fi
done
echo "zestrel ends cleanly and saves on SIGINT and SIGTERM"
