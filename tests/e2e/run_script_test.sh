#!/usr/bin/env bash
# scripts/run as a newcomer uses it, on a display of its own: it builds only
# the client and the stand-in, starts the stand-in on the demo scenario or
# the one --scenario names, hands the client its server map, passes the
# client's status on and stops the stand-in when the client exits, however
# it exits; an unknown scenario stops it before anything is built or
# started; with --server-map it starts no stand-in; --help names the
# options, lists the scenarios and gives the client's options. It runs a
# copy of the script beside the built tree, with a build step that only
# notes what it is asked to build, so the test does not build again, and
# the stand-in behind a note of its arguments.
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
scenarios="$root/tools/standin/scenarios"
mkdir -p "$root/scripts" "$root/tools/standin" "$root/build/default/src/app" \
  "$root/build/default/tools/standin"
cp "$src/scripts/run" "$root/scripts/run"
cp -r "$src/tools/standin/scenarios" "$root/tools/standin/"
cat >"$root/scripts/build" <<EOF
#!/bin/sh
echo "\$*" >>"$work/built"
EOF
# The client finds its services library and its assets from the real tree.
ln -s "$built/src/app/vorhast" "$root/build/default/src/app/vorhast"
# exec keeps the process id that scripts/run stops.
cat >"$root/build/default/tools/standin/vh_standin_server" <<EOF
#!/bin/sh
echo "\$*" >>"$work/standin"
exec "$built/tools/standin/vh_standin_server" "\$@"
EOF
chmod +x "$root/scripts/build" "$root/build/default/tools/standin/vh_standin_server"
touch "$work/built" "$work/standin"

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
# Whether the words "$2" are among those of the line "$1".
has_word() {
  [[ " $1 " == *" $2 "* ]]
}
# The last line of a note, or nothing when its length is still $2 lines.
last_note() {
  [ "$(wc -l <"$work/$1")" -gt "$2" ] && tail -1 "$work/$1"
}

# Runs scripts/run with the given arguments: $status, $out, $err; $built_now
# and $standin_now what it asked to build and the stand-in's arguments
# (empty when it did not).
run() {
  local builds standins
  builds="$(wc -l <"$work/built")"
  standins="$(wc -l <"$work/standin")"
  out="$("$root/scripts/run" "$@" 2>"$work/err")"
  status=$?
  err="$(cat "$work/err")"
  built_now="$(last_note built "$builds")"
  standin_now="$(last_note standin "$standins")"
}

# The map address scripts/run printed for a stand-in of the scenario $1;
# fails when it printed none.
started_map() {
  sed -n 's|^scripts/run: stand-in servers at http://\([^/]*\)/servermap2.txt; scenario '"$1"': .*|\1|p' <<<"$out"
}

# The client's own status comes back, and the stand-in, started on the demo
# scenario with its account printed, is gone after it.
for case in "0 --frames 30" "2 --frames never"; do
  read -r want args <<<"$case"
  # shellcheck disable=SC2086
  run $args
  [ "$status" -eq "$want" ] || fail "$args: status $status, not $want: $err"
  map="$(started_map demo)"
  [ -n "$map" ] || fail "$args: no stand-in was started: $out"
  grep -q "demo@vorhast.test, password demo1234" <<<"$out" || fail "$args: no demo account: $out"
  [ "$standin_now" = "--scenario $scenarios/demo.txt" ] ||
    fail "$args: the stand-in was started with [$standin_now]"
  if ! has_word "$built_now" vorhast || ! has_word "$built_now" vh_standin_server; then
    fail "$args: built [$built_now], not the client and the stand-in"
  fi
  [ "${built_now%% *}" = default ] || fail "$args: built [$built_now], not the default preset"
  sleep 0.2
  if listening "$map"; then fail "$args: the stand-in at $map still serves after the client left"; fi
done

# Another scenario, by its name, its file name or its path.
for given in "--scenario duel-tutor" "--scenario=duel-tutor.txt" "--scenario $scenarios/duel-tutor.txt"; do
  # shellcheck disable=SC2086
  run $given --frames 5
  [ "$status" -eq 0 ] || fail "$given: status $status: $err"
  [ "$standin_now" = "--scenario $scenarios/duel-tutor.txt" ] ||
    fail "$given: the stand-in was started with [$standin_now]"
  map="$(started_map duel-tutor)"
  [ -n "$map" ] || fail "$given: no stand-in was started: $out"
  sleep 0.2
  if listening "$map"; then fail "$given: the stand-in at $map still serves after the client left"; fi
done

# An unknown scenario: a message naming it, a failure, and nothing built or
# started.
for given in "--scenario no-such-scenario" "--scenario=$work/no-such-file.txt"; do
  # shellcheck disable=SC2086
  run $given --frames 5
  [ "$status" -ne 0 ] || fail "$given: status 0: $out"
  grep -q "scripts/run: no scenario \".*no-such-" <<<"$err" || fail "$given: no message: $err"
  [ -z "$built_now$standin_now$out" ] ||
    fail "$given: built [$built_now], started the stand-in [$standin_now], printed [$out]"
done

run --frames 5 --server-map http://127.0.0.1:9/servermap2.txt
[ "$status" -eq 0 ] || fail "--server-map: $err"
if grep -q "stand-in" <<<"$out" || [ -n "$standin_now" ]; then fail "--server-map started a stand-in: $out"; fi
if ! has_word "$built_now" vorhast || has_word "$built_now" vh_standin_server; then
  fail "--server-map built [$built_now], not the client alone"
fi
run --server-map http://127.0.0.1:9/servermap2.txt --scenario demo
if [ "$status" -eq 0 ] || [ -n "$built_now$standin_now" ] || ! grep -q -- "--scenario" <<<"$err"; then
  fail "--server-map with --scenario: status $status, built [$built_now]: $err"
fi

run --help
help="$out"
[ "$status" -eq 0 ] || fail "--help failed: $err"
grep -q -- "--server-map URL" <<<"$help" || fail "--help does not name --server-map: $help"
grep -q -- "--scenario FILE" <<<"$help" || fail "--help does not name --scenario: $help"
grep -q "VH_JOBS" <<<"$help" || fail "--help does not name VH_JOBS: $help"
grep -q "demo@vorhast.test" <<<"$help" || fail "--help does not give the demo account: $help"
grep -q "Usage: vorhast" <<<"$help" || fail "--help does not list the client's options: $help"
# A line a scenario, its summary taken from the start of its comment's first
# line.
for name in demo duel-tutor; do
  grep -Eq "^  $name +[^ ]" <<<"$help" || fail "--help does not list the scenario $name: $help"
done
for file in "$scenarios"/*.txt; do
  name="$(basename "$file" .txt)"
  line="$(grep -E "^  $name +[^ ]" <<<"$help")" || fail "--help does not list the scenario $name: $help"
  summary="$(sed -E "s/^  $name +//; s/\.\.\.$//" <<<"$line")"
  first="$(head -1 "$file" | sed -E 's/^# *//')"
  [[ "$first" == "$summary"* ]] || fail "--help sums $name up as [$summary], not from [$first]"
done
wide="$(awk 'length($0) > 80' <<<"$help")"
[ -z "$wide" ] || fail "--help has lines wider than 80 columns: $wide"
has_word "$built_now" vorhast || fail "--help built [$built_now], not the client"
echo "scripts/run: built the client and the stand-in, started the stand-in on the demo and on" \
  "another scenario and stopped it, refused an unknown one, passed --server-map and --help on"
