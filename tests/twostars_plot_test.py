"""twostars-plot on the files of a real run and on broken ones."""

import collections
import os
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

SCRIPT = os.environ.get("TWOSTARS_PLOT", "")
PROGRAM = os.environ.get("TWOSTARS_EXECUTABLE", "")
# The program with file calls that fail on demand (faulty_file_calls.cpp).
PROGRAM_WITH_FAULTS = os.environ.get("TWOSTARS_WITH_FAULTS", "")
FILES = ("Star1.txt", "Star2.txt", "Planet.txt")
CASES = os.environ.get("TWOSTARS_FILE_CASES", "")
COLOURS = {"Star 1": (0xE6, 0x9F, 0x00), "Star 2": (0x00, 0x72, 0xB2), "Planet": (0x00, 0x9E, 0x73)}


def png_pixels(data):
    """Width, height and the set of RGB colours of an 8-bit PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8, "only 8-bit PNGs are read here"
    channels = {2: 3, 6: 4, 3: 1, 0: 1, 4: 2}[colour_type]
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 0xFF
        elif kind == 2:
            line = bytearray(map(lambda a, b: (a + b) & 0xFF, line, previous))
        elif kind in (3, 4):
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                if kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 0xFF
                    continue
                corner = previous[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        if colour_type == 3:
            colours.update(palette[index] for index in line)
        elif colour_type in (0, 4):
            colours.update((grey,) * 3 for grey in line[::channels])
        else:
            colours.update(zip(line[0::channels], line[1::channels], line[2::channels]))
        previous = line
    return width, height, colours


def lzw_decode(data, minimum):
    """The colour indices of one GIF image's LZW data."""
    clear, end = 1 << minimum, (1 << minimum) + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    size, pos, bits, value, previous, out = minimum + 1, 0, 0, 0, None, bytearray()
    while True:
        while bits < size:
            if pos >= len(data):
                return bytes(out)
            value |= data[pos] << bits
            pos, bits = pos + 1, bits + 8
        code, value, bits = value & ((1 << size) - 1), value >> size, bits - size
        if code == clear:
            table, size, previous = table[:end + 1], minimum + 1, None
            continue
        if code == end:
            return bytes(out)
        if previous is None:
            entry = table[code]
        else:
            entry = table[code] if code < len(table) else previous + previous[:1]
            table.append(previous + entry[:1])
            if len(table) == 1 << size and size < 12:
                size += 1
        out += entry
        previous = entry


def gif_frames(data):
    """Width, height and the frames of a GIF, each frame a colour table and
    its LZW data, which frame_colours decodes."""
    assert data[:6] in (b"GIF87a", b"GIF89a"), "not a GIF"
    width, height, flags = struct.unpack("<HHB", data[6:11])

    def colour_table(pos, flags):
        count = 2 << (flags & 7) if flags & 0x80 else 0
        return [tuple(data[pos + 3 * i:pos + 3 * i + 3]) for i in range(count)], pos + 3 * count

    def sub_blocks(pos):
        chunks = []
        while data[pos]:
            chunks.append(data[pos + 1:pos + 1 + data[pos]])
            pos += data[pos] + 1
        return b"".join(chunks), pos + 1

    global_table, pos = colour_table(13, flags)
    frames = []
    while data[pos] != 0x3B:
        if data[pos] == 0x21:
            _, pos = sub_blocks(pos + 2)
        elif data[pos] == 0x2C:
            table, pos = colour_table(pos + 10, data[pos + 9])
            minimum = data[pos]
            pixels, pos = sub_blocks(pos + 1)
            frames.append((table or global_table, minimum, pixels))
        else:
            raise AssertionError("bad GIF block at %d" % pos)
    return width, height, frames


def frame_colours(frame):
    palette, minimum, pixels = frame
    return {palette[i] for i in set(lzw_decode(pixels, minimum))}


def frame_counts(frame):
    """How many pixels of each colour a frame holds."""
    palette, minimum, pixels = frame
    return collections.Counter(palette[i] for i in lzw_decode(pixels, minimum))


