#!/usr/bin/env python3
"""Rewrites every quoted include of a project header to its path from the source root.

  tools/root_includes.py BUILD_DIR [--dry-run]

Each include is resolved as the compiler resolved it under the old layout
(beside the including file first, then the translation unit's -I folders in
order, read from BUILD_DIR/compile_commands.json), so a name that stood in
two libraries keeps the header it reached. Files no translation unit reaches
fall back to: beside, their own library's root, tests/support, then every
library root; a name found in more than one of those is reported and left.
Includes of generated files (moc output) stay as they are.
"""
import json
import os
import re
import shlex
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
TOP_FOLDERS = ('platform', 'foundation', 'office', 'placement', 'companies', 'messaging', 'tax',
               'cms', 'organiser', 'shell', 'callmark', 'tests', 'bench', 'tools')
INCLUDE = re.compile(r'^(\s*#\s*include\s+)"([^"]+)"')
ENDINGS = ('.cpp', '.h', '.inc')


def in_tree(path):
    rel = os.path.relpath(path, ROOT)
    return not rel.startswith('..') and rel.split(os.sep)[0] in TOP_FOLDERS


def include_dirs(command):
    args = shlex.split(command)
    dirs = []
    for i, arg in enumerate(args):
        if arg == '-I':
            dirs.append(args[i + 1])
        elif arg.startswith('-I'):
            dirs.append(arg[2:])
    return [os.path.abspath(d) for d in dirs]


def find(including, name, dirs):
    for folder in [os.path.dirname(including)] + dirs:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def includes_of(path):
    with open(path, encoding='utf-8', errors='surrogateescape') as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(2)


def walk_units(build):
    """(file, line) -> set of headers the compiler reached from it."""
    resolved = {}
    with open(os.path.join(build, 'compile_commands.json')) as f:
        units = json.load(f)
    for unit in units:
        source = os.path.abspath(unit['file'])
        if not in_tree(source):
            continue
        dirs = include_dirs(unit['command'])
        seen = set()
        stack = [source]
        while stack:
            path = stack.pop()
            if path in seen:
                continue
            seen.add(path)
            for number, name in includes_of(path):
                target = find(path, name, dirs)
                if target and in_tree(target):
                    resolved.setdefault((path, number), set()).add(target)
                    stack.append(target)
    return resolved


def own_library_root(path):
    rel = os.path.relpath(path, ROOT).split(os.sep)
    if rel[0] == 'cms' and len(rel) > 2:
        return os.path.join(ROOT, rel[0], rel[1])
    return os.path.join(ROOT, rel[0])


def fallback(path, name):
    beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
    if os.path.isfile(beside):
        return beside, None
    own = os.path.normpath(os.path.join(own_library_root(path), name))
    if os.path.isfile(own):
        return own, None
    roots = [os.path.join(ROOT, 'tests', 'support')] + [os.path.join(ROOT, t) for t in TOP_FOLDERS]
    hits = sorted({os.path.normpath(os.path.join(r, name)) for r in roots
                   if os.path.isfile(os.path.join(r, name))})
    if len(hits) == 1:
        return hits[0], None
    return None, hits


def project_files():
    for top in TOP_FOLDERS:
        for folder, _, names in os.walk(os.path.join(ROOT, top)):
            for name in sorted(names):
                if name.endswith(ENDINGS):
                    yield os.path.join(folder, name)


def main():
    build = os.path.abspath(sys.argv[1])
    dry = '--dry-run' in sys.argv
    resolved = walk_units(build)
    problems = 0
    changed = 0
    for path in project_files():
        with open(path, encoding='utf-8', errors='surrogateescape') as source:
            lines = source.readlines()
        edited = False
        for index, line in enumerate(lines):
            match = INCLUDE.match(line)
            if not match:
                continue
            name = match.group(2)
            targets = resolved.get((path, index + 1))
            if targets and len(targets) > 1:
                print(f'{os.path.relpath(path, ROOT)}:{index + 1}: "{name}" reaches '
                      f'{sorted(os.path.relpath(t, ROOT) for t in targets)}')
                problems += 1
                continue
            target = next(iter(targets)) if targets else None
            if target is None:
                target, hits = fallback(path, name)
                if target is None:
                    if hits:
                        print(f'{os.path.relpath(path, ROOT)}:{index + 1}: "{name}" ambiguous {hits}')
                        problems += 1
                    continue
            new_name = os.path.relpath(target, ROOT).replace(os.sep, '/')
            if new_name != name:
                lines[index] = line.replace(f'"{name}"', f'"{new_name}"', 1)
                edited = True
        if edited:
            changed += 1
            if not dry:
                with open(path, 'w', encoding='utf-8', errors='surrogateescape') as out:
                    out.writelines(lines)
    print(f'{changed} files rewritten, {problems} includes left for a hand', file=sys.stderr)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
