"""The option rules every command follows: --help and --version answer on
standard output, anything unknown gets one usage line on standard error and
exit status 2, and none of these touches a file in the directory."""

import os
import shutil
import subprocess
import tempfile
import unittest

VERSION = os.environ["TWOSTARS_VERSION"]
# The commands that the build makes.
COMMANDS = {"twostars": os.environ["TWOSTARS_EXECUTABLE"]}
if os.environ.get("TWOSTARS_CHECK_EXECUTABLE"):
    COMMANDS["twostars-check"] = os.environ["TWOSTARS_CHECK_EXECUTABLE"]
if os.environ.get("TWOSTARS_PLOT"):
    COMMANDS["twostars-plot"] = os.environ["TWOSTARS_PLOT"]

USAGES = {
    "twostars": "[--help] [--version]",
    "twostars-check": "[--tolerance D] [--tsv] [--html FILE] [DIR]",
    "twostars-plot": "[DIR]",
}

# What each command's help must name: the files it reads and writes.
FILES_NAMED = {
    "twostars": ["Star1.txt", "Star2.txt", "Planet.txt"],
    "twostars-check": ["Star1.txt", "Star2.txt", "Planet.txt", "DIR/reference/"],
    "twostars-plot": ["Star1.txt", "Star2.txt", "Planet.txt", "orbits.png", "orbits.gif",
                      "DIR/reference/"],
}

# Files of an earlier run and its pictures, which no answer may touch.
EARLIER = {
    "Star1.txt": b"earlier star 1\n",
    "Star2.txt": b"earlier star 2\n",
    "Planet.txt": b"earlier planet\n",
    "orbits.png": b"an earlier picture",
    os.path.join("reference", "Planet.txt"): b"earlier reference\n",
}


def snapshot(directory):
    contents = {}
    for root, _, names in os.walk(directory):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                contents[os.path.relpath(path, directory)] = f.read()
    return contents


class CommandLine(unittest.TestCase):
    def run_in_fresh_directory(self, name, args):
        directory = tempfile.mkdtemp(prefix="twostars-options-")
        self.addCleanup(shutil.rmtree, directory)
        for path, content in EARLIER.items():
            os.makedirs(os.path.dirname(os.path.join(directory, path)), exist_ok=True)
            with open(os.path.join(directory, path), "wb") as f:
                f.write(content)
        result = subprocess.run([COMMANDS[name]] + args, cwd=directory, capture_output=True,
                                text=True, stdin=subprocess.DEVNULL)
        self.assertEqual(snapshot(directory), EARLIER, "%s %s touched a file" % (name, args))
        return result

    def test_help_says_what_the_command_does_and_its_files(self):
        for name in COMMANDS:
            with self.subTest(name):
                result = self.run_in_fresh_directory(name, ["--help"])
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertTrue(result.stdout.startswith("Usage: %s %s\n" % (name, USAGES[name])))
                for option in ("--help", "--version"):
                    self.assertIn(option, result.stdout)
                for file in FILES_NAMED[name]:
                    self.assertIn(file, result.stdout)

    def test_version_names_the_command_and_the_project_version(self):
        for name in COMMANDS:
            with self.subTest(name):
                result = self.run_in_fresh_directory(name, ["--version"])
                self.assertEqual((result.returncode, result.stdout, result.stderr),
                                 (0, "%s %s\n" % (name, VERSION), ""))

    def test_an_answer_that_cannot_be_written_is_trouble(self):
        for name in COMMANDS:
            for option in ("--help", "--version"):
                with self.subTest(name=name, option=option), open("/dev/full", "w") as full:
                    result = subprocess.run([COMMANDS[name], option], stdout=full,
                                            stderr=subprocess.PIPE, text=True,
                                            stdin=subprocess.DEVNULL)
                    self.assertEqual((result.returncode, result.stderr),
                                     (2, "%s: cannot write to standard output\n" % name))

    def test_an_unknown_option_or_a_stray_argument_gets_one_usage_line(self):
        # A value from outside is shown escaped and cut; a lone - is an
        # argument; after -- every argument is one.
        long = "9" * 10000
        cases = {
            "twostars": [(["--frobnicate"], "unknown option '--frobnicate'"),
                         (["-h"], "unknown option '-h'"),
                         (["-"], "unexpected argument '-'"),
                         (["--x\ny"], "unknown option '--x\\x0ay'"),
                         (["Star1.txt"], "unexpected argument 'Star1.txt'")],
            "twostars-check": [(["--frobnicate"], "unknown option '--frobnicate'"),
                               (["-t"], "unknown option '-t'"),
                               ([".", "extra"], "unexpected argument 'extra'"),
                               (["--", ".", "--tsv"], "unexpected argument '--tsv'"),
                               (["--tolerance", "0.1\nx"],
                                "--tolerance: '0.1\\x0ax' is not a positive finite number"),
                               (["--tolerance", long],
                                "--tolerance: '%s...' is not a positive finite number" % long[:24]),
                               ([long, "-" + long], "unknown option '-%s...'" % long[:23])],
            "twostars-plot": [(["--frobnicate"], "unknown option '--frobnicate'"),
                              (["-x"], "unknown option '-x'"),
                              ([".", "extra"], "unexpected argument 'extra'"),
                              (["--", ".", "-x"], "unexpected argument '-x'"),
                              ([".", "\x1b[2J"], "unexpected argument '\\x1b[2J'")],
        }
        for name in COMMANDS:
            for args, problem in cases[name]:
                with self.subTest(name=name, args=args):
                    result = self.run_in_fresh_directory(name, args)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(result.stderr, "%s: %s (usage: %s %s; see %s --help)\n"
                                     % (name, problem, name, USAGES[name], name))


if __name__ == "__main__":
    unittest.main()
