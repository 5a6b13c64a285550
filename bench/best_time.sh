# Sourced by the benchmark scripts.
# Best wall time of three runs of a command, in seconds, after one run that warms the cache.
best() {
  "$@" >/dev/null 2>&1
  local best_time=""
  for _ in 1 2 3; do
    local start end t
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(echo "$end - $start" | bc)
    if [ -z "$best_time" ] || [ "$(echo "$t < $best_time" | bc)" = 1 ]; then best_time=$t; fi
  done
  printf '%.3f' "$best_time"
}
