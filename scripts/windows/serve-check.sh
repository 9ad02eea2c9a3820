#!/usr/bin/env bash
# The lab's server of the Windows build under Wine, reached from Linux on
# the loopback: `examhall.exe --serve TEST --port N` prints its code; GET /
# gives the candidate's page, POST /api/join with that code a token, and an
# answer is acknowledged with the next question. Run by test.sh, in its
# prefix, after the tests.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=$EXAMFORGE_WINDOWS_BUILD_DIR
export WINEPREFIX=${WINEPREFIX:-$EXAMFORGE_WINE_TEST_PREFIX}
export WINEDEBUG=${WINEDEBUG:--all}
qt_bin=$(examforge_qt_prefix)/bin
export WINEPATH="Z:${qt_bin//\//\\}"
work=$(mktemp -d)
hall=""
stop() {
    if [[ -n $hall ]]; then
        kill "$hall" 2>/dev/null || true
        wait "$hall" 2>/dev/null || true  # its status is the signal's, not the check's
    fi
    rm -rf "$work"
}
trap stop EXIT
fail() {
    echo "serve-check: $*" >&2
    [[ -f $work/hall.out ]] && sed 's/^/serve-check: examhall: /' "$work/hall.out" >&2
    exit 1
}

"$WINE" "$build/lab/test_support/served_test_writer.exe" 3 'Z:'"${work//\//\\}"'\check.kvt' >/dev/null
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
"$WINE" "$build/hall/examhall.exe" --serve 'Z:'"${work//\//\\}"'\check.kvt' --port "$port" \
    >"$work/hall.out" 2>&1 &
hall=$!
for ((waited = 0; waited < 120; waited++)); do
    grep -q '^Код: ' "$work/hall.out" 2>/dev/null && break
    kill -0 "$hall" 2>/dev/null || fail "examhall ended before it printed its code"
    sleep 1
done
code=$(tr -d '\r' <"$work/hall.out" | sed -n 's/^Код: //p')
[[ $code =~ ^[0-9]{6}$ ]] || fail "no session code in 120 s"
url=http://127.0.0.1:$port
post() { curl -sS --max-time 30 -H 'Content-Type: application/json' -d "$2" "$url$1"; }

page=$(curl -sS --max-time 30 "$url/")
grep -q '<html' <<<"$page" || fail "GET / gave no page"
joined=$(post /api/join "{\"code\":\"$code\",\"surname\":\"Иванов\",\"name\":\"Иван\",\"class\":\"9А\"}")
token=$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["token"])' "$joined") ||
    fail "the join gave no token: $joined"
answered=$(post /api/answer "{\"token\":\"$token\",\"number\":1,\"marks\":[2]}")
number=$(python3 -c 'import json, sys; print(json.loads(sys.argv[1])["number"])' "$answered") ||
    fail "the answer was not acknowledged: $answered"
[[ $number == 2 ]] || fail "after the first answer the state is at question $number: $answered"
echo "serve-check: examhall.exe --serve on port $port under Wine: the page, code $code," \
    "a token, the first answer acknowledged with question $number"
