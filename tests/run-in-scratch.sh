#!/bin/sh
# Runs one test command in a fresh scratch folder, with HOME and XDG_STATE_HOME
# inside it, so that no test touches the user's home or the repository.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/corvane-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
HOME="$scratch/home"
XDG_STATE_HOME="$scratch/state"
CORVANE_SCRATCH="$scratch"
export HOME XDG_STATE_HOME CORVANE_SCRATCH
mkdir -p "$HOME" "$XDG_STATE_HOME" "$scratch/work"
cd "$scratch/work" || exit 1
"$@"
rc=$?
exit $rc
