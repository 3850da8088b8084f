#!/usr/bin/env bash
# What scripts/build asks of cmake: the preset, every target or the targets
# named after the preset, and VH_JOBS jobs (the processor count by default);
# a VH_JOBS that is no count of jobs stops it before cmake. It runs from a
# copy of the scripts in which setting up does nothing and cmake only notes
# its arguments.
# Usage: build_args_test.sh <source root>
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root" "$work/bin"
cp -r "$root/scripts" "$work/root/"
printf '#!/bin/sh\nexit 0\n' >"$work/root/scripts/setup"
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$VH_NOTES/cmake"
STUB
chmod +x "$work/root/scripts/setup" "$work/bin/cmake"

failures=0
# expect "<VH_JOBS, or unset>" "<cmake's calls, one a line; empty: it fails>"
# arguments...
expect() {
  local jobs="$1" want="$2"
  shift 2
  rm -f "$work/cmake"
  local -a env=(VH_NOTES="$work" PATH="$work/bin:$PATH")
  [ "$jobs" = unset ] || env+=(VH_JOBS="$jobs")
  if env -u VH_JOBS "${env[@]}" "$work/root/scripts/build" "$@" >/dev/null 2>"$work/err"; then
    if [ -z "$want" ]; then
      echo "FAIL: VH_JOBS=$jobs [$*] did not fail"
      failures=$((failures + 1))
      return
    fi
  elif [ -n "$want" ]; then
    echo "FAIL: VH_JOBS=$jobs [$*] failed: $(cat "$work/err")"
    failures=$((failures + 1))
    return
  elif [ -e "$work/cmake" ] || ! grep -q "VH_JOBS" "$work/err"; then
    echo "FAIL: VH_JOBS=$jobs [$*] ran cmake or did not name VH_JOBS: $(cat "$work/err")"
    failures=$((failures + 1))
    return
  fi
  [ -z "$want" ] && return
  local ran
  ran="$(cat "$work/cmake")"
  if [ "$ran" != "$want" ]; then
    echo "FAIL: VH_JOBS=$jobs [$*] ran cmake [${ran//$'\n'/; }], not [${want//$'\n'/; }]"
    failures=$((failures + 1))
  fi
}

cpus="$(nproc)"
expect unset $'--preset default\n--build --preset default --parallel '"$cpus"
expect unset $'--preset asan\n--build --preset asan --parallel '"$cpus" asan
expect "" $'--preset default\n--build --preset default --parallel '"$cpus" default
expect 3 $'--preset default\n--build --preset default --parallel 3'
expect 2 $'--preset default\n--build --preset default --parallel 2 --target vorhast vh_standin_server' \
  default vorhast vh_standin_server
expect 0 "" default
expect many "" default vorhast
expect -4 "" default

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
