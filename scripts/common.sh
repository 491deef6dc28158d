# Shared settings of the project scripts: where the caches live, how steps report.
# Sourced, never run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/orvanta-deps"
BUILD="${ORVANTA_BUILD:-$ROOT/build}"
# The prefix is made once in the cache (WINE_TEMPLATE) and copied into each
# build folder, so builds in several folders never share a wineserver.
WINE_TEMPLATE="$CACHE/wineprefix"
export WINEPREFIX="${WINEPREFIX:-$BUILD/wineprefix}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
export CCACHE_DIR="${CCACHE_DIR:-$CACHE/ccache}"
# Let clones and build folders at other paths share cached objects.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
# Several builds on one machine can each take a share (ORVANTA_JOBS=3).
JOBS="${ORVANTA_JOBS:-$(nproc)}"

say() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }
fail() { printf '\033[31mFAILED: %s\033[0m\n' "$*" >&2; exit 1; }

# step NAME COMMAND... : runs a command, naming the step when it fails.
step() {
    local name="$1"; shift
    "$@" || fail "$name (command: $*)"
}

# start_wineserver [ERRFILE]: one wineserver for this prefix until it is
# told to end (wineserver -k), so a program starts in ~0.05 s and never
# meets a server that is ending (one started on demand ends a few seconds
# after its last program, and a program connecting then fails: "wine client
# error:0: recvmsg: Connection reset by peer"). WINESERVER_OURS=1 when this
# started it (it fails when one already serves the prefix; that one will do).
# Wine's own background processes are started now, detached from our
# output: started by a later program they would inherit its pipes and keep
# them open, and whoever reads that program's output would wait for ever.
WINESERVER_OURS=0
start_wineserver() {
    wineserver -p 2>>"${1:-/dev/null}" && WINESERVER_OURS=1 || true
    "$ROOT/scripts/wine-run" wineboot </dev/null >/dev/null 2>&1 || true
}
