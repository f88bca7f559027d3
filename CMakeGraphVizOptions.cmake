# What `cmake --graphviz` draws: the project's own targets (not tests, benchmarks or outside
# libraries), one graph. docs/targets.md shows the result.
set(GRAPHVIZ_GRAPH_NAME "boltworks")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^test_" "^boltworks_bench$" "^gmock" "^gtest")
