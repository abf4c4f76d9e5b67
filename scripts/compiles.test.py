#!/usr/bin/env python3
"""The compile checks (warnings.py, pragmas.py BUILD) over a build of plants (tests/fixtures/checks/):
each road a flag could take to the compiler, and each thing read ahead of a source that silences it,
refused by name, in the compile it was planted in, and the targets built as the project builds them let
through; the text reading of pragmas.py over a table of texts and a checkout of its own.

    python3 scripts/compiles.test.py
"""
import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # the shared readers leave no cache in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pragmas  # noqa: E402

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
        configure(cls.build, "-DKELDRA_WARNINGS_AS_ERRORS=ON")
        # The source the build takes away once compiled, built as the checks follow a build.
        subprocess.run(["cmake", "--build", cls.build, "--target", "removed-source"], check=True, capture_output=True)
        cls.status, cls.said = check("warnings.py", cls.build)
        cls.pragmas_status, cls.pragmas_said = check("pragmas.py", cls.build)
        # ccache's own road is planted where there is a ccache to plant it on.
        cls.ccache = os.path.exists(os.path.join(cls.build, "ccache-prefix.cpp"))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def refusals_of(self, compile_name, said=None):
        return [line for line in (self.said if said is None else said) if f"{compile_name}.cpp" in line]

    def test_refuses_each_road(self):
        for compile_name, refusal in [
            ("left-out", "-w turns every warning off"),
            ("response-file", "reads its flags from a response file"),
            ("specs-file", "-specs="),
            ("programs-folder", "takes the compiler's own programs and specs from another folder"),
            ("launcher", "runs the compiler under a launcher"),
            ("rule-launcher", "runs the compiler under a launcher"),
            ("build-system-folder", "makes the checkout's or the build's headers system headers"),
            ("sysroot", "takes the system's headers from another folder"),
            ("long-warn-no", "--warn-no-unused-variable is -Wno-unused-variable spelt long, which turns a warning off"),
            ("long-warn-equals", "--warn-=no-unused-variable is -Wno-unused-variable spelt long"),
            ("long-no-warnings", "--no-warn is -w spelt long, which turns every warning off"),
            ("long-preprocessor", "--warn-no-unused-variable is -Wno-unused-variable spelt long"),
            ("long-specs", "--spec reads a specs file, which can add any flag"),
            ("long-no-pedantic", "--no-pedantic is -no-pedantic spelt long, which turns -pedantic's warnings off"),
            ("outside-source", "a source from outside the checkout and the build"),
        ] + ([("ccache-prefix", "CCACHE_PREFIX= is set for the compile by its launcher")] if self.ccache else []):
            with self.subTest(compile_name):
                self.assertTrue(any(refusal in line for line in self.refusals_of(compile_name)),
                                f"{compile_name}: {refusal} not in\n" + "\n".join(self.said))
        self.assertEqual(self.status, 1)

    def test_lets_the_project_s_own_compile_through(self):
        for compile_name in ("as-built", "system-ahead", "precompiled"):
            with self.subTest(compile_name):
                self.assertEqual(self.refusals_of(compile_name), [])
                self.assertEqual(self.refusals_of(compile_name, self.pragmas_said), [])
        # every target's compile read, the one left out of compile_commands.json too
        self.assertIn(f"{32 if self.ccache else 31} compiles", self.said[-1])

    def test_refuses_what_is_read_ahead_of_a_source(self):
        for compile_name, refusal in [
            ("forced-include", "forced-include.h: included ahead of the source (-include, -imacros) from outside"),
            ("forced-include", 'forced-include.h:1: #pragma GCC diagnostic ignored "-Wunused-variable": only'),
            ("forced-macros", "forced-macros.h: included ahead of the source (-include, -imacros) from outside"),
            ("included-header", 'included-header.h:1: #pragma GCC diagnostic ignored "-Wunused-variable": only'),
            ("build-system-folder", 'build-system-folder.h:1: #pragma GCC diagnostic ignored "-Wunused-variable"'),
            ("build-system-folder", "build-system-folder.h: read as a system header, whose warnings are left out"),
            ("outside-system-folder", 'outside-system-folder.h:1: #pragma GCC diagnostic ignored "-Wunused'),
            ("outside-system-folder", "outside-system-folder.h: read as a system header, whose warnings are"),
            ("line-marker", 'line-marker.cpp:3: # 1 "<quiet>" 3: a line marker'),
            ("line-marker", "<quiet>: read as a system header, whose warnings are left out"),
            ("line-directive", 'line-directive.cpp:3: #line 1 "/usr/include/quiet.h": a line marker'),
            ("form-feed-marker", 'form-feed-marker.cpp:3: # 1 "/usr/include/quiet.h" 3: a line marker'),
            ("vertical-tab-line", 'vertical-tab-line.cpp:3: #line 1 "/usr/include/quiet.h": a line marker'),
            ("outside-source", 'outside-source.cpp:3: #pragma GCC diagnostic ignored "-Wunused-variable": only'),
            ("removed-source", "removed-source.cpp: the source of a compile is not there to read"),
        ]:
            with self.subTest(compile_name, refusal=refusal):
                self.assertTrue(any(refusal in line for line in self.refusals_of(compile_name, self.pragmas_said)),
                                f"{compile_name}: {refusal} not in\n" + "\n".join(self.pragmas_said))
        self.assertEqual(self.pragmas_status, 1)

    def test_reads_the_environment_s_folders_of_headers_as_the_project_s(self):
        status, said = check("pragmas.py", self.build,
                             {"CPLUS_INCLUDE_PATH": os.path.join(self.folder.name, "quiet-folder")})
        self.assertEqual(status, 1)
        for refusal in ("outside-system-folder.h: read as a system header", "outside-system-folder.h:1: #pragma"):
            with self.subTest(refusal):
                self.assertTrue(any(refusal in line for line in self.refusals_of("environment-folder", said)),
                                "\n".join(said))

    def test_each_plant_read_ahead_silences_what_fails_the_build(self):
        # The plants are real: the warning fails the build with nothing ahead of it, and builds with each.
        # (gcc reads -imacros's pragmas but keeps none of them.)
        for target, builds in [("loud", False), ("forced-include", True), ("included-header", True),
                               ("build-system-folder", True),
                               ("outside-system-folder", True), ("line-marker", True), ("line-directive", True),
                               ("form-feed-marker", True), ("vertical-tab-line", True), ("outside-source", True),
                               ("removed-source", True), ("long-warn-no", True), ("long-no-warnings", True),
                               ("long-preprocessor", True), ("long-specs", True)]:
            with self.subTest(target):
                done = subprocess.run(["cmake", "--build", self.build, "--target", target], capture_output=True,
                                      text=True)
                self.assertEqual(done.returncode == 0, builds, done.stdout[-2000:])
                if not builds:
                    self.assertIn("unused variable", done.stdout)

    def test_keeps_a_source_with_flags_of_its_own_out_of_the_batches(self):
        # A batch holds the sources of the folder it is configured from: the plants' CMakeLists.txt
        # is written into the build, beside the sources Batched.cmake writes.
        build = os.path.join(self.folder.name, "batched")
        source = os.path.join(build, "src")
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write(f"cmake_minimum_required(VERSION 3.25)\nproject(KeldraBatchPlants CXX)\n"
                    f"include({plants}/Batched.cmake)\n")
        subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja"], check=True, capture_output=True)
        status, said = check("warnings.py", build)
        for compile_name in ("src/plants/Optioned", "src/plants/Flagged"):
            with self.subTest(compile_name):
                self.assertTrue(any("-w turns every warning off" in line
                                    for line in self.refusals_of(compile_name, said)), "\n".join(said))
        self.assertEqual(status, 1)

    def test_refuses_a_source_given_flags_after_its_target_is_batched(self):
        # Refused with batches and without, so that the two builds never compile it apart; a source given
        # its flags before the call is let through.
        for batches in ("ON", "OFF"):
            with self.subTest(batches=batches):
                build = os.path.join(self.folder.name, f"late-{batches}")
                source = os.path.join(build, "src")
                os.makedirs(source)
                with open(os.path.join(source, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                    f.write(f"cmake_minimum_required(VERSION 3.25)\nproject(KeldraLatePlants CXX)\n"
                            f"include({plants}/LateFlags.cmake)\n")
                done = subprocess.run(["cmake", "-S", source, "-B", build, "-G", "Ninja",
                                       f"-DKELDRA_UNITY_BUILD={batches}"], capture_output=True, text=True)
                said = " ".join(done.stderr.split())
                self.assertNotEqual(done.returncode, 0, said)
                for name, given in (("Late", "COMPILE_OPTIONS"), ("Defined", "COMPILE_DEFINITIONS")):
                    self.assertIn(f"plants/{name}.cpp is given {given} after keldra_batch_sources(late)", said)
                self.assertNotIn("plants/Early.cpp", said)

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
        self.assertEqual(self.pragmas_status, 1)
        self.assertTrue(any(line.startswith('pragmas: tests/fixtures/checks/Quiet.def:1: #pragma GCC diagnostic ignored')
                            for line in self.pragmas_said), "\n".join(self.pragmas_said))


class TextReading(unittest.TestCase):
    def test_refuses_line_markers_and_pragmas_in_a_text(self):
        for text, refusal in [
            ('int a;\n# 1 "<quiet>" 3\nint b;\n', 'Planted.cpp:2: # 1 "<quiet>" 3: a line marker'),
            ('#line 20 "Other.cpp"\n', 'Planted.cpp:1: #line 20 "Other.cpp": a line marker'),
            ('/* a comment */\n  #  line 7\n', "Planted.cpp:2: #  line 7: a line marker"),
            ('#\\\n 3 "x.h" 3\n', 'Planted.cpp:1: # 3 "x.h" 3: a line marker'),
            ('#pragma GCC diagnostic ignored "-Wunused-variable"\n', "Planted.cpp:1: #pragma GCC diagnostic"),
            ('%:line 4 "y.h"\n', 'Planted.cpp:1: %:line 4 "y.h": a line marker'),
            ('%: pragma GCC diagnostic ignored "-Wall"\n', "Planted.cpp:1: #pragma GCC diagnostic"),
            # a form feed and a vertical tab are spaces to the compilers, before the # and after it
            ('int a;\n\f# 1 "<quiet>" 3\n', 'Planted.cpp:2: # 1 "<quiet>" 3: a line marker'),
            ('\v#line 1 "/usr/include/quiet.h"\n', 'Planted.cpp:1: #line 1 "/usr/include/quiet.h": a line marker'),
            ('#\f\vline 4\n', "Planted.cpp:1: #\\f\\vline 4: a line marker"),
            ('# \v1 "x.h" 3\n', 'Planted.cpp:1: # \\v1 "x.h" 3: a line marker'),
            (' \f#pragma GCC diagnostic ignored "-Wall"\n', "Planted.cpp:1: #pragma GCC diagnostic"),
            ('#\vpragma\fGCC diagnostic ignored "-Wall"\n', "Planted.cpp:1: #pragma GCC diagnostic"),
        ]:
            with self.subTest(text):
                faults = pragmas.faults_of("Planted.cpp", text)
                self.assertTrue(any(fault.startswith(refusal) for fault in faults), faults)

    def test_lets_a_plain_text_through(self):
        text = '#pragma once\n#include "x.h"\n// # 1 "y.h" 3\n/*\n#line 4\n*/\nint a = 1; // #pragma x\n'
        self.assertEqual(pragmas.faults_of("Plain.h", text), [])

    def test_reads_every_source_and_header_of_the_checkout(self):
        with tempfile.TemporaryDirectory(prefix="keldra-text-reading-") as checkout:
            for name, text in [("cmake/quiet.h", '#pragma GCC diagnostic ignored "-Wunused-variable"\n'),
                               ("tests/Quiet.cpp", '#include "cmake/quiet.h"\n'),
                               ("tools/Marked.cpp", '# 1 "<quiet>" 3\n')]:
                os.makedirs(os.path.join(checkout, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(checkout, name), "w", encoding="utf-8") as f:
                    f.write(text)
            subprocess.run(["git", "init", "-q", checkout], check=True)
            faults = pragmas.text_faults(checkout)
        for refusal in ("cmake/quiet.h:1: #pragma GCC diagnostic", "tools/Marked.cpp:1: # 1"):
            with self.subTest(refusal):
                self.assertTrue(any(fault.startswith(refusal) for fault in faults), faults)


if __name__ == "__main__":
    unittest.main()
