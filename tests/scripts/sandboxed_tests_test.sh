#!/usr/bin/env bash
# Fails when a registered test other than a keyring one does not start with
# the test sandbox, or a keyring test does (it needs the session bus that
# scripts/test-keyring gives it).
# Usage: sandboxed_tests_test.sh <ctest> <build dir> <sandbox script>
set -euo pipefail
listing="$("$1" --test-dir "$2" -N -V)"
# One line per test: its labels, a tab, whether its command starts with the
# sandbox, a tab and its name.
table="$(awk -v sandbox="$3" '
  /^[0-9]+: Test command: / {
    command = $0; sub(/^[0-9]+: Test command: /, "", command); gsub(/"/, "", command)
    split(command, words, " ")
    sandboxed = (words[2] == sandbox || words[1] == sandbox) ? "sandboxed" : "bare"
  }
  /^Labels: / { labels = $0; sub(/^Labels: /, "", labels) }
  /^ *Test *#[0-9]+: / {
    name = $0; sub(/^ *Test *#[0-9]+: /, "", name)
    print labels "\t" sandboxed "\t" name
    labels = ""; sandboxed = "bare"
  }' <<<"$listing")"
if [ -z "$table" ]; then
  echo "no tests listed"
  exit 1
fi
bad="$(awk -F '\t' '($1 ~ /(^| )keyring( |$)/) != ($2 == "bare")' <<<"$table")"
if [ -n "$bad" ]; then
  echo "tests that run outside the sandbox but are not keyring tests, or the reverse:"
  echo "$bad"
  exit 1
fi
echo "$(wc -l <<<"$table") tests, each where it belongs"
