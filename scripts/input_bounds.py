#!/usr/bin/env python3
"""Runs every small input of the fuzz targets' seed corpora and of the project's own files through
its target in a process of its own, and reports the worst time and peak memory per target.

The bound: no input of about 1 KB costs more than 0.5 s or 256 MB, in the Release build, on the
target's whole path (the RTF targets load, tick, paint with pictures, save and reload; the picture
targets read, draw and write; the workbook targets open and save). Time is the target's own call, as
the corpus driver reports it; memory is the process's peak resident size (getrusage of the child)
less that of the same target given an empty input, so Qt's start-up is not counted.

    scripts/input_bounds.py [--build build/release] [--max-size 4096] [--findings DIR] [target...]

--findings adds DIR/<target>/corpus (what scripts/fuzz.sh kept) to each target's inputs. Exits 1
when an input passes the bound. Inputs run two at a time (-j), so times are those of a busy machine.
"""
import argparse
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys
import tempfile
import threading

ROOT = pathlib.Path(__file__).resolve().parent.parent
LIMIT_MS = 500.0
LIMIT_KB = 256 * 1024

# The project's own files each target reads, beside its seed corpus: plan files, advice files and the
# start screen for the RTF targets, the test data of the picture readers, the spreadsheet templates.
OWN_FILES = {
    "rtf_load_fuzz": ["render/tests/data/*.rtf", "data/**/*.adv", "data/**/*.kv3", "data/**/*.kvt"],
    "rtf_roundtrip_fuzz": ["render/tests/data/*.rtf", "data/**/*.adv", "data/**/*.kv3", "data/**/*.kvt"],
    "text_load_fuzz": ["data/**/*.txt", "data/**/*.nav"],
    "picture_gif_fuzz": ["picture/tests/data/*.gif"],
    "picture_jpg_fuzz": ["picture/tests/data/*.jpg"],
    "picture_bmp_fuzz": ["picture/tests/data/*.bmp"],
    "picture_ico_fuzz": ["picture/tests/data/*.ico"],
    "picture_wmf_fuzz": ["picture/tests/data/*.wmf"],
    "ini_fuzz": ["data/**/*.ini"],
    "writer_navigator_fuzz": ["data/**/*.nav"],
    "workbook_vts_fuzz": ["data/**/*.[vV][tT][sS]", "platform/workbook/tests/data/*.[vV][tT][sS]"],
    "workbook_xls_fuzz": ["data/**/*.[xX][lL][sS]", "platform/workbook/tests/data/*.[xX][lL][sS]"],
}


def fuzz_targets():
    """The targets and seed corpora that scripts/fuzz.sh runs, read from its table."""
    table = (ROOT / "scripts/fuzz.sh").read_text()
    return {m.group(1): m.group(2) for m in re.finditer(r"^\s+(\w+_fuzz):(\S+)\s*$", table, re.M)}


def inputs_of(target, corpus, findings, max_size):
    found = set()
    folders = [ROOT / corpus]
    if findings:
        folders.append(pathlib.Path(findings) / target / "corpus")
    for folder in folders:
        if folder.is_dir():
            found.update(p for p in folder.iterdir() if p.is_file())
    for pattern in OWN_FILES.get(target, []):
        found.update(p for p in ROOT.glob(pattern) if p.is_file())
    return sorted(p for p in found if p.stat().st_size <= max_size)


def run_one(binary, path, timeout):
    """(milliseconds of the target's call, peak RSS in KB, exit status) of one input in its own process."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryFile() as err:
        process = subprocess.Popen([str(binary), str(path)], stdout=subprocess.DEVNULL, stderr=err, env=env,
                                   cwd=tempfile.gettempdir())
        # The child is reaped here, not by Popen, to have its resource usage.
        stop = threading.Timer(timeout, process.kill)
        stop.start()
        _, status, usage = os.wait4(process.pid, 0)
        stop.cancel()
        process.returncode = status
        err.seek(0)
        log = err.read().decode("latin-1")
    took = re.search(r"^ran .* in ([0-9.]+) ms$", log, re.M)
    return (float(took.group(1)) if took else float("inf")), usage.ru_maxrss, status


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("targets", nargs="*")
    parser.add_argument("--build", default=str(ROOT / "build/release"))
    parser.add_argument("--max-size", type=int, default=4096, help="largest input in bytes (default 4096)")
    parser.add_argument("--findings", help="a scripts/fuzz.sh findings folder")
    parser.add_argument("-j", "--jobs", type=int, default=2)
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds before an input is stopped")
    args = parser.parse_args()

    targets = fuzz_targets()
    chosen = args.targets or list(targets)
    failed = False
    print(f"{'target':24} {'inputs':>6} {'worst ms':>9} {'worst input':32} {'peak MB':>8} "
          f"{'over base':>9} {'worst input':32}")
    for target in chosen:
        binary = pathlib.Path(args.build) / "bin" / target
        if target not in targets or not binary.exists():
            print(f"{target}: not built in {args.build} or not a fuzz target", file=sys.stderr)
            failed = True
            continue
        inputs = inputs_of(target, targets[target], args.findings, args.max_size)
        with tempfile.NamedTemporaryFile(suffix=".empty") as empty:
            _, base_kb, _ = run_one(binary, empty.name, args.timeout)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda p: (p, *run_one(binary, p, args.timeout)), inputs))
        if not results:
            continue
        slowest = max(results, key=lambda r: r[1])
        largest = max(results, key=lambda r: r[2])
        crashed = [r for r in results if r[3] != 0]
        over = [r for r in results if r[1] > LIMIT_MS or r[2] - base_kb > LIMIT_KB]
        print(f"{target:24} {len(results):6} {slowest[1]:9.1f} {slowest[0].name[:32]:32} "
              f"{largest[2] / 1024:8.1f} {(largest[2] - base_kb) / 1024:9.1f} {largest[0].name[:32]:32}")
        for path, ms, kb, status in over + crashed:
            print(f"  over the bound or failed: {path} ({path.stat().st_size} bytes): {ms:.1f} ms, "
                  f"{(kb - base_kb) / 1024:.1f} MB over base, exit status {status}")
        failed = failed or bool(over or crashed)
    print("bounds: " + ("exceeded or an input failed" if failed else "kept by every input"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