def file_cases():
    """The cases of the table that the checker's tests run too: each one's
    file, damage, text (its escapes undone) and what a reader makes of it."""
    cases = []
    with open(CASES, encoding="utf-8") as table:
        for line in table.read().split("\n"):
            if line and not line.startswith("#"):
                file, damage, text, what = line.split("\t")
                text = text.encode().decode("unicode_escape").encode("latin-1")
                cases.append((file, damage, text, what))
    return cases


def make_case(case, directory, run_dir):
    """A run's three files in directory, one damaged as the case says."""
    file, damage, text, _ = case
    for name in FILES:
        if name != file:
            shutil.copy(os.path.join(run_dir, name), directory)
    with open(os.path.join(run_dir, file), "rb") as f:
        content = f.read()
    lines = content.split(b"\n")[:-1]
    path = os.path.join(directory, file)
    word, _, number = damage.partition(" ")
    if word == "line":
        lines[int(number) - 1] = text
    elif word == "long":
        lines[int(number) - 1] = b"7" * 2000
    elif word == "drop":
        del lines[int(number) - 1]
    if word in ("line", "long", "drop"):
        content = b"".join(line + b"\n" for line in lines)
    elif word == "cut":
        content = content[:int(number)]
    elif word == "append":
        content += text
    elif word == "copy":
        with open(os.path.join(run_dir, number), "rb") as f:
            content = f.read()
    elif word == "crlf":
        content = b"".join(line + b"\r\n" for line in lines)
    elif word == "empty":
        content = b""
    if word == "directory":
        os.mkdir(path)
    elif word == "fifo":
        os.mkfifo(path)
    elif word == "endless":
        os.symlink("/dev/zero", path)
    elif word == "socket":
        with socket.socket(socket.AF_UNIX) as s:
            s.bind(path)
    elif word != "missing":
        with open(path, "wb") as f:
            f.write(content)


