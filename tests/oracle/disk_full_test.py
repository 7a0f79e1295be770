#!/usr/bin/env python3
"""A disk that fills up under the data files. The disk is a small tmpfs
where the machine lets us mount one; otherwise the interpreter runs with a
file-size limit (RLIMIT_FSIZE), under which a write that passes the limit
fails as a full disk does. Either way: print # reports "Disk full", the
value file ends with the last whole value (every one of them reads back),
and the free space that `files` reports is the host's (statvfs)."""

import contextlib
import os
import re
import resource
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kalmir_batch import FAILURES, finish, kalmir_path  # noqa: E402

LIMIT = 48 * 1024
VALUE_WORDS = 100


@contextlib.contextmanager
def small_disk():
    """A directory on a disk of LIMIT bytes: (path, True) on a tmpfs, or
    (path, False) when the file-size limit has to stand in for it."""
    with tempfile.TemporaryDirectory() as d:
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % LIMIT, "tmpfs", d],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        try:
            yield d, mounted
        finally:
            if mounted:
                subprocess.run(["umount", d])


def run(kalmir, lines, cwd, limited):
    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))
    p = subprocess.run([kalmir, "--quiet"], input=("\n".join(lines) + "\n").encode(),
                       stdout=subprocess.PIPE, cwd=cwd, timeout=300,
                       preexec_fn=limit if limited else None)
    return p.stdout.decode("latin-1")


def check(name, ok, detail):
    print("%-44s %s" % (name, "ok" if ok else "FAILED: " + detail))
    if not ok:
        FAILURES.append(name)


def main():
    kalmir = kalmir_path()
    with small_disk() as (disk, mounted):
        print("disk: %s" % ("a tmpfs of %d bytes" % LIMIT if mounted else
                            "the file-size limit of %d bytes" % LIMIT))
        limited = not mounted
        # Values of 100 words until the disk is full.
        out = run(kalmir, ["10 open \"full\" for output as #1",
                           "20 a=2^(16*%d-1)+12345" % VALUE_WORDS,
                           "30 for i=1 to 10000 : print #1, a : next",
                           "run"], disk, limited)
        check("print # on a full disk says Disk full", "Disk full in 30" in out, repr(out))
        size = os.path.getsize(os.path.join(disk, "full.KMD"))
        image = 2 * (VALUE_WORDS + 1)
        whole = (size - 16) % image == 0
        check("the value file ends with a whole value", whole and size > 16, "size %d" % size)
        count = (size - 16) // image
        out = run(kalmir, ["open \"full\" for input as #1", "a=2^(16*%d-1)+12345" % VALUE_WORDS,
                           "n=0 : while not eof(1) : input #1, b : n=n+(a=b) : wend : print n"],
                  disk, False)
        check("every value written reads back", out.split() == [str(count)],
              "%r for %d values" % (out, count))
        os.remove(os.path.join(disk, "full.KMD"))

        # A text file: what went out before the failure stays, nothing else.
        out = run(kalmir, ["10 open \"t.txt\" for output as #1",
                           "20 for i=1 to 100000 : print #1, \"line\";i : next", "run"],
                  disk, limited)
        check("print # to a text file on a full disk", re.search(r"Disk (full|error) in 20", out)
              is not None, repr(out))
        with open(os.path.join(disk, "t.txt"), "rb") as f:
            text = f.read()
        expected = b"".join(b"line %d \r\n" % i for i in range(1, 100001))
        check("the text file holds what was written before", expected.startswith(text) and
              len(text) > 0, "%d bytes" % len(text))
        os.remove(os.path.join(disk, "t.txt"))

        # The free space `files` reports, against statvfs of the same disk.
        out = run(kalmir, ["files"], disk, False)
        m = re.search(r"Free Disk area = (\d+) bytes", out)
        st = os.statvfs(disk)
        host = st.f_bavail * st.f_frsize
        slack = 0 if mounted else 64 << 20   # a shared disk moves meanwhile
        check("files reports the host's free space", m is not None and
              abs(int(m.group(1)) - host) <= slack, "%r against %d" % (out, host))
    return finish()


if __name__ == "__main__":
    sys.exit(main())
