#!/usr/bin/env python3
"""Headers that compile alone, and how far a changed header reaches.

  scripts/headers.py check [build]   compiles each header of the project (QuorvelCore/, QuorvelModels/,
                                     desktop/, tests/, bench/ and fuzz/) on its own (a one-line source that
                                     includes it, with -fsyntax-only and its target's flags from
                                     the build's compiles (scripts/compiles.py), without the precompiled or forced
                                     headers), every kind (.h, .hh, .hpp, .hxx, .inl, .ipp, .tpp), one
                                     compiler per core, and writes what each read to
                                     build/header-deps.json; a header in no folder it knows fails
  scripts/headers.py reach [build]   the headers changed against main's merge-base (or, on main, the last
                                     commit), each with the number of build/'s translation units that
                                     include it, directly or not (ninja's deps)

A batch build compiles several sources as one, so a header that forgets an include still compiles
there when an earlier file of its batch included it; the check finds it before the next per-file
build does. Every header is checked, CI's run too: a fault committed in any commit of a submission
is found, not only one in its last. A header that passed is not compiled again while it, every
project header it includes, its flags and the compiler stay the same; those passes are kept in
~/.cache/keldra/header-check (or $KELDRA_HEADER_CACHE), which every clone shares.
"""
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # the shared reader leaves no cache in the tree
from compiles import compiles as every_compile, dropping  # noqa: E402

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), '..'))
# Every kind of header: each compiles alone, a fragment meant for the middle of another file as well.
HEADER_KINDS = ('.h', '.hh', '.hpp', '.hxx', '.inl', '.ipp', '.tpp')

# Each folder's headers compile with the flags of the target its sources belong to: the first of the
# listed targets the build has. The fuzz harnesses are built by clang alone (build-asan/); elsewhere
# their header takes the flags of the core, which is all the harnesses link, less the fuzzer's own.
FOLDERS = [
    ('QuorvelCore', ['CMakeFiles/QuorvelCore.dir/']),
    ('QuorvelModels', ['CMakeFiles/QuorvelModels.dir/']),
    ('desktop', ['desktop/CMakeFiles/KeldraShell.dir/']),
    ('tests/support', ['tests/CMakeFiles/core-tests.dir/']),
    ('tests/core', ['tests/CMakeFiles/core-tests.dir/']),
    ('tests/models', ['tests/CMakeFiles/models-tests.dir/']),
    ('tests/programs', ['tests/CMakeFiles/programs-tests.dir/']),
    ('tests/desktop', ['tests/CMakeFiles/desktop-tests.dir/']),
    ('bench', ['bench/CMakeFiles/bench-']),
    ('fuzz', ['fuzz/CMakeFiles/fuzz-', 'CMakeFiles/QuorvelCore.dir/']),
]
# What makes a compile a build step rather than a check: its output, its source, the dependency
# file, and the headers included ahead of every source (precompiled or not), which would hide the
# very include the check looks for.
DROP_WITH_VALUE = {'-o', '-c', '-include', '-include-pch', '-x', '-MF', '-MT', '-MQ'}
DROP = {'-Winvalid-pch', '-MD', '-MMD', '-fpch-preprocess'}


def git(*args):
    return subprocess.run(['git', '-C', ROOT, *args], capture_output=True, text=True)


def target_flags(build):
    """The compiler and flags of each folder's target, from the build's compiles (ninja's graph, every
    target's), and the target each folder took them from."""
    compiles = [(str(run.output()), run.directory, run.words) for run in every_compile(ROOT, build)
                if run.words and not str(run.output()).endswith(('.gch', '.pch'))]
    flags, taken_from = {}, {}
    for folder, markers in FOLDERS:
        found = next(((marker, directory, words) for marker in markers
                      for output, directory, words in compiles if output.startswith(marker)), None)
        if found is None:
            continue
        marker, directory, words = found
        flags[folder] = (directory, dropping(words, DROP_WITH_VALUE, DROP))
        taken_from[folder] = marker
    return flags, taken_from


def headers_of(folder):
    patterns = [f'{folder}/*{kind}' for kind in HEADER_KINDS]
    listed = git('ls-files', '--cached', '--others', '--exclude-standard', '--', *patterns).stdout
    return sorted(h for h in listed.split() if os.path.isfile(os.path.join(ROOT, h)) and '/node_modules/' not in h)


def unplaced_headers():
    """The project's headers in no folder of FOLDERS: none is left unchecked for want of flags."""
    placed = tuple(folder + '/' for folder, _ in FOLDERS)
    return [h for h in headers_of('.') if not h.startswith(placed)]


