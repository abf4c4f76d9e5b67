#!/usr/bin/env python3
"""The compile checks (warnings.py, pragmas.py BUILD) over a build of plants (tests/fixtures/checks/):
each road a flag could take to the compiler refused by name, in the compile it was planted in, and the
target built as the project builds it let through.

    python3 scripts/compiles.test.py
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

root = pathlib.Path(__file__).resolve().parent.parent
plants = root / "tests/fixtures/checks"


def configure(build, *options):
    subprocess.run(["cmake", "-S", str(plants), "-B", build, "-G", "Ninja", *options],
                   check=True, capture_output=True)


def check(script, build, environment=None):
    """What the check says of the build, as CI runs it: its exit status and its lines."""
    done = subprocess.run([sys.executable, str(root / "scripts" / script), build], capture_output=True, text=True,
                          env={**os.environ, **(environment or {})}, cwd=root)
    return done.returncode, done.stdout.splitlines()


class CompileChecks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="keldra-compile-checks-")
        cls.build = os.path.join(cls.folder.name, "build")
        configure(cls.build)
        cls.status, cls.said = check("warnings.py", cls.build)
        # ccache's own road is planted where there is a ccache to plant it on.
        cls.ccache = os.path.exists(os.path.join(cls.build, "ccache-prefix.cpp"))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def refusals_of(self, compile_name):
        return [line for line in self.said if f"{compile_name}.cpp" in line]

    def test_refuses_each_road(self):
        for compile_name, refusal in [
            ("left-out", "-w turns every warning off"),
            ("response-file", "reads its flags from a response file"),
            ("specs-file", "-specs="),
            ("programs-folder", "takes the compiler's own programs and specs from another folder"),
            ("launcher", "runs the compiler under a launcher"),
            ("rule-launcher", "runs the compiler under a launcher"),
        ] + ([("ccache-prefix", "CCACHE_PREFIX= is set for the compile by its launcher")] if self.ccache else []):
            with self.subTest(compile_name):
                self.assertTrue(any(refusal in line for line in self.refusals_of(compile_name)),
                                f"{compile_name}: {refusal} not in\n" + "\n".join(self.said))
        self.assertEqual(self.status, 1)

    def test_lets_the_project_s_own_compile_through(self):
        self.assertEqual(self.refusals_of("as-built"), [])
        # every target's compile read, the one left out of compile_commands.json too
        self.assertIn(f"{9 if self.ccache else 8} compiles", self.said[-1])

    def test_refuses_the_environment_s_roads(self):
        for name, value in [("GCC_EXEC_PREFIX", "/tmp/quiet/"), ("COMPILER_PATH", "/tmp/quiet"),
                            ("CCC_OVERRIDE_OPTIONS", "+-w"), ("CCACHE_PREFIX", "/tmp/quiet-cc"),
                            ("CPLUS_INCLUDE_PATH", str(root))]:
            with self.subTest(name):
                status, said = check("warnings.py", self.build, {name: value})
                self.assertEqual(status, 1)
                self.assertTrue(any(line.startswith(f"warnings: {name}") for line in said), "\n".join(said))

    def test_refuses_a_compiler_that_is_a_script(self):
        build = os.path.join(self.folder.name, "scripted")
        script = os.path.join(self.folder.name, "quiet-c++")
        with open(script, "w", encoding="utf-8") as f:
            f.write('#!/bin/sh\nexec c++ "$@" -w\n')
        os.chmod(script, 0o755)
        configure(build, f"-DCMAKE_CXX_COMPILER={script}")
        status, said = check("warnings.py", build)
        self.assertEqual(status, 1)
        self.assertTrue(any(f"{script} is not a compiled program" in line for line in said), "\n".join(said))

    def test_reads_the_pragmas_of_a_target_left_out_of_the_compile_commands(self):
        status, said = check("pragmas.py", self.build)
        self.assertEqual(status, 1)
        self.assertTrue(any(line.startswith('pragmas: tests/fixtures/checks/Quiet.def:1: #pragma GCC diagnostic ignored')
                            for line in said), "\n".join(said))


if __name__ == "__main__":
    unittest.main()
