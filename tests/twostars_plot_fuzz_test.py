"""twostars-plot on a few hundred damaged copies of a real run's files: each
is drawn or refused with one line that names the file and the line; none
crashes, hangs, or leaves a partial picture or a temporary file behind.

Every case goes through the files' check with a stand-in for gnuplot that
draws nothing; a few of those that pass are then drawn with gnuplot itself."""

import os
import random
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.environ.get("TWOSTARS_PLOT", "")
PROGRAM = os.environ.get("TWOSTARS_EXECUTABLE", "")
FILES = ("Star1.txt", "Star2.txt", "Planet.txt")
CASES = 240
DRAWN = 3
SEED = 20261220


def damage(rng, content):
    """A damaged copy of a file's bytes and what was done, or None and the
    kind for damage that is not to the bytes."""
    lines = content.split(b"\n")[:-1]
    k = rng.randrange(len(lines))
    kind = rng.choice(["cut line", "flip byte", "add field", "drop field", "nul byte",
                       "empty line", "huge line", "cr without lf", "torn end", "huge number",
                       "directory", "fifo", "dangling link", "empty file", "tabs",
                       # Changes that a reader takes in its stride: the
                       # Windows line ends, exponents of two or three digits,
                       # and a record that holds nan, a gap in the path.
                       "crlf", "exponent", "nan record"])
    if kind == "cut line":
        lines[k] = lines[k][:rng.randrange(len(lines[k]))]
    elif kind == "flip byte":
        line = bytearray(lines[k])
        i = rng.randrange(len(line))
        line[i] ^= rng.randrange(1, 256)
        lines[k] = bytes(line)
    elif kind == "add field":
        lines[k] += b" %d" % rng.randrange(100)
    elif kind == "drop field":
        lines[k] = b" ".join(lines[k].split()[:-1])
    elif kind == "nul byte":
        i = rng.randrange(len(lines[k]) + 1)
        lines[k] = lines[k][:i] + b"\0" + lines[k][i:]
    elif kind == "empty line":
        lines.insert(k, b"")
    elif kind == "huge line":
        lines[k] = rng.choice([b"7", b"x", b" "]) * (1 << 20)
    elif kind == "cr without lf":
        return b"\r".join(lines) + b"\r", kind
    elif kind == "torn end":
        return content[:rng.randrange(1, len(content))], kind
    elif kind == "huge number":
        lines[k] = b"%20s%20s%20s" % (b"1e999", b"0", b"0")
    elif kind == "empty file":
        return b"", kind
    elif kind == "crlf":
        return b"".join(line + b"\r\n" for line in lines), kind
    elif kind == "tabs":
        lines[k] = b"\t".join(lines[k].split())
    elif kind == "exponent":
        lines[k] = b"%20s%20s%20s" % (b"-5e-01", b"1e+00", b"2.5e-005")
    elif kind == "nan record":
        lines[k] = b"%20s%20s%20s" % (b"-nan", b"-nan", b"-nan")
    else:
        return None, kind
    return b"".join(line + b"\n" for line in lines), kind


class DamagedFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp(prefix="twostars-plot-fuzz-")
        run = os.path.join(cls.top, "run")
        os.mkdir(run)
        subprocess.run([PROGRAM], cwd=run, check=True)
        cls.files = {}
        for name in FILES:
            with open(os.path.join(run, name), "rb") as f:
                cls.files[name] = f.read()
        # A gnuplot that draws nothing and leaves empty pictures.
        cls.stand_in = os.path.join(cls.top, "stand-in")
        os.mkdir(cls.stand_in)
        gnuplot = os.path.join(cls.stand_in, "gnuplot")
        with open(gnuplot, "w") as f:
            f.write("#!/bin/sh\n: >orbits.png\n: >orbits.gif\n")
        os.chmod(gnuplot, stat.S_IRWXU)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.top)

    def make_case(self, number, rng):
        directory = os.path.join(self.top, "case-%d" % number)
        os.mkdir(directory)
        victim = rng.choice(FILES)
        for name in FILES:
            if name != victim:
                with open(os.path.join(directory, name), "wb") as f:
                    f.write(self.files[name])
        content, kind = damage(rng, self.files[victim])
        path = os.path.join(directory, victim)
        if kind == "directory":
            os.mkdir(path)
        elif kind == "fifo":
            os.mkfifo(path)
        elif kind == "dangling link":
            os.symlink(os.path.join(directory, "nowhere"), path)
        else:
            with open(path, "wb") as f:
                f.write(content)
        return directory, victim, kind

    def plot(self, directory, stand_in):
        env = dict(os.environ)
        if stand_in:
            env["PATH"] = self.stand_in + os.pathsep + env["PATH"]
        return subprocess.run([SCRIPT, directory], capture_output=True, env=env, timeout=60)

    def check_outcome(self, directory, victim, kind, result):
        what = "%s in %s" % (kind, victim)
        before = sorted(FILES)
        after = sorted(os.listdir(directory))
        stderr = result.stderr.decode("utf-8", "replace")
        if result.returncode == 0:
            self.assertEqual(after, sorted(FILES + ("orbits.gif", "orbits.png")), what)
            self.assertRegex(stderr, r"\A(twostars-plot: warning: left out \d+ records holding"
                                     r" inf or nan \([^\n]*\)\n)?\Z", what)
            return True
        self.assertEqual(result.returncode, 1, "%s: %s" % (what, stderr))
        self.assertEqual(after, before, what)
        prefix = "twostars-plot: %s" % os.path.join(directory, victim)
        self.assertRegex(stderr, r"\A%s(:\d+)?: [^\n]+\n\Z" % re.escape(prefix), what)
        self.assertNotIn("\0", stderr, what)
        return False

    def test_damaged_files_are_drawn_or_refused_in_one_line(self):
        rng = random.Random(SEED)
        passed = []
        for number in range(CASES):
            directory, victim, kind = self.make_case(number, rng)
            with self.subTest(case=number, kind=kind, file=victim):
                result = self.plot(directory, stand_in=True)
                if self.check_outcome(directory, victim, kind, result):
                    passed.append((directory, victim, kind))
        # One case of each kind of damage that passed the check is drawn.
        drawn = {kind: (directory, victim) for directory, victim, kind in reversed(passed)}
        self.assertGreaterEqual(len(drawn), DRAWN)
        for kind, (directory, victim) in sorted(drawn.items())[:DRAWN]:
            with self.subTest(drawn=kind, file=victim):
                for picture in ("orbits.png", "orbits.gif"):
                    os.remove(os.path.join(directory, picture))
                result = self.plot(directory, stand_in=False)
                self.check_outcome(directory, victim, kind, result)
                self.assertGreater(os.path.getsize(os.path.join(directory, "orbits.png")), 0)


if __name__ == "__main__":
    if shutil.which("gnuplot") is None:
        sys.exit("gnuplot is not installed (Debian's package gnuplot-nox)")
    unittest.main()
