#!/usr/bin/env bash
# Fails when a registered test's name holds more than one word, or when a
# parameterised case is known only by its number.
# Usage: test_names_test.sh <ctest> <build dir>
set -euo pipefail
listing="$("$1" --test-dir "$2" -N)"
names="$(sed -n 's/^ *Test *#[0-9]*: //p' <<<"$listing")"
if [ -z "$names" ]; then
  echo "no tests listed"
  exit 1
fi
bad="$(grep '[[:space:]]' <<<"$names" || true)"
if [ -n "$bad" ]; then
  echo "tests whose names are not one word:"
  echo "$bad"
  exit 1
fi
numbered="$(grep -E '/[0-9]+$' <<<"$names" || true)"
if [ -n "$numbered" ]; then
  echo "parameterised cases with no name (give INSTANTIATE_TEST_SUITE_P a name generator):"
  echo "$numbered"
  exit 1
fi
echo "$(wc -l <<<"$names") names, each one word"