def compiler_identity(compiler):
    real = os.path.realpath(shutil.which(compiler) or compiler)
    stat = os.stat(real)
    return f'{real} {stat.st_size} {stat.st_mtime_ns}'


class Contents:
    """The hash of each project file, read once a run."""

    def __init__(self):
        self.known = {}

    def __call__(self, relative):
        if relative not in self.known:
            try:
                with open(os.path.join(ROOT, relative), 'rb') as f:
                    self.known[relative] = hashlib.sha256(f.read()).hexdigest()
            except OSError:
                self.known[relative] = 'missing'
        return self.known[relative]


def key_of(header, deps, setting, contents):
    digest = hashlib.sha256(setting.encode())
    digest.update(header.encode())
    for dep in sorted(set(deps) | {header}):
        digest.update(f'\0{dep}\0{contents(dep)}'.encode())
    return digest.hexdigest()


def read_depfile(path):
    """The project files a make-style dependency file names, relative to the checkout."""
    with open(path, encoding='utf-8') as f:
        text = f.read().replace('\\\n', ' ')
    _, _, listed = text.partition(':')
    deps = []
    for word in listed.split():
        full = os.path.realpath(word)
        if full.startswith(ROOT + os.sep):
            deps.append(os.path.relpath(full, ROOT))
    return deps


def compile_alone(header, directory, flags, scratch):
    depfile = os.path.join(scratch, hashlib.sha1(header.encode()).hexdigest() + '.d')
    source = f'#include "{os.path.join(ROOT, header)}"\n'
    result = subprocess.run([*flags, '-fsyntax-only', '-MMD', '-MT', 'header', '-MF', depfile, '-x', 'c++', '-'],
                            input=source, capture_output=True, text=True, cwd=directory)
    deps = read_depfile(depfile) if result.returncode == 0 and os.path.exists(depfile) else []
    return header, result.returncode, result.stderr, deps


def cache_folder():
    """Where the passed headers are kept: shared by every clone of the user, like the compiler cache,
    since a key names the checkout's files by their place in it and their contents."""
    chosen = os.environ.get('KELDRA_HEADER_CACHE')
    if chosen:
        return chosen
    base = os.environ.get('XDG_CACHE_HOME') or os.path.join(os.path.expanduser('~'), '.cache')
    return os.path.join(base, 'keldra', 'header-check')


class Passed:
    """The headers that compiled alone: for each, a file of the last few keys it passed under, each
    with the project headers it included then. A header passes again when one of them still fits."""

    KEPT = 8

    def __init__(self, folder):
        self.folder = folder
        os.makedirs(folder, exist_ok=True)

    def path(self, header):
        return os.path.join(self.folder, hashlib.sha1(header.encode()).hexdigest() + '.json')

    def entries(self, header):
        try:
            with open(self.path(header), encoding='utf-8') as f:
                return json.load(f)
        except (OSError, ValueError):
            return []

    def holds(self, header, setting, contents):
        """The project files the header read when it passed under what still holds, or None."""
        return next((e['deps'] for e in self.entries(header)
                     if e['key'] == key_of(header, e['deps'], setting, contents)), None)

    def add(self, header, key, deps):
        entries = [e for e in self.entries(header) if e['key'] != key]
        entries = [{'key': key, 'deps': deps}] + entries[:self.KEPT - 1]
        fd, scratch = tempfile.mkstemp(dir=self.folder)
        with os.fdopen(fd, 'w', encoding='utf-8') as f:
            json.dump(entries, f)
        os.replace(scratch, self.path(header))


