#!/usr/bin/env python3
"""Checks that the folders of engine/ and game/ are layers.

usage: check-layers.py PROJECT_ROOT

- No include cycle between folders of engine/, nor of game/.
- A folder of game/ includes only folders listed before it in GAME_FOLDERS
  (game/CMakeLists.txt), and every folder is listed there.
- A test under tests/game/<folder>/ includes only game folders at or below
  <folder> (tests/game/play may include every folder).

Prints each fault and exits 1 if there is any.
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"(engine|game)/([^/"]+)/')


def includes(path):
    with open(path, errors="ignore") as f:
        for line in f:
            m = INCLUDE.match(line)
            if m:
                yield m.group(1), m.group(2)


def sources(folder):
    for d, _, files in os.walk(folder):
        for name in sorted(files):
            if name.endswith((".h", ".hpp", ".cpp")):
                yield os.path.join(d, name)


def folder_edges(root, top):
    edges = collections.defaultdict(dict)  # folder -> {folder it includes: first file}
    base = os.path.join(root, top)
    for path in sources(base):
        rel = os.path.relpath(path, base).split(os.sep)
        if len(rel) < 2:
            continue
        for kind, target in includes(path):
            if kind == top and target != rel[0]:
                edges[rel[0]].setdefault(target, os.path.relpath(path, root))
    return edges


def cycles(edges):
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(set(edges) | {w for v in edges for w in edges[v]}):
        if v not in index:
            visit(v)
    return found


def game_order(root):
    text = open(os.path.join(root, "game", "CMakeLists.txt")).read()
    m = re.search(r"set\(GAME_FOLDERS\n(.*?)\n\)", text, re.S)
    if not m:
        return None
    return [line.split("#")[0].strip() for line in m.group(1).splitlines() if line.split("#")[0].strip()]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    faults = []
    for top in ("engine", "game"):
        for group in cycles(folder_edges(root, top)):
            faults.append("include cycle between folders: %s/{%s}" % (top, ",".join(group)))

    order = game_order(root)
    if order is None:
        faults.append("game/CMakeLists.txt has no GAME_FOLDERS list")
    else:
        rank = {name: i for i, name in enumerate(order)}
        present = [d for d in sorted(os.listdir(os.path.join(root, "game")))
                   if os.path.isdir(os.path.join(root, "game", d))]
        for d in present:
            if d not in rank:
                faults.append("game/%s is not in GAME_FOLDERS" % d)
        for folder, targets in sorted(folder_edges(root, "game").items()):
            for target, where in sorted(targets.items()):
                if folder in rank and target in rank and rank[target] >= rank[folder]:
                    faults.append("%s includes game/%s, which is not below game/%s" % (where, target, folder))
        tests = os.path.join(root, "tests", "game")
        if os.path.isdir(tests):
            for folder in sorted(os.listdir(tests)):
                if folder == "play" or folder not in rank:
                    continue
                for path in sources(os.path.join(tests, folder)):
                    for kind, target in includes(path):
                        if kind == "game" and target in rank and rank[target] > rank[folder]:
                            faults.append("%s includes game/%s, above the folder it tests"
                                          % (os.path.relpath(path, root), target))

    for fault in faults:
        print(fault)
    if not faults:
        print("folders are layers: no cycles, every include points down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
