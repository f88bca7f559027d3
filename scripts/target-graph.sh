#!/usr/bin/env bash
# Writes docs/targets.dot, the project's targets and their direct links as `cmake --graphviz`
# draws them (CMakeGraphVizOptions.cmake leaves out tests, benchmarks and outside libraries), and
# prints each target's direct links: the listing in docs/targets.md.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/graph
cmake --preset debug --graphviz=build/graph/targets.dot >/dev/null
cp build/graph/targets.dot docs/targets.dot
awk '
  /\[ label = / && !/legend/ { match($0, /"node[0-9]+"/); id = substr($0, RSTART + 1, RLENGTH - 2)
                               match($0, /label = "[^"]+"/); name[id] = substr($0, RSTART + 9, RLENGTH - 10) }
  / -> / && !/legend/ { split($0, f, "\""); links[f[2]] = links[f[2]] " " f[4] }
  END {
    for (id in name) {
      line = ""
      n = split(links[id], to, " ")
      for (i = 1; i <= n; ++i) line = line " " name[to[i]]
      print name[id] ":" line
    }
  }' docs/targets.dot | sort | while IFS=: read -r target deps; do
  printf '| `%s` |%s |\n' "$target" "$(tr ' ' '\n' <<<"$deps" | sed '/^$/d' | sort | sed 's/.*/ `&`/' | paste -sd, -)"
done
