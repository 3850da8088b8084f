#!/usr/bin/env bash
# scripts/run as a newcomer uses it, on a display of its own: it starts the
# stand-in, hands the client its server map, passes the client's status on
# and stops the stand-in when the client exits, however it exits; with
# --server-map it starts no stand-in; --help names that option and the
# client's. It runs a copy of the script beside the built tree, with a build
# step that does nothing, so the test does not build again.
# Usage: run_script_test.sh <source root> <build folder>
set -uo pipefail
src="$1"
built="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vh-run-test.XXXXXX")"
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

root="$work/root"
mkdir -p "$root/scripts" "$root/build" "$root/tools/standin/scenarios"
cp "$src/scripts/run" "$root/scripts/run"
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/build"
chmod +x "$root/scripts/build"
ln -s "$built" "$root/build/default"
cp "$src/tools/standin/scenarios/demo.txt" "$root/tools/standin/scenarios/"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 150); do
  grep -q '^[0-9]' "$work/display" 2>/dev/null && break
  sleep 0.1
done
grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")" SDL_AUDIODRIVER=dummy

# Whether something still listens at the address "host:port".
listening() {
  (exec 3<>"/dev/tcp/${1%:*}/${1##*:}") 2>/dev/null
}

# The client's own status comes back, and the stand-in is gone after it.
for case in "0 --frames 30" "2 --frames never"; do
  read -r want args <<<"$case"
  # shellcheck disable=SC2086
  out="$("$root/scripts/run" $args 2>"$work/err")"
  status=$?
  [ "$status" -eq "$want" ] || fail "$args: status $status, not $want: $(cat "$work/err")"
  map="$(sed -n 's|^scripts/run: stand-in servers at http://\([^/]*\)/servermap2.txt;.*demo@vorhast.test.*demo1234.*|\1|p' <<<"$out")"
  [ -n "$map" ] || fail "$args: no stand-in was started: $out"
  sleep 0.2
  if listening "$map"; then fail "$args: the stand-in at $map still serves after the client left"; fi
done

out="$("$root/scripts/run" --frames 5 --server-map http://127.0.0.1:9/servermap2.txt 2>"$work/err")" ||
  fail "--server-map: $(cat "$work/err")"
if grep -q "stand-in" <<<"$out"; then fail "--server-map started a stand-in: $out"; fi

help="$("$root/scripts/run" --help)" || fail "--help failed"
grep -q -- "--server-map URL" <<<"$help" || fail "--help does not name --server-map: $help"
grep -q "demo@vorhast.test" <<<"$help" || fail "--help does not give the demo account: $help"
grep -q "Usage: vorhast" <<<"$help" || fail "--help does not list the client's options: $help"
echo "scripts/run: started and stopped the stand-in, passed --server-map and --help on"
