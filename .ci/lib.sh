# SPDX-License-Identifier: MIT
# Shared by .ci/run and the steps in .ci/steps/: sourced, never run.

step() { printf '\n==== %s ====\n' "$*"; }

# ensure COMMAND PACKAGE...: installs PACKAGE... when COMMAND is missing.
# The package lists are refreshed once per run, and only if something is missing.
ensure() {
  local probe=$1
  shift
  if [ -e "$probe" ] || command -v "$probe" >/dev/null 2>&1; then
    return 0
  fi
  if [ ! -e "$CI_WORK/.apt-updated" ]; then
    apt-get update
    touch "$CI_WORK/.apt-updated"
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y "$@"
}

# The public corpus lies beside the project (../shared/corpus), where the
# tests look for it; a clone made elsewhere finds it beside the repository it
# was cloned from. Under CI the corpus test fails when it finds none.
if [ -z "${VARNOLT_CORPUS_DIR:-}" ] && [ ! -d ../shared/corpus ]; then
  origin=$(git config --get remote.origin.url || true)
  if [ -n "$origin" ] && [ -d "$origin/../shared/corpus" ]; then
    VARNOLT_CORPUS_DIR=$(cd "$origin/../shared/corpus" && pwd)
    export VARNOLT_CORPUS_DIR
  fi
fi
