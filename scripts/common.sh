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
JOBS="$(nproc)"

say() { printf '\033[1m==> %s\033[0m\n' "$*" >&2; }
fail() { printf '\033[31mFAILED: %s\033[0m\n' "$*" >&2; exit 1; }

# step NAME COMMAND... : runs a command, naming the step when it fails.
step() {
    local name="$1"; shift
    "$@" || fail "$name (command: $*)"
}
