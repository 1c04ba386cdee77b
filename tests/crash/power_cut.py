"""Power cuts during page stores: records the file calls of stores made the program's way, checks
their order, then replays them cut at every call, keeping only what had reached the disk, and
checks that every cut leaves the page whole, old or new.

The disk model, as crash-consistency checkers take it: a file's bytes are on the disk as of its
last fsync; a folder's entries (creations, renames, removals) as of the folder's last fsync, and
any of the later ones in the order they were made may be there too (a journal commits them in
order, at any moment).

Usage: power_cut.py UNIT_TESTS FILE_CALLS_LIBRARY
"""

import os
import shutil
import subprocess
import sys
import tempfile

PAGE = "compgam.tn7"
STORER = "PowerCutStores.DISABLED_StoreThreeVersions"


def record(unit_tests, library, folder, versions):
    log = os.path.join(tempfile.mkdtemp(prefix="power-cut-log-"), "calls")
    env = dict(os.environ, LD_PRELOAD=library, FILE_CALLS_DIR=folder, FILE_CALLS_LOG=log,
               POWER_CUT_VERSIONS=versions)
    run = subprocess.run([unit_tests, "--gtest_also_run_disabled_tests", "--gtest_filter=" + STORER],
                         cwd=folder, env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0 or not os.path.exists(log):
        sys.exit("the stores did not run:\n" + run.stdout[-2000:] + run.stderr[-2000:])
    with open(log + ".data", "rb") as f:
        data = f.read()
    calls = []
    with open(log) as f:
        for line in f:
            name, *args = line.split()
            paths = {"open": [2], "rename": [0, 1], "unlink": [0]}.get(name, [])
            calls.append((name, [os.path.normpath(a) if i in paths else a for i, a in enumerate(args)]))
    shutil.rmtree(os.path.dirname(log))
    return calls, data


class Disk:
    """Files as inodes; the folder's entries now, and as far as the disk has them."""

    def __init__(self, folder):
        self.folder = folder
        self.now, self.synced = {}, {}      # inode: bytes
        self.entries, self.synced_entries = {}, {}   # name: inode
        self.pending = []                   # folder changes since its last fsync, in order
        self.fds = {}                       # fd: (inode, path)
        self.next_inode = 0

    def change_entries(self, change):
        change(self.entries)
        self.pending.append(change)

    def apply(self, name, args, data):
        if name == "open":
            fd, flags, path = int(args[0]), int(args[1]), args[2]
            if path == self.folder:
                self.fds[fd] = (None, path)
                return
            base = os.path.basename(path)
            if base not in self.entries and flags & os.O_CREAT:
                self.next_inode += 1
                inode = self.next_inode
                self.now[inode], self.synced[inode] = b"", b""
                self.change_entries(lambda e, base=base, inode=inode: e.__setitem__(base, inode))
            if base in self.entries:
                inode = self.entries[base]
                if flags & os.O_TRUNC:
                    self.now[inode] = b""
                self.fds[fd] = (inode, path)
        elif name == "write":
            fd, offset, length, at = map(int, args)
            inode = self.fds[fd][0]
            old = self.now[inode]
            old = old + b"\0" * max(0, offset - len(old))
            self.now[inode] = old[:offset] + data[at:at + length] + old[offset + length:]
        elif name == "ftruncate":
            fd, length = int(args[0]), int(args[1])
            inode = self.fds[fd][0]
            self.now[inode] = self.now[inode][:length].ljust(length, b"\0")
        elif name == "fsync":
            inode, path = self.fds[int(args[0])]
            if inode is None:  # the folder
                self.synced_entries = dict(self.entries)
                self.pending = []
            else:
                self.synced[inode] = self.now[inode]
        elif name == "close":
            self.fds.pop(int(args[0]), None)
        elif name == "rename":
            source, target = os.path.basename(args[0]), os.path.basename(args[1])

            def move(e, source=source, target=target):
                e[target] = e.pop(source)
            self.change_entries(move)
        elif name == "unlink":
            gone = os.path.basename(args[0])
            self.change_entries(lambda e, gone=gone: e.pop(gone, None))

    def after_cut(self):
        """Every page the disk can hold after a cut now: None where there is no page file."""
        entries = dict(self.synced_entries)
        pages = {self.page_of(entries)}
        for change in self.pending:
            change(entries)
            pages.add(self.page_of(entries))
        return pages

    def page_of(self, entries):
        inode = entries.get(PAGE)
        return None if inode is None else self.synced[inode]


def check_order(calls, folder):
    """What the store must do in order: the new page flushed before it is renamed over the old one,
    the folder flushed after the rename, the page file itself never opened for writing."""
    faults, fd_path, last_write, flushed, renamed = [], {}, {}, {}, None
    for number, (name, args) in enumerate(calls):
        if name == "open":
            fd_path[int(args[0])] = args[2]
            writes = int(args[1]) & (os.O_WRONLY | os.O_RDWR)
            if os.path.basename(args[2]) == PAGE and writes:
                faults.append("call %d: the page file is opened for writing in place" % number)
        elif name == "write":
            path = fd_path[int(args[0])]
            last_write[path] = number
            flushed.pop(path, None)
        elif name == "fsync":
            path = fd_path[int(args[0])]
            if path == folder:
                renamed = None
            else:
                flushed[path] = number
        elif name == "rename" and os.path.basename(args[1]) == PAGE:
            if renamed:
                faults.append("call %d: a store began before the folder was flushed after call %d" % (number, renamed))
            if args[0] in last_write and args[0] not in flushed:
                faults.append("call %d: the new page is renamed over the old one before it is flushed" % number)
            renamed = number
    if renamed is not None:
        faults.append("call %d: the folder is never flushed after the page is renamed into it" % renamed)
    return faults


def main(unit_tests, library):
    folder = tempfile.mkdtemp(prefix="power-cut-")
    versions = tempfile.mkdtemp(prefix="power-cut-versions-")
    try:
        calls, data = record(unit_tests, library, os.path.realpath(folder), versions)
        whole = {None} | {open(os.path.join(versions, v), "rb").read() for v in os.listdir(versions)}
        if len(whole) != 4:
            sys.exit("expected three stored versions, found %d" % (len(whole) - 1))
        faults = check_order(calls, os.path.realpath(folder))
        disk = Disk(os.path.realpath(folder))
        cuts = 0
        for number, (name, args) in enumerate(calls):
            disk.apply(name, args, data)
            cuts += 1
            for page in disk.after_cut():
                if page not in whole:
                    faults.append("a cut after call %d (%s) leaves a page of %d bytes that is neither old nor new"
                                  % (number, name, len(page)))
        # After the last store returned, the disk must hold it.
        if disk.after_cut() != {disk.page_of(disk.entries)}:
            faults.append("after the last store a cut can still lose it")
    finally:
        shutil.rmtree(folder, True)
        shutil.rmtree(versions, True)
    for fault in faults[:20]:
        print("FAULT: " + fault)
    print("%d file calls recorded, %d cut points replayed, %d faults" % (len(calls), cuts, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
