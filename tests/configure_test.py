"""The configure of a build that lacks a part's dependency: it stops, with a
line that names the Debian package to install and the option that leaves
the part out."""

import os
import shutil
import subprocess
import tempfile
import unittest

SOURCE = os.environ["TWOSTARS_SOURCE_DIR"]
CMAKE = os.environ["CMAKE_COMMAND"]
GENERATOR = os.environ["CMAKE_GENERATOR"]


class Configure(unittest.TestCase):
    def test_a_missing_dependency_stops_the_configure_naming_its_package(self):
        build = tempfile.mkdtemp(prefix="twostars-configure-")
        self.addCleanup(shutil.rmtree, build)
        result = subprocess.run([CMAKE, "-S", SOURCE, "-B", build, "-G", GENERATOR,
                                 "-DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON"],
                                capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        lines = [line.strip() for line in result.stderr.splitlines()
                 if "libboost-dev" in line]
        self.assertEqual(lines, ["twostars-check needs Boost's headers: install Debian's "
                                 "libboost-dev (scripts/install-dependencies does), or configure "
                                 "with -DTWOSTARS_CHECK=OFF"], result.stderr)
        for build_system in ("Makefile", "build.ninja"):
            self.assertFalse(os.path.exists(os.path.join(build, build_system)))


if __name__ == "__main__":
    unittest.main()
