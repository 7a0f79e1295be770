#!/usr/bin/env python3
"""Builds the seed pools of the fuzz targets from the transcripts and the
corpus programs of the tree.

    make_corpus.py --kalmir build/kalmir --out /tmp/pool

writes /tmp/pool/<target>/ for every target, and with --dict also the
fuzzers' dictionary kalmir.dict (the keywords of the four tables and a few
fragments of typed lines). The committed seed corpora in
tests/fuzz/corpus/ are these pools reduced by the fuzzers themselves:

    build-fuzz/tests/fuzz/fuzz_<target> -merge=1 tests/fuzz/corpus/<target> /tmp/pool/<target>
"""

import argparse
import glob
import hashlib
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(TESTS, "transcripts"))
import run_transcripts  # noqa: E402


def put(out, target, data):
    d = os.path.join(out, target)
    os.makedirs(d, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def saved_image(kalmir, text):
    """The tokenized image the interpreter saves for a text program."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "T.KM"), "wb") as f:
            f.write(text)
        env = {k: v for k, v in os.environ.items() if not k.startswith("KALMIR_")}
        env["KALMIR_PRINTER"] = os.path.join(work, "printer.out")
        subprocess.run([kalmir, "--quiet"], input=b'load "t"\nsave "i"\n', cwd=work, env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        for name in os.listdir(work):
            if name.upper() == "I.KM":
                with open(os.path.join(work, name), "rb") as f:
                    return f.read()
        return None


DICT_EXTRA = ["\n", "\"", "*lbl", "fn *f(", "1.5", "10 ", "20 ", "run\n", "list\n", "cont\n",
              "#", " ", "(", ")", "!", "%", "&", "$", "_x", "a%", "b#", "c(", "\x00", "\x03", "\x13"]


def dict_entry(text):
    out = ""
    for ch in text:
        if ch in "\"\\":
            out += "\\" + ch
        elif ord(ch) < 0x20 or ord(ch) >= 0x7F:
            out += "\\x%02X" % ord(ch)
        else:
            out += ch
    return '"' + out + '"'


def write_dict(path):
    with open(os.path.join(os.path.dirname(TESTS), "src", "text", "keywords.cpp")) as f:
        source = f.read()
    words = []
    for w in re.findall(r'\{"((?:[^"\\]|\\.)*)", 0x[0-9A-F]+\}', source):
        w = w.encode().decode("unicode_escape")
        if w not in words:
            words.append(w)
    with open(path, "w") as f:
        f.write("# Keywords of the four tables and a few fragments of typed lines, for the fuzzers"
                " (-dict=).\n")
        for w in words + DICT_EXTRA:
            f.write(dict_entry(w) + "\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kalmir", required=True, help="the built interpreter (to save images)")
    ap.add_argument("--out", required=True)
    ap.add_argument("--dict", help="also write the dictionary here")
    args = ap.parse_args()
    if args.dict:
        write_dict(args.dict)
    args.kalmir = os.path.abspath(args.kalmir)

    programs = []
    for path in sorted(glob.glob(os.path.join(TESTS, "corpus", "*.txt"))):
        with open(path, "rb") as f:
            programs.append(f.read())

    for path in sorted(glob.glob(os.path.join(TESTS, "transcripts", "*.kt"))):
        for case in run_transcripts.parse(path):
            keys = bytes(case.keys)
            put(args.out, "session", keys)
            for line in keys.split(b"\n"):
                if line:
                    put(args.out, "tokenizer", line)
            # Expressions as answers: what the transcripts print, without "print".
            answers = [l[6:] for l in keys.split(b"\n") if l.startswith(b"print ")]
            if answers:
                put(args.out, "input_answer", b"\n".join(answers) + b"\n")
            if "input" in os.path.basename(path):
                put(args.out, "input_answer", keys)
            for _, data in case.files:
                put(args.out, "program_file", data)

    for text in programs:
        put(args.out, "session", text + b"run\nlist\n")
        put(args.out, "program_file", text)
        put(args.out, "program_file", text.replace(b"\n", b"\r\n"))
        image = saved_image(args.kalmir, text)
        if image:
            put(args.out, "program_file", image)
        for line in text.split(b"\n"):
            if line:
                put(args.out, "tokenizer", line)
    return 0


if __name__ == "__main__":
    sys.exit(main())
