#!/usr/bin/env bash
# Runs the project load/save benchmarks and, on the very file they wrote, Python's configparser
# as a point of comparison for the profile reading.
set -euo pipefail
bench=${1:-build-release/bin/sonarik_bench}
"$bench" --benchmark_filter='FullProject' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true
file="$(python3 -c 'import tempfile; print(tempfile.gettempdir())')/sonarik-bench/full.qtx"
python3 - "$file" <<'PY'
import configparser, statistics, sys, timeit
path = sys.argv[1]
def read():
    parser = configparser.RawConfigParser(strict=False, interpolation=None)
    parser.optionxform = str.upper
    with open(path, encoding='cp1252') as f:
        parser.read_file(f)
    return parser
runs = [timeit.timeit(read, number=20) / 20 for _ in range(5)]
print(f"python configparser read of {path}: median {statistics.median(runs) * 1e6:.0f} us")
PY
