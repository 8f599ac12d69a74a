#!/usr/bin/env bash
# Line coverage of the game's folders over everything the tests and the routes play: builds the
# `coverage` preset (gcc --coverage, headless), runs ctest, and prints each file's share of lines
# run, the folders' and the total, with the lines no test and no route reached.
#   scripts/coverage.sh            build, run, report
#   scripts/coverage.sh --report   report on the counts of the last run only
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/coverage
folders=(player flow dialogue chores doors pursuer settings)
if [ "${1:-}" != "--report" ]; then
  cmake --preset coverage >/dev/null
  cmake --build --preset coverage -j "${DH_JOBS:-4}" >/dev/null
  find "$out" -name '*.gcda' -delete
  ctest --preset coverage -j "${DH_JOBS:-4}" >"$out/ctest.log" 2>&1 ||
    { tail -20 "$out/ctest.log"; echo "coverage: some tests failed (see $out/ctest.log)" >&2; exit 1; }
fi
objects=$(find "$out/CMakeFiles/dh_game.dir/src" -name '*.gcda')
[ -n "$objects" ] || { echo "coverage: no counts under $out (run without --report)" >&2; exit 1; }
json=$(mktemp -d)
trap 'rm -rf "$json"' EXIT
(cd "$json" && for f in $objects; do gcov --json-format --stdout "$OLDPWD/$f" 2>/dev/null; done) >"$json/all"
python3 - "$json/all" "$PWD/src" "$PWD/$out" "${folders[@]}" <<'PY'
import json, os, sys
path, src, build, folders = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
src = os.path.realpath(src)
lines = {}  # file -> {line: run at least once}
with open(path) as f:
    for doc in f:
        doc = doc.strip()
        if not doc:
            continue
        for fi in json.loads(doc).get("files", []):
            # Paths are the compiler's, from the build folder; the include roots are links.
            name = os.path.realpath(os.path.join(build, fi["file"]))
            rel = os.path.relpath(name, src)
            if rel.startswith(".."):
                continue
            if rel.split(os.sep)[0] not in folders:
                continue
            seen = lines.setdefault(rel, {})
            for l in fi["lines"]:
                seen[l["line_number"]] = seen.get(l["line_number"], False) or l["count"] > 0
def ranges(nums):
    out, start, prev = [], None, None
    for n in sorted(nums):
        if start is None:
            start = prev = n
        elif n == prev + 1:
            prev = n
        else:
            out.append((start, prev)); start = prev = n
    if start is not None:
        out.append((start, prev))
    return ", ".join(str(a) if a == b else f"{a}-{b}" for a, b in out)
total = run = 0
per_folder = {}
for rel in sorted(lines):
    seen = lines[rel]
    n, r = len(seen), sum(seen.values())
    total += n; run += r
    fo = per_folder.setdefault(rel.split(os.sep)[0], [0, 0]); fo[0] += n; fo[1] += r
    missed = [k for k, v in seen.items() if not v]
    if n == 0:
        continue
    print(f"{100.0 * r / n:6.1f}%  {r:5}/{n:<5} src/{rel}" + (f"   not run: {ranges(missed)}" if missed else ""))
print()
for fo in folders:
    if fo in per_folder:
        n, r = per_folder[fo]
        print(f"{100.0 * r / n:6.1f}%  {r:5}/{n:<5} src/{fo}/")
print(f"{100.0 * run / max(total, 1):6.1f}%  {run:5}/{total:<5} the game's folders, lines run by the tests and the routes")
PY
