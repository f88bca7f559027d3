#!/usr/bin/env python3
# Rewrites the two tables of docs/targets.md from the listing scripts/target-graph.sh prints:
# the layers (a target's layer is one more than the highest layer it links) and every target's
# direct links.  Usage: scripts/target-graph.sh | scripts/target-layers.py
import sys

listing = sys.stdin.read()
links = {}
for line in listing.splitlines():
    cells = [c.strip() for c in line.strip().strip('|').split('|')]
    links[cells[0].strip('`')] = [x.strip().strip('`') for x in cells[1].split(',') if x.strip()]

layers = {}
def layer(target):
    if target not in layers:
        layers[target] = 1 + max((layer(t) for t in links.get(target, [])), default=-1)
    return layers[target]

by_layer = {}
for target in links:
    by_layer.setdefault(layer(target), []).append(target)
rows = ["| layer | targets |", "|---|---|"]
for number in sorted(by_layer, reverse=True):
    rows.append("| %d | %s |" % (number, ", ".join("`%s`" % t for t in sorted(by_layer[number]))))

path = "docs/targets.md"
text = open(path).read()
start = text.index("| layer | targets |")
end = text.index("\n\n", start)
text = text[:start] + "\n".join(rows) + text[end:]
cut = text.index("| target | links |")
text = text[:cut] + "| target | links |\n|---|---|\n" + listing
open(path, "w").write(text)
