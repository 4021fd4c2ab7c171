#!/usr/bin/env python3
"""Checks that every layer of the program uses only the layers below it.

A layer is a top-level folder. LAYERS says, for each one, which other layers its files may
include and its CMakeLists.txt may link, and whether it may use Qt at all. A new layer is one
more row. Folders that are not in the table (tests, bench, fuzz, examples, lang, scripts) are
not checked: they exercise the layers from outside.

Fails (exit 1) with one line per violation:
  - a file that includes a header of a layer it may not use;
  - a file of a standard-C++ layer that includes a Qt header;
  - a CMakeLists.txt that links a library of a layer it may not use, or a Qt library where Qt is
    not allowed;
  - a CMakeLists.txt that exports the repository root as an include folder, which would let every
    file reach every header again (libraries use sonarik_layer_includes() instead).
"""
import re
import subprocess
import sys
from pathlib import Path

# Bottom to top. "uses" lists the layers a layer may use besides itself.
STANDARD_CPP = ["core", "image", "link", "sdcard", "sim", "update"]
LAYERS = {
    "core": {"uses": [], "qt": False},
    "image": {"uses": ["core"], "qt": False},
    "link": {"uses": ["core", "image"], "qt": False},
    "sdcard": {"uses": ["core", "image", "link"], "qt": False},
    "sim": {"uses": ["core", "image", "link", "sdcard"], "qt": False},
    "update": {"uses": ["core", "image", "link", "sdcard", "sim"], "qt": False},
    "platform": {"uses": STANDARD_CPP, "qt": True},
    "ui": {"uses": STANDARD_CPP + ["platform"], "qt": True},
    "app": {"uses": STANDARD_CPP + ["platform", "ui"], "qt": True},
    # The command-line tool and the module emulator: everything but the windows.
    "cli": {"uses": STANDARD_CPP + ["platform"], "qt": True},
    "tools": {"uses": STANDARD_CPP + ["platform"], "qt": True},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*/.*|Qt\w+)$")
LIBRARY = re.compile(r"\bsonarik_([a-z]+)\b")
QT_LIBRARY = re.compile(r"\bQt[56]?::\w+")
ROOT_INCLUDE = re.compile(r"target_include_directories\s*\([^)]*\$\{(PROJECT|CMAKE)_SOURCE_DIR\}\s*\)",
                          re.S)


def tracked_files(root: Path):
    listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                            cwd=root, check=True, capture_output=True, text=True).stdout
    return [Path(line) for line in listed.splitlines() if line]


def allowed(layer, other):
    return other == layer or other in LAYERS[layer]["uses"]


def check_source(root: Path, path: Path, layer: str, problems: list):
    rule = LAYERS[layer]
    text = (root / path).read_text(encoding="utf-8", errors="replace")
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        bracket, header = match.groups()
        where = f"{path}:{number}"
        if bracket == "<" and QT_HEADER.match(header) and not rule["qt"]:
            problems.append(f"{where}: includes the Qt header <{header}>; {layer}/ is standard C++")
            continue
        top = header.split("/", 1)[0]
        if bracket == '"' and "/" in header and top in LAYERS and not allowed(layer, top):
            problems.append(f"{where}: includes {header}; {layer}/ may use only "
                            f"{', '.join([layer] + rule['uses'])}")


def check_cmake(root: Path, path: Path, layer: str, problems: list):
    rule = LAYERS[layer]
    text = (root / path).read_text(encoding="utf-8", errors="replace")
    # Comments may name anything.
    code = "\n".join(line.split("#", 1)[0] for line in text.splitlines())
    for number, line in enumerate(code.splitlines(), 1):
        where = f"{path}:{number}"
        for name in LIBRARY.findall(line):
            if name in LAYERS and not allowed(layer, name):
                problems.append(f"{where}: links sonarik_{name}; {layer}/ may use only "
                                f"{', '.join([layer] + rule['uses'])}")
        if not rule["qt"] and QT_LIBRARY.search(line):
            problems.append(f"{where}: links {QT_LIBRARY.search(line).group(0)}; "
                            f"{layer}/ is standard C++")
    if ROOT_INCLUDE.search(code):
        problems.append(f"{path}: exports the repository root as an include folder; "
                        "use sonarik_layer_includes() so the build keeps the layers apart")


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    problems = []
    for path in tracked_files(root):
        layer = path.parts[0]
        if layer not in LAYERS or len(path.parts) < 2 or not (root / path).is_file():
            continue
        if path.suffix in (".cpp", ".h"):
            check_source(root, path, layer, problems)
        elif path.name == "CMakeLists.txt":
            check_cmake(root, path, layer, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f"layer check: {len(problems)} violation(s)")
        return 1
    print("layer check: every layer uses only the layers below it")
    return 0


if __name__ == "__main__":
    sys.exit(main())
