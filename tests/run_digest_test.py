"""The run's three files, pinned byte for byte by their SHA-256 digests, so
that a change to any byte, even one that every platform makes alike, is a
deliberate change of these digests.

The digests were verified on 2026-12-20 against an evaluation of their own:
the system's formulas written as plain C on doubles, as x87_reference.c
writes them, compiled by GCC for the x87 unit with -mfpmath=387
-fexcess-precision=standard, so that every expression is evaluated in the
80-bit extended format and rounded to double where it is stored; its
records written by glibc's printf("%20.6g") with each exponent widened to
three digits. That program wrote the same bytes."""

import hashlib
import os
import shutil
import subprocess
import tempfile
import unittest

PROGRAM = os.environ["TWOSTARS_EXECUTABLE"]
DIGESTS = {
    "Star1.txt": "f4a5a7f7e7c587a49e0470aa5cf9cd61ff53c5fa327d88d2c3efd2d4a7d905b5",
    "Star2.txt": "884fd4b5f3e3fead0fd3ebb3d84cd6744a33b7a708a833a08ca08b9bdb850790",
    "Planet.txt": "79de7f3dcce9b8e91a57056a2fe1819e7bccae3683314a98d43dd04872c8aa60",
}


class RunDigests(unittest.TestCase):
    def test_the_files_are_the_verified_bytes(self):
        directory = tempfile.mkdtemp(prefix="twostars-digests-")
        self.addCleanup(shutil.rmtree, directory)
        env = {k: v for k, v in os.environ.items() if k != "PRINTF_EXPONENT_DIGITS"}
        subprocess.run([PROGRAM], cwd=directory, check=True, env=env)
        for name, digest in DIGESTS.items():
            with open(os.path.join(directory, name), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), digest, name)


if __name__ == "__main__":
    unittest.main()
