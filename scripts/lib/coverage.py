"""Sums up the counts that gcov finds beside the library's objects, for scripts/coverage.

A header's line counts as run when any object that includes it has run it."""
import collections
import json
import pathlib
import subprocess
import sys

objects, listed = pathlib.Path(sys.argv[1]), int(sys.argv[2])
runs = collections.defaultdict(dict)  # source -> line -> count
functions = {}  # (source, name) -> [calls, first line, last line]

for counts in sorted(objects.rglob("*.gcda")):
    report = subprocess.run(
        ["i686-w64-mingw32-gcov-posix", "--json-format", "--stdout", "-o", counts.parent, counts],
        capture_output=True, text=True, check=True).stdout
    for file in json.loads(report)["files"]:
        path = file["file"]
        if "/src/" not in path:
            continue
        source = "src/" + path.split("/src/", 1)[1]
        for line in file["lines"]:
            number = line["line_number"]
            runs[source][number] = max(runs[source].get(number, 0), line["count"])
        for function in file["functions"]:
            key = (source, function["demangled_name"])
            known = functions.setdefault(key, [0, function["start_line"], function["end_line"]])
            known[0] = max(known[0], function["execution_count"])

folders = collections.defaultdict(lambda: [0, 0])
for source, lines in runs.items():
    folder = folders["/".join(source.split("/")[:2])]
    folder[0] += sum(1 for count in lines.values() if count > 0)
    folder[1] += len(lines)
folders["all"] = [sum(f[0] for f in folders.values()), sum(f[1] for f in folders.values())]
print(f"{'lines run':16} {'of':>6} {'share':>6}")
for name, (run, total) in sorted(folders.items(), key=lambda item: item[0] == "all"):
    print(f"{name:16} {run:6} {total:6} {100 * run / total:5.1f}%")


# By its lines, since a function that the compiler has inlined counts no calls of its own.
def is_run(source, first, last):
    return any(runs[source].get(number, 0) > 0 for number in range(first, last + 1))


unreached = sorted(((last - first + 1, source, first, name)
                    for (source, name), (count, first, last) in functions.items()
                    if count == 0 and not is_run(source, first, last)),
                   reverse=True)
if unreached and listed:
    print(f"\nThe largest of the {len(unreached)} functions that no test runs, in lines:")
for size, source, first, name in unreached[:listed]:
    print(f"{size:4} {source}:{first} {name[:90]}")
