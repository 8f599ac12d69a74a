#!/bin/sh
# Every case of every table of tests has a name of its own words: a case that gtest can only
# number ("/3") or show by its parameter's bytes changes its name when the table or the build
# changes, and `ctest -R` and the test's history lose it.
# Usage: case_names.sh TEST_BINARY...
set -eu
status=0
for bin in "$@"; do
  "$bin" --gtest_list_tests | awk -v bin="$(basename "$bin")" '
    /^[^ ]/ { suite = $1; next }
    /GetParam\(\) = / {
      name = $1; sub(/.*\//, "", name)
      if (name ~ /^[0-9]+$/) { printf "%s: %s%s is numbered, not named\n", bin, suite, $1; bad = 1 }
    }
    END { exit bad }' || status=1
done
[ $status -eq 0 ] && echo "case names: every table names its cases"
exit $status
