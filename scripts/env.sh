# Sets up a shell for the examples of docs/: source it from the repository root,
#   . scripts/env.sh
# It puts the built programs and OpenJDK 17 first on PATH and defines SAMPLES
# (the sample texts) and CORVANE_LIB (the Java bridge libraries). The build
# folder is build/ unless CORVANE_BUILD names another one, relative to the
# repository root or absolute:
#   CORVANE_BUILD=build-sanitize . scripts/env.sh
# Sourced again it changes nothing; it never ends the shell that sources it.

# bash names the sourced file; other shells source it from the repository root.
if [ -n "${BASH_SOURCE:-}" ] && [ "$BASH_SOURCE" = "$0" ]; then
  echo "env.sh: run in a shell of its own, it changes nothing; source it: . scripts/env.sh" >&2
  exit 1
elif [ -n "${BASH_SOURCE:-}" ]; then
  corvane_root=$(cd "$(dirname "$BASH_SOURCE")/.." && pwd)
else
  corvane_root=$(pwd)
fi

if [ ! -f "$corvane_root/scripts/env.sh" ] || [ ! -d "$corvane_root/samples" ]; then
  echo "env.sh: source it from the root of the Corvane repository: . scripts/env.sh" >&2
  unset corvane_root
  return 1 2>/dev/null || exit 1
fi

corvane_build=${CORVANE_BUILD:-build}
case "$corvane_build" in
  /*) ;;
  *) corvane_build="$corvane_root/$corvane_build" ;;
esac

# Sourced again for another build folder, the programs of the earlier one
# leave PATH, so that a bare program name never runs the wrong build.
if [ -n "${CORVANE_LIB:-}" ] && [ "$CORVANE_LIB" != "$corvane_build/lib" ]; then
  PATH=$(printf '%s\n' "$PATH" | tr ':' '\n' | grep -v -x -F "${CORVANE_LIB%/lib}/bin" | paste -s -d ':' -)
fi

# Prepends a folder to PATH unless it is there already.
corvane_prepend_path() {
  case ":$PATH:" in
    *":$1:"*) ;;
    *) PATH="$1${PATH:+:$PATH}" ;;
  esac
}

# The bridges are built and tested against OpenJDK 17; another JDK may be the
# system's default java.
if [ -d /usr/lib/jvm/java-17-openjdk-amd64/bin ]; then
  corvane_prepend_path /usr/lib/jvm/java-17-openjdk-amd64/bin
fi
corvane_prepend_path "$corvane_build/bin"
export PATH
SAMPLES="$corvane_root/samples"
CORVANE_LIB="$corvane_build/lib"
export SAMPLES CORVANE_LIB

# The pages use every program and library: name the ones not built yet.
corvane_missing=""
for corvane_name in Tessel Chronocut Namefind Relaymap Vantor Ordmesh VtxExport ArcExport OrdmeshExport \
    DevscoreWord DevscorePair DevscorePairNet InputAudit; do
  [ -x "$corvane_build/bin/$corvane_name" ] || corvane_missing="$corvane_missing $corvane_name"
done
for corvane_name in tessellib chronocutlib auxlib relaymaplib vantorlib morphlib devscorelib; do
  [ -f "$corvane_build/lib/lib$corvane_name.so" ] || corvane_missing="$corvane_missing lib$corvane_name.so"
done
if [ ! -d "$corvane_build/bin" ]; then
  echo "env.sh: nothing is built yet in $corvane_build" >&2
elif [ -n "$corvane_missing" ]; then
  echo "env.sh: not built yet in $corvane_build:$corvane_missing" >&2
fi
if [ -n "$corvane_missing" ]; then
  echo "env.sh: ./scripts/test.sh builds everything in build/ (with --sanitize in build-sanitize/);" \
    "./scripts/quickstart.sh builds only Tessel" >&2
fi

unset corvane_root corvane_build corvane_missing corvane_name
unset -f corvane_prepend_path
