# SPDX-License-Identifier: MIT
# Each fuzz target for a bounded time under AddressSanitizer and
# UndefinedBehaviorSanitizer, all at once. Any finding fails the step and
# leaves the input that caused it in the log; it then belongs in the
# target's seeds, where the replay test keeps it.
set -euo pipefail
. .ci/lib.sh
ensure clang++ clang
# libFuzzer's runtime, where this clang++ looks for it: a bare name back means
# it has none, and Debian ships it as libclang-rt-MAJOR-dev.
runtime=$(clang++ -print-file-name="libclang_rt.fuzzer-$(uname -m).a")
ensure "$runtime" "libclang-rt-$(clang++ -dumpversion | cut -d . -f 1)-dev"
ensure cmake cmake

seconds=${VARNOLT_FUZZ_SECONDS:-60}
build="$CI_WORK/fuzz"
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVARNOLT_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$CI_JOBS"

targets=(answer_to_real answer_to_count result_line dialogue nec_output measured)
pids=()
for target in "${targets[@]}"; do
  mkdir -p "$CI_WORK/corpus/$target"
  seeds=("fuzz/seeds/$target")
  [ "$target" = dialogue ] && seeds+=(tests/transcripts)
  "$build/fuzz/fuzz_$target" "$CI_WORK/corpus/$target" "${seeds[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$CI_WORK/$target-" >"$CI_WORK/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$CI_WORK/$target.log")
    printf '%-16s %12s executions in %s s, no finding\n' "$target" "$runs" "$seconds"
  else
    failed=1
    printf '%-16s FINDING:\n' "$target"
    tail -n 40 "$CI_WORK/$target.log"
    for artifact in "$CI_WORK/$target-"*; do
      [ -e "$artifact" ] && { echo "input ($artifact):"; od -A d -t x1 "$artifact" | head -n 20; }
    done
  fi
done
exit "$failed"
