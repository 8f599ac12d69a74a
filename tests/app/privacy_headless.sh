#!/bin/sh
# privacy_headless.sh GAME DATA SCENARIO WORKDIR: a headless run opens nothing, and the privacy
# button's address is the data folder's own page.
set -eu
game=$1 data=$2 scn=$3 work=$4
rm -rf "$work" && mkdir -p "$work/bin"
printf '#!/bin/sh\ntouch "%s/opened"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
PATH="$work/bin:$PATH" "$game" --headless --data "$data" --prefs "$work/prefs.json" \
  --trace "$work/trace.jsonl" --scenario "$scn"
sleep 0.2
if [ -e "$work/opened" ]; then echo "a headless run started the browser" >&2; exit 1; fi
grep '"url"' "$work/trace.jsonl" | grep -q '"address":"file://[^"]*/privacy.html"' || {
  echo "the privacy page was not opened from the data folder:" >&2
  grep '"url"' "$work/trace.jsonl" >&2 || true
  exit 1
}
