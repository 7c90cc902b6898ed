# SPDX-License-Identifier: MIT
# The house formatting on every C++ file, and clang-tidy's checks on src/ and
# on the simulator's tools/sim/ (its headers too), with warnings as errors
# (the checks are named in .clang-tidy).
set -euo pipefail
. .ci/lib.sh
ensure clang-format clang-format
ensure clang-tidy clang-tidy
ensure cmake cmake

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

build="$CI_WORK/tidy"
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DBUILD_TESTING=OFF >/dev/null
git ls-files -z 'src/*.cpp' | xargs -0 -n 1 -P "$CI_JOBS" clang-tidy --quiet -p "$build"
git ls-files -z 'tools/sim/*.cpp' ':!:tools/sim/tests/*' |
  xargs -0 -n 1 -P "$CI_JOBS" clang-tidy --quiet -p "$build" --header-filter='tools/sim/.*'