def check(build):
    started = time.monotonic()
    flags, taken_from = target_flags(build)
    passed = Passed(cache_folder())
    contents = Contents()
    todo, cached = [], 0
    settings, read = {}, {}
    folders = [folder for folder, _ in FOLDERS if folder in flags]
    for folder, markers in FOLDERS:
        if folder not in flags:
            print(f'headers: {folder}/ left out (no target of it in {os.path.relpath(build, ROOT)}/)')
        elif taken_from[folder] != markers[0]:
            print(f'headers: {folder}/ with the flags of {taken_from[folder]} (no {markers[0]} in '
                  f'{os.path.relpath(build, ROOT)}/)')
    unplaced = unplaced_headers()
    for header in unplaced:
        print(f'headers: {header} is in no folder the check knows (FOLDERS in scripts/headers.py)')
    every = {folder: headers_of(folder) for folder in folders}
    for folder in folders:
        directory, words = flags[folder]
        # The checkout's own folder is left out of the key, so that another clone shares it.
        setting = compiler_identity(words[0]) + '\0' + '\0'.join(words).replace(ROOT, '<checkout>')
        for header in every[folder]:
            settings[header] = setting
            deps = passed.holds(header, setting, contents)
            if deps is not None:
                cached += 1
                read[header] = deps
            else:
                todo.append((header, directory, words))
    jobs = int(os.environ.get('CMAKE_BUILD_PARALLEL_LEVEL') or os.cpu_count() or 1)
    failed = []
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = [pool.submit(compile_alone, h, d, w, scratch) for h, d, w in todo]
        for run in concurrent.futures.as_completed(runs):
            header, status, errors, deps = run.result()
            if status == 0:
                passed.add(header, key_of(header, deps, settings[header], contents), deps)
                read[header] = deps
                if errors.strip():
                    print(f'headers: {header} compiles alone, with warnings:\n{errors.rstrip()}')
            else:
                failed.append((header, errors))
    # What each header read, for the include checks (scripts/includes.py): the same records as ninja's
    # deps give of each object.
    with open(os.path.join(build, 'header-deps.json'), 'w', encoding='utf-8') as f:
        json.dump({header: sorted(set(deps) - {header}) for header, deps in sorted(read.items())}, f, indent=0)
    for header, errors in sorted(failed):
        lines = errors.rstrip().splitlines()
        print(f'headers: {header} does not compile alone:')
        print('\n'.join('    ' + line for line in lines[:20]))
        if len(lines) > 20:
            print(f'    ... ({len(lines) - 20} more lines)')
    print(f'headers: {cached + len(todo)} headers, {len(todo)} compiled alone '
          f'({cached} unchanged since they passed), {len(failed)} fail, in {time.monotonic() - started:.0f}s '
          f'on {jobs} jobs')
    return 1 if failed or unplaced else 0


def changed_files():
    """The files changed by the work in hand, and what they are compared with: main's merge-base,
    or on main with nothing uncommitted, the last commit."""
    base = None
    for branch in ('main', 'origin/main'):
        found = git('merge-base', 'HEAD', branch)
        if found.returncode == 0:
            base = found.stdout.strip()
            break
    head = git('rev-parse', 'HEAD').stdout.strip()
    clean = git('status', '--porcelain', '--untracked-files=no').stdout.strip() == ''
    label = "main's merge-base"
    if base is None or (base == head and clean):
        last = git('rev-parse', '--verify', '--quiet', 'HEAD~1')
        if last.returncode != 0:
            return None, []
        base, label = last.stdout.strip(), 'the last commit'
    listed = git('diff', '--name-only', base).stdout.split()
    listed += git('ls-files', '--others', '--exclude-standard').stdout.split()
    return f'{label} ({base[:8]})', sorted(set(listed))


def changed_headers():
    label, files = changed_files()
    return label, [f for f in files if f.endswith(HEADER_KINDS) and os.path.isfile(os.path.join(ROOT, f))]


def translation_units(build):
    """Each object file of the build, with the set of files its compile read (ninja's deps), as paths
    from the checkout's root."""
    deps = subprocess.run(['ninja', '-C', build, '-t', 'deps'], capture_output=True, text=True,
                          check=True).stdout
    current, files = None, set()
    for line in deps.splitlines():
        if line and not line[0].isspace():
            if current:
                yield current, files
            target = line.split(':', 1)[0]
            current, files = (target if target.endswith('.o') else None), set()
        elif current and line.strip():
            files.add(os.path.relpath(os.path.normpath(os.path.join(build, line.strip())), ROOT))
    if current:
        yield current, files


def reach(build):
    label, headers = changed_headers()
    if label is None:
        print('headers changed: no earlier commit to compare with')
        return 0
    if not headers:
        print(f'headers changed since {label}: none')
        return 0
    wanted = set(headers)
    counts = dict.fromkeys(headers, 0)
    objects = 0
    for _, files in translation_units(build):
        objects += 1
        for header in wanted & files:
            counts[header] += 1
    print(f'headers changed since {label}, each with the translation units of '
          f'{os.path.relpath(build, ROOT)}/ (of {objects}) that include it:')
    ranked = sorted(counts.items(), key=lambda item: (-item[1], item[0]))
    for header, count in ranked[:25]:
        print(f'{count:7d}  {header}')
    if len(ranked) > 25:
        print(f'         ... and {len(ranked) - 25} more headers')
    return 0


def main():
    args = sys.argv[1:]
    if not args or args[0] not in ('check', 'reach') or len(args) > 2:
        print(__doc__.strip())
        return 2
    build = os.path.join(ROOT, args[1] if len(args) > 1 else 'build')
    return check(build) if args[0] == 'check' else reach(build)


if __name__ == '__main__':
    sys.exit(main())
