"""Applies each mutant of mutants.py to a scratch copy of the tree, builds the unit and app tests
incrementally and runs them. A mutant is caught when a test fails; a mutant whose text is no longer
found exactly once, or that does not build, is an error of the table, never counted as caught."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from mutants import MUTANTS

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import process_tree  # noqa: E402

TARGETS = ["unit_tests", "app_tests"]


def run_tests(args):
    """ctest, then whatever its tests left running is killed and named (a leak of a mutant's run
    would load the machine for every later one); a run past an hour is cut short."""
    try:
        run = process_tree.run(args, capture_output=True, text=True, timeout=3600)
    except subprocess.TimeoutExpired as cut:
        run = subprocess.CompletedProcess(args, 1, cut.stdout or "", cut.stderr or "")
    for pid, cmd in process_tree.end_descendants():
        print("          (killed what the tests left running: %d %s)" % (pid, cmd), flush=True)
    return run


def sh(args, cwd, log=None):
    return subprocess.run(args, cwd=cwd, stdout=log or subprocess.DEVNULL, stderr=subprocess.STDOUT).returncode


def copy_tree(source, scratch):
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=source,
                            check=True, capture_output=True).stdout.split(b"\0")
    names = set(filter(None, (n.decode() for n in listed)))
    for folder, dirs, files in os.walk(scratch):  # files gone from the tree go from the copy
        if folder == scratch:
            dirs[:] = [d for d in dirs if d != "build"]
        for f in files:
            path = os.path.join(folder, f)
            if os.path.relpath(path, scratch) not in names and folder != scratch:
                os.remove(path)
    for name in sorted(names):
        src = os.path.join(source, name)
        if not os.path.isfile(src):
            continue
        dst = os.path.join(scratch, name)
        if os.path.isfile(dst) and open(src, "rb").read() == open(dst, "rb").read():
            continue  # unchanged: the incremental build keeps what it built from it
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        shutil.copy2(src, dst)


def failed_tests(output):
    """The tests ctest lists as failed (not those it lists as not run)."""
    failed = output.split("The following tests FAILED:", 1)
    if len(failed) < 2:
        return []
    return [name for name, why in re.findall(r"^\s*\d+ - (\S+).*\((\w[\w ]*)\)\s*$", failed[1], re.M)
            if why not in ("Not Run", "Disabled")]


def main():
    process_tree.become_subreaper()
    jobs = "-j8"
    pattern = None
    scratch = None
    args = sys.argv[1:]
    while args:
        arg = args.pop(0)
        if arg.startswith("-j"):
            jobs = arg
        elif arg == "--reuse":
            scratch = args.pop(0)  # the scratch folder of an earlier run, brought up to date
        else:
            pattern = arg
    mutants = [m for m in MUTANTS if not pattern or re.search(pattern, m["name"])]
    names = [m["name"] for m in MUTANTS]
    if len(set(names)) != len(names):
        sys.exit("two mutants share a name")

    source = os.getcwd()
    keep = scratch is not None
    scratch = scratch or tempfile.mkdtemp(prefix="tintamo-mutants-")
    build = os.path.join(scratch, "build")
    log_path = os.path.join(scratch, "build.log")
    print("scratch copy: %s" % scratch)
    copy_tree(source, scratch)
    with open(log_path, "w") as log:
        if (sh(["cmake", "-S", ".", "-B", build, "-DTINTAMO_WITH_WIN32=OFF", "-DCMAKE_BUILD_TYPE=Release"], scratch, log)
                or sh(["cmake", "--build", build, jobs], scratch, log)):
            sys.exit("the unmutated tree does not build; see %s" % log_path)
    ctest = ["ctest", "--test-dir", build, "-L", "unit|app", jobs, "--timeout", "60"]
    clean = run_tests(ctest)
    if clean.returncode:
        sys.exit("the unmutated tree fails its tests: %s" % ", ".join(failed_tests(clean.stdout)))

    caught, survived, errors = [], [], []
    for m in mutants:
        path = os.path.join(scratch, m["file"])
        start = time.time()
        try:
            with open(path) as f:
                original = f.read()
        except OSError:
            original = ""
        edits = m.get("edits") or [(m["find"], m["replace"])]
        counts = [original.count(find) for find, _ in edits]
        if counts != [1] * len(edits):
            errors.append(m["name"])
            print("ERROR     %-40s the texts are found %s times in %s" % (m["name"], counts, m["file"]), flush=True)
            continue
        mutated = original
        for find, replace in edits:
            mutated = mutated.replace(find, replace)
        with open(path, "w") as f:
            f.write(mutated)
        try:
            with open(log_path, "w") as log:
                built = sh(["cmake", "--build", build, jobs, "--target"] + TARGETS, scratch, log) == 0
            if not built:
                errors.append(m["name"])
                print("ERROR     %-40s does not build (%s)" % (m["name"], log_path), flush=True)
                shutil.copy(log_path, log_path + "." + m["name"])
                continue
            run = run_tests(ctest)
            failed = failed_tests(run.stdout)
            if run.returncode and failed:
                # A test that failed only beside the others on a busy machine does not count: the
                # failed ones run again one at a time and must fail again.
                first = failed
                again = run_tests(["ctest", "--test-dir", build, "-j1", "--timeout", "60", "--rerun-failed"])
                failed = failed_tests(again.stdout) if again.returncode else []
                if not failed:
                    m = dict(m, what=m["what"] + " (failed only beside other tests: %s)" % ", ".join(first[:3]))
            seconds = time.time() - start
            if failed or (run.returncode and not failed_tests(run.stdout)):
                caught.append(m["name"])
                print("caught    %-40s %5.1f s  by %s" % (m["name"], seconds, ", ".join(failed[:3]) or "a test that did not end"), flush=True)
            else:
                survived.append(m["name"])
                print("SURVIVED  %-40s %5.1f s  %s" % (m["name"], seconds, m["what"]), flush=True)
        finally:
            with open(path, "w") as f:
                f.write(original)

    print("caught %d/%d" % (len(caught), len(mutants)) +
          (", survived: %s" % " ".join(survived) if survived else "") +
          (", errors: %s" % " ".join(errors) if errors else ""))
    if not survived and not errors and not keep:
        shutil.rmtree(scratch)
    sys.exit(1 if survived or errors else 0)


if __name__ == "__main__":
    main()
