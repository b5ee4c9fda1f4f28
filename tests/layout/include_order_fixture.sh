#!/bin/sh
# The include check run on a small tree of planted faults beside lines it must let pass: it has
# to fail and name exactly the faulty lines.
here=$(dirname "$0")
if out=$(sh "$here/include_order.sh" "$here/fixture"); then
  echo "the check let the planted faults pass"
  exit 1
fi
printf '%s\n' "$out" | diff -u "$here/fixture_faults.txt" -
