"""The installed commands: `cmake --install` puts them and their man pages
where a user finds them, and the installed twostars writes the same files as
the build tree's."""

import os
import shutil
import subprocess
import tempfile
import unittest

BUILD = os.environ["TWOSTARS_BUILD_DIR"]
CMAKE = os.environ["CMAKE_COMMAND"]
PROGRAM = os.environ["TWOSTARS_EXECUTABLE"]
# Whether the build makes the man pages, twostars-check and twostars-plot,
# parts that the user may switch off.
MAN_PAGES = os.environ["TWOSTARS_MAN_PAGES"] == "1"
COMMANDS = (["twostars"] + (["twostars-check"] if os.environ["TWOSTARS_CHECK"] == "1" else [])
            + (["twostars-plot"] if os.environ["TWOSTARS_PLOT"] == "1" else []))
FILES = ("Star1.txt", "Star2.txt", "Planet.txt")


def run_files(program):
    directory = tempfile.mkdtemp(prefix="twostars-installed-run-")
    try:
        subprocess.run([program], cwd=directory, check=True)
        contents = {}
        for name in FILES:
            with open(os.path.join(directory, name), "rb") as f:
                contents[name] = f.read()
        return contents
    finally:
        shutil.rmtree(directory)


class Install(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.prefix = tempfile.mkdtemp(prefix="twostars-prefix-")
        subprocess.run([CMAKE, "--install", BUILD, "--prefix", cls.prefix], check=True,
                       stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix)

    def installed(self, *path):
        return os.path.join(self.prefix, *path)

    def test_the_installed_twostars_writes_the_build_trees_files(self):
        self.assertEqual(run_files(self.installed("bin", "twostars")), run_files(PROGRAM))

    def test_every_command_is_installed_and_runs_from_there(self):
        for command in COMMANDS:
            with self.subTest(command):
                result = subprocess.run([self.installed("bin", command), "--version"],
                                        capture_output=True, text=True)
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.startswith(command + " "), result.stdout)

    def test_each_command_has_a_man_page_that_renders_without_warnings(self):
        self.assertIsNotNone(shutil.which("man"), "man is not installed (Debian's man-db)")
        pages = os.path.join(BUILD, "man")
        self.assertEqual(sorted(os.listdir(pages)), sorted(c + ".1" for c in COMMANDS))
        for page in sorted(os.listdir(pages)):
            with self.subTest(page):
                installed = self.installed("share", "man", "man1", page)
                result = subprocess.run(["man", "--warnings", "-l", installed],
                                        capture_output=True, text=True,
                                        env=dict(os.environ, MANWIDTH="80"))
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertIn(page[:-2], result.stdout)
                self.assertIn("EXIT STATUS", result.stdout)

    if not MAN_PAGES:
        del test_each_command_has_a_man_page_that_renders_without_warnings


if __name__ == "__main__":
    unittest.main()
