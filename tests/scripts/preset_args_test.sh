#!/usr/bin/env bash
# Which arguments of scripts/test name the preset and which go to ctest.
# scripts/test runs from a copy of the scripts in which building only notes
# the preset and ctest only notes its arguments.
# Usage: preset_args_test.sh <source root>
set -euo pipefail
root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root" "$work/bin"
cp -r "$root/scripts" "$root/CMakePresets.json" "$work/root/"
cat >"$work/root/scripts/build" <<'STUB'
#!/usr/bin/env bash
printf '%s\n' "${1-}" >"$VH_NOTES/built"
STUB
cat >"$work/bin/ctest" <<'STUB'
#!/usr/bin/env bash
printf '%s\n' "$@" ';;' >>"$VH_NOTES/ctest"
STUB
chmod +x "$work/root/scripts/build" "$work/bin/ctest"

failures=0
# expect "<arguments, one per line>" "<preset>" "<ctest arguments after the
# preset and the excluded labels, one per line>": one ctest run. Without
# arguments, everything but the end-to-end tests runs, then those with a
# second run for a failed one.
expect() {
  local -a given=()
  if [ -n "$1" ]; then mapfile -t given <<<"$1"; fi
  rm -f "$work/built" "$work/ctest"
  if ! VH_NOTES="$work" PATH="$work/bin:$PATH" \
    "$work/root/scripts/test" "${given[@]+"${given[@]}"}" >/dev/null 2>&1; then
    echo "FAIL: [${given[*]-}] made scripts/test fail"
    failures=$((failures + 1))
    return
  fi
  local built ran
  built="$(cat "$work/built")"
  ran="$(cat "$work/ctest")"
  local want
  if [ -z "$1" ] || [ "$1" = "$2" ]; then
    want="$(printf '%s\n' --preset "$2" -LE 'keyring|bench|e2e' ';;' --preset "$2" -L e2e \
      -LE 'keyring|bench' --repeat until-pass:2 ';;')"
  else
    want="$(printf '%s\n' --preset "$2" -LE 'keyring|bench')"
    [ -z "$3" ] || want+=$'\n'"$3"
    want+=$'\n;;'
  fi
  if [ "$built" != "$2" ] || [ "$ran" != "$want" ]; then
    echo "FAIL: [${given[*]-}] built '$built' and ran ctest [${ran//$'\n'/ }];" \
      "expected '$2' and [${want//$'\n'/ }]"
    failures=$((failures + 1))
  fi
}

expect "" default ""
expect "asan" asan ""
expect "debug" debug ""
expect $'default\n-L\nunit' default $'-L\nunit'
expect $'asan\n-R\nWithout' asan $'-R\nWithout'
expect $'-L\nunit' default $'-L\nunit'
expect $'-R\nInstallerVersion\n-j4' default $'-R\nInstallerVersion\n-j4'
# A word that names no test preset is not taken for one.
expect $'unit' default 'unit'
expect $'--output-on-failure\nasan' default $'--output-on-failure\nasan'
# Arguments keep their spaces.
expect $'-R\nTwo words' default $'-R\nTwo words'

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