class PlotOrbits(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.run_dir = tempfile.mkdtemp(prefix="twostars-plot-run-")
        subprocess.run([PROGRAM], cwd=cls.run_dir, check=True)
        # The run's files, and beside them a reference of the same paths: the
        # plot must draw a reference even where it lies on the run.
        cls.checked_dir = tempfile.mkdtemp(prefix="twostars-plot-checked-")
        os.mkdir(os.path.join(cls.checked_dir, "reference"))
        for name in FILES:
            shutil.copy(os.path.join(cls.run_dir, name), cls.checked_dir)
            shutil.copy(os.path.join(cls.run_dir, name), os.path.join(cls.checked_dir, "reference"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.run_dir)
        shutil.rmtree(cls.checked_dir)

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="twostars-plot-")
        self.addCleanup(shutil.rmtree, self.dir)

    def lines(self, name):
        with open(os.path.join(self.run_dir, name), "rb") as f:
            return f.read().split(b"\n")[:-1]

    def write(self, name, lines, end=b"\n"):
        with open(os.path.join(self.dir, name), "wb") as f:
            f.write(b"".join(line + end for line in lines))

    def copy_run(self, end=b"\n"):
        for name in FILES:
            self.write(name, self.lines(name), end)

    def plot(self, directory=None, env=None):
        return subprocess.run([SCRIPT, directory or self.dir], capture_output=True, text=True,
                              env=env)

    def read(self, name):
        with open(os.path.join(self.dir, name), "rb") as f:
            return f.read()

    def test_a_real_run_gives_both_pictures(self):
        self.copy_run()
        result = self.plot()
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        width, height, colours = png_pixels(self.read("orbits.png"))
        self.assertEqual((width, height), (1800, 900))
        for body, colour in COLOURS.items():
            self.assertIn(colour, colours, body)
        width, height, frames = gif_frames(self.read("orbits.gif"))
        self.assertEqual((width, height), (1100, 720))
        self.assertGreaterEqual(len(frames), 100)
        for body, colour in COLOURS.items():
            self.assertIn(colour, frame_colours(frames[-1]), body)
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(FILES + ("orbits.gif", "orbits.png")))

    def test_nothing_but_the_gaps_is_said_in_any_locale(self):
        self.write_short_run(self.dir)
        gaps = ("twostars-plot: warning: left out 1174 records holding inf or nan"
                " (Star1.txt 391, Star2.txt 391, Planet.txt 392)\n")
        plain = {k: v for k, v in os.environ.items() if k != "LANG" and not k.startswith("LC_")}
        for locale in (None, "C", "C.UTF-8"):
            with self.subTest(locale=locale):
                env = dict(plain, LANG=locale) if locale else plain
                result = self.plot(env=env)
                self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", gaps))

    def test_the_converged_paths_are_drawn_beside_the_run(self):
        self.copy_run()
        self.assertEqual(self.plot().returncode, 0)
        alone = self.read("orbits.png"), self.read("orbits.gif")
        shutil.copytree(os.path.join(self.checked_dir, "reference"),
                        os.path.join(self.dir, "reference"))
        result = self.plot()
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        both = self.read("orbits.png"), self.read("orbits.gif")
        self.assertNotEqual(both[0], alone[0])
        self.assertNotEqual(both[1], alone[1])
        _, _, colours = png_pixels(both[0])
        for body, colour in COLOURS.items():
            self.assertIn(colour, colours, body)
        _, _, frames = gif_frames(both[1])
        for body, colour in COLOURS.items():
            self.assertIn(colour, frame_colours(frames[-1]), body)

    def test_a_broken_reference_is_refused_like_the_runs_files(self):
        def bad_line(lines):
            lines[4] = b"%20s%20s%20s" % (b"x", b"0", b"0")
            return lines

        cases = [
            ("Planet.txt", bad_line, "reference/Planet.txt:5: not a number: x"),
            ("Star2.txt", lambda lines: None, "reference/Star2.txt: No such file or directory"),
        ]
        for name, damage, message in cases:
            with self.subTest(message):
                directory = tempfile.mkdtemp(prefix="twostars-plot-reference-", dir=self.dir)
                for other in FILES:
                    shutil.copy(os.path.join(self.run_dir, other), directory)
                reference = os.path.join(directory, "reference")
                shutil.copytree(os.path.join(self.checked_dir, "reference"), reference)
                with open(os.path.join(reference, name), "rb") as f:
                    lines = damage(f.read().split(b"\n")[:-1])
                os.remove(os.path.join(reference, name))
                if lines is not None:
                    with open(os.path.join(reference, name), "wb") as f:
                        f.write(b"".join(line + b"\n" for line in lines))
                result = self.plot(directory)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr,
                                 "twostars-plot: %s\n" % os.path.join(directory, message))
                self.assertFalse(os.path.exists(os.path.join(directory, "orbits.png")))
                self.assertFalse(os.path.exists(os.path.join(directory, "orbits.gif")))

    def test_line_ends_and_exponent_digits_do_not_change_the_pictures(self):
        # One value in exponent notation, with three digits and with two.
        def with_exponent(digits, end):
            planet = self.lines("Planet.txt")
            planet[5] = b"%20s%20s%20s" % (b"-0.5", b"1", b"7.5e-" + b"0" * (digits - 1) + b"5")
            for name in FILES[:2]:
                self.write(name, self.lines(name), end)
            self.write("Planet.txt", planet, end)
            self.assertEqual(self.plot().returncode, 0)
            return self.read("orbits.png"), self.read("orbits.gif")

        unix = with_exponent(3, b"\n")
        self.assertEqual(with_exponent(2, b"\r\n"), unix)

    def stand_in_environment(self):
        """An environment whose gnuplot draws nothing and leaves empty
        pictures, for tests where the reading is the point."""
        stand_in = tempfile.mkdtemp(prefix="twostars-plot-stand-in-")
        self.addCleanup(shutil.rmtree, stand_in)
        with open(os.path.join(stand_in, "gnuplot"), "w") as f:
            f.write("#!/bin/sh\n: >orbits.png\n: >orbits.gif\n")
        os.chmod(os.path.join(stand_in, "gnuplot"), stat.S_IRWXU)
        return dict(os.environ, PATH=stand_in + os.pathsep + os.environ["PATH"])

    def write_short_run(self, directory, records=8, stars=None):
        """The run's files with every record after the first few nan, which
        gnuplot draws in a few frames; the stars may keep another number."""
        nan = b"%20s%20s%20s" % (b"nan", b"nan", b"nan")
        for name in FILES:
            lines = self.lines(name)
            kept = records if stars is None or name == "Planet.txt" else stars
            lines[kept:] = [nan] * (len(lines) - kept)
            with open(os.path.join(directory, name), "wb") as f:
                f.write(b"".join(line + b"\n" for line in lines))

    def test_each_frame_shows_the_bodies_that_have_a_record_at_its_time(self):
        # The planet has records at t = 0 and 0.025, the stars at 0.025
        # alone: two frames, and the stars' dots only in the second, where
        # their colours gain the dots' pixels beside their keys'.
        self.write_short_run(self.dir, records=2, stars=1)
        self.assertEqual(self.plot().returncode, 0)
        _, _, frames = gif_frames(self.read("orbits.gif"))
        self.assertEqual(len(frames), 2)
        first, second = frame_counts(frames[0]), frame_counts(frames[1])
        for star in ("Star 1", "Star 2"):
            self.assertGreater(second[COLOURS[star]], first[COLOURS[star]], star)
        self.assertGreater(first[COLOURS["Planet"]], first[COLOURS["Star 1"]])
        # The frames run to the latest time of any path, the stars' here.
        self.write_short_run(self.dir, records=2, stars=40)
        self.assertEqual(self.plot().returncode, 0)
        _, _, frames = gif_frames(self.read("orbits.gif"))
        self.assertEqual(len(frames), 41)

    def test_the_pictures_get_the_mode_that_the_umask_leaves(self):
        self.write_short_run(self.dir)
        result = subprocess.run([SCRIPT, self.dir], capture_output=True, umask=0o002)
        self.assertEqual(result.returncode, 0, result.stderr)
        for picture in ("orbits.png", "orbits.gif"):
            self.assertEqual(stat.S_IMODE(os.stat(os.path.join(self.dir, picture)).st_mode),
                             0o664, picture)

    def test_any_directory_name_is_drawn_and_runs_nothing(self):
        names = ["run`touch INJECTED`", "$(touch INJECTED)", 'quote"d', "it's", "back\\slash",
                 "new\nline", "-leading dash", "spaced out"]
        for name in names:
            with self.subTest(name=name):
                parent = tempfile.mkdtemp(prefix="twostars-plot-name-", dir=self.dir)
                os.mkdir(os.path.join(parent, name))
                self.write_short_run(os.path.join(parent, name))
                result = subprocess.run([SCRIPT, "--", name], cwd=parent, capture_output=True,
                                        text=True)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertRegex(result.stderr, r"\Atwostars-plot: warning: left out [^\n]*\n\Z")
                self.assertEqual(sorted(os.listdir(os.path.join(parent, name))),
                                 sorted(FILES + ("orbits.gif", "orbits.png")))
                self.assertEqual(os.listdir(parent), [name])
                self.assertFalse(os.path.exists("INJECTED"))

    def test_gnuplot_says_each_thing_once_however_many_frames_say_it(self):
        # A star 123456 away makes every frame's aspect ratio extreme.
        self.write_short_run(self.dir)
        star1 = self.read("Star1.txt").split(b"\n")
        star1[2] = b"%20s%20s%20s" % (b"123456", b"0", b"0")
        with open(os.path.join(self.dir, "Star1.txt"), "wb") as f:
            f.write(b"\n".join(star1))
        result = self.plot()
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stderr.splitlines()
        self.assertTrue(all(line.startswith("twostars-plot: ") for line in lines), lines)
        self.assertIn("twostars-plot: gnuplot: warning: extreme aspect ratio", lines)
        self.assertEqual(len(lines), len(set(lines)), lines)

    def test_a_run_that_is_writing_is_waited_for(self):
        run = subprocess.Popen([PROGRAM_WITH_FAULTS], cwd=self.dir,
                               env=dict(os.environ, TWOSTARS_FAULT="write 1 stop"))
        _, status = os.waitpid(run.pid, os.WUNTRACED)
        self.assertTrue(os.WIFSTOPPED(status))
        plot = subprocess.Popen([SCRIPT, self.dir], env=self.stand_in_environment(),
                                stderr=subprocess.PIPE)
        time.sleep(0.3)
        self.assertIsNone(plot.poll(), "the plot did not wait for the run")
        os.kill(run.pid, signal.SIGCONT)
        self.assertEqual(run.wait(), 0)
        self.assertEqual(plot.wait(), 0)
        self.assertEqual(plot.stderr.read(), b"")
        plot.stderr.close()

    def test_reads_the_files_by_the_one_grammar(self):
        env = self.stand_in_environment()
        for case in file_cases():
            file, damage, _, what = case
            with self.subTest(file=file, damage=damage):
                directory = tempfile.mkdtemp(prefix="twostars-plot-case-", dir=self.dir)
                make_case(case, directory, self.run_dir)
                result = subprocess.run([SCRIPT, directory], capture_output=True, env=env,
                                        timeout=60)
                pictures = [os.path.exists(os.path.join(directory, name))
                            for name in ("orbits.png", "orbits.gif")]
                stderr = result.stderr.decode("utf-8", "replace")
                if what == "accepted":
                    self.assertEqual(result.returncode, 0, stderr)
                    self.assertRegex(stderr, r"\A(twostars-plot: warning: left out [^\n]*\n)?\Z")
                    self.assertEqual(pictures, [True, True])
                else:
                    self.assertEqual((result.returncode, stderr),
                                     (1, "twostars-plot: %s%s\n" % (os.path.join(directory, file),
                                                                     what)))
                    self.assertEqual(pictures, [False, False])

    def test_records_holding_inf_or_nan_are_left_out_with_one_warning(self):
        self.copy_run()
        star1, planet = self.lines("Star1.txt"), self.lines("Planet.txt")
        star1[4] = b"%20s%20s%20s" % (b"inf", b"0", b"0")
        planet[10] = planet[11] = b"%20s" % b"-nan" * 3
        self.write("Star1.txt", star1)
        self.write("Planet.txt", planet)
        result = self.plot()
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stderr, "twostars-plot: warning: left out 3 records holding inf or nan"
                                        " (Star1.txt 1, Planet.txt 2)\n")
        self.assertTrue(os.path.exists(os.path.join(self.dir, "orbits.gif")))

    def test_a_broken_file_is_reported_and_no_picture_is_written(self):
        def missing(lines):
            return None

        def empty(lines):
            return []

        def two_numbers(lines):
            lines[6] = lines[6][:40]
            return lines

        def bad_number(lines):
            lines[2] = b"%20s%20s%20s" % (b"1.2.3", b"0", b"0")
            return lines

        cases = [
            ("Star2.txt", missing, "Star2.txt: No such file or directory"),
            ("Planet.txt", empty, "Planet.txt:1: the file ends after 0 of the run's 400 records"),
            ("Star1.txt", two_numbers, "Star1.txt:7: expected three numbers, found 2 fields"),
            ("Star2.txt", bad_number, "Star2.txt:3: not a number: 1.2.3"),
        ]
        for name, damage, message in cases:
            with self.subTest(message):
                directory = tempfile.mkdtemp(prefix="twostars-plot-broken-", dir=self.dir)
                for other in FILES:
                    lines = self.lines(other)
                    if other == name:
                        lines = damage(lines)
                    if lines is not None:
                        with open(os.path.join(directory, other), "wb") as f:
                            f.write(b"".join(line + b"\n" for line in lines))
                with open(os.path.join(directory, "orbits.png"), "wb") as f:
                    f.write(b"an earlier picture")
                result = self.plot(directory)
                self.assertNotEqual(result.returncode, 0)
                self.assertEqual(result.stderr,
                                 "twostars-plot: %s\n" % os.path.join(directory, message))
                self.assertFalse(os.path.exists(os.path.join(directory, "orbits.gif")))
                with open(os.path.join(directory, "orbits.png"), "rb") as f:
                    self.assertEqual(f.read(), b"an earlier picture")
                self.assertEqual(sorted(n for n in os.listdir(directory) if n.startswith(".")), [])


if __name__ == "__main__":
    if shutil.which("gnuplot") is None:
        sys.exit("gnuplot is not installed (Debian's package gnuplot-nox)")
    unittest.main()
