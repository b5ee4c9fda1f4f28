#!/usr/bin/env bash
# How much CPU the program takes while its main screen only waits for input: starts it in a
# window under a private Xvfb, lets it settle, then reads its CPU time from /proc over a stretch
# of wall time. Prints the share of one core; exits 1 when it is 3 % or more.
#
#   bench/window/idle_cpu.sh [PROGRAM [SECONDS]]    (default build/src/vexa3d, 10 s)
set -euo pipefail

program="$(realpath "${1:-build/src/vexa3d}")"
seconds="${2:-10}"
limit=3

work="$(mktemp -d)"
xvfb=""
app=""
cleanup() {
  if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { echo "idle_cpu: Xvfb did not start" >&2; exit 2; }
display=":$(head -n 1 "$work/display")"

(cd "$work" && DISPLAY="$display" exec "$program" 2>"$work/program.log") &
app=$!
sleep 3  # start-up and the main screen

cpu_ticks() {
  # Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks.
  awk '{ print $14 + $15 }' "/proc/$app/stat"
}
t0="$(cpu_ticks)"
w0="$(date +%s.%N)"
sleep "$seconds"
t1="$(cpu_ticks)"
w1="$(date +%s.%N)"
kill -0 "$app" 2>/dev/null || { echo "idle_cpu: the program ended early" >&2; exit 2; }

hz="$(getconf CLK_TCK)"
share="$(awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v hz="$hz" \
  'BEGIN { printf "%.2f", (t1 - t0) / hz / (w1 - w0) * 100 }')"
echo "idle CPU of $(basename "$program"): $share % of one core over $seconds s (limit $limit %)"
awk -v s="$share" -v l="$limit" 'BEGIN { exit !(s < l) }'
