#!/usr/bin/env python3
"""save and asave in a directory the user may not write.

A program file that exists there and that the user may write is rewritten in
place (no temporary file can be made beside it); a new file cannot be made
there at all ("Disk error"). The expected bytes come from the file formats:
the text form is each line's listing and CR LF; the tokenized form ends in
the zero word and holds the line's items.

A directory the user may not write needs a user without root's rights: run
as root, the interpreter runs as the user nobody (uid 65534), from copies of
itself and of the constants file that this user can read.
"""

import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile

NOBODY = 65534


def as_user():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True)
    ap.add_argument("--build", required=True)
    args = ap.parse_args()
    root = os.geteuid() == 0
    failures = []
    # As root, under /tmp, which the user nobody can always reach.
    with tempfile.TemporaryDirectory(dir="/tmp" if root else None) as work:
        os.chmod(work, 0o755)
        kalmir = os.path.join(work, "kalmir")
        shutil.copy(os.path.abspath(args.kalmir), kalmir)
        shutil.copy(os.path.join(args.build, "VEZUVOV7.DAT"), work)
        locked = os.path.join(work, "locked")
        os.mkdir(locked)
        old = b"10 print \"an old program with a longer text than the new one\"\r\n20 end\r\n"
        for name in ("A.KM", "T.KM"):
            with open(os.path.join(locked, name), "wb") as f:
                f.write(old)
        if root:
            for p in (locked, os.path.join(locked, "A.KM"), os.path.join(locked, "T.KM")):
                os.chown(p, NOBODY, NOBODY)
        os.chmod(locked, stat.S_IRUSR | stat.S_IXUSR | stat.S_IRGRP | stat.S_IXGRP |
                 stat.S_IROTH | stat.S_IXOTH)

        keys = b'10 print "new"\nsave "a"\ny\nasave "t"\ny\nsave "fresh"\nnew\nload "a"\nlist\n'
        proc = subprocess.run([kalmir, "--quiet"], input=keys, cwd=locked, capture_output=True,
                              timeout=60, preexec_fn=as_user if root else None)
        out = proc.stdout.decode("latin-1")
        lines = [l.rstrip("\r") for l in out.split("\n")]

        entries = sorted(os.listdir(locked))
        if entries != ["A.KM", "T.KM"]:
            failures.append("the directory holds %r, not just the two files" % entries)
        with open(os.path.join(locked, "T.KM"), "rb") as f:
            text = f.read()
        if text != b'   10   print "new"\r\n':
            failures.append("asave did not rewrite T.KM in place: %r" % text)
        with open(os.path.join(locked, "A.KM"), "rb") as f:
            image = f.read()
        # One record: link (the offset of the zero word), line 10, indent 3 (the least),
        # print (0x99), the string, 0x0D; then the zero word.
        want = bytes([12, 0, 10, 0, 3, 0x99]) + b'"new"' + bytes([0x0D, 0, 0])
        if image != want:
            failures.append("save did not rewrite A.KM in place: %r, expected %r" % (image, want))
        if lines.count("Disk error ") != 1:
            failures.append("not exactly one Disk error (for the new file): %r" % out)
        if '   10   print "new"' not in lines:
            failures.append("the saved program did not load back: %r" % out)
        os.chmod(locked, 0o755)
    for f in failures:
        print("FAIL", f)
    if failures:
        return 1
    print("save and asave rewrite a writable file in a read-only directory")
    return 0


if __name__ == "__main__":
    sys.exit(main())
