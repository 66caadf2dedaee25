#!/usr/bin/python3
"""Checks that every folder includes only what its CMake targets link, and that no units
include each other in a cycle. A unit is a header and its source (same path without extension).

The layers are written once, in the build files: a folder holding a target (kq_library,
kq_test or another kq_ helper, add_library, add_executable) may include the folders of the targets it links, and
what those may include. A test folder links what it tests, so tests/X may include what X may.
A folder without a target of its own belongs to the nearest folder above it that has one
(platform/ado/sqlite is platform/ado). Sources a target compiles from another folder make that
folder reachable too (the FTP benchmark compiles the tests' FTP server), whether named with the
target or added by target_sources.

Folders are named as the code includes them: from src/ when there is one, else from the root.

Usage: includes.py REPOSITORY_ROOT
"""
import os
import re
import sys

# Units of the platform that stand for one object model and refer to each other by design (a
# connection hands out recordsets that know their connection; the dialogs and their Qt form).
# Any other cycle fails.
KNOWN_CYCLES = [
    {'platform/ado/connection', 'platform/ado/connectiondata', 'platform/ado/field',
     'platform/ado/recordset', 'platform/ado/recordsetdata', 'platform/ado/connection_seam'},
    {'platform/ui/dialogs', 'platform/ui/messageboxstyle', 'platform/ui/qtdialogs'},
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# The project's helpers (kq_library, kq_test, a folder's own kq_… function) name their links
# after LIBS; CMake's own commands after a scope keyword.
COMMAND = re.compile(r'\b(kq_\w+|add_library|add_executable|target_link_libraries|'
                     r'target_sources)'
                     r'\s*\(([^)]*)\)', re.S)
LINK_SCOPES = {'LIBS', 'PRIVATE', 'PUBLIC', 'INTERFACE'}
SKIPPED_DIRS = {'build', 'node_modules'}


def include_roots(root):
    """Where include paths start: src/ first when it exists, then the repository root."""
    src = os.path.join(root, 'src')
    return [src, root] if os.path.isdir(src) else [root]


def folder_name(path, root):
    """A path in the repository as the code includes it (relative to its include root)."""
    path = os.path.abspath(path)
    for base in include_roots(root):
        rel = os.path.relpath(path, base)
        if not rel.startswith('..'):
            return '' if rel == '.' else rel.replace(os.sep, '/')
    return None


def walk(root, names):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames
                             if not d.startswith('.') and d not in SKIPPED_DIRS)
        for name in filenames:
            if name in names or os.path.splitext(name)[1] in names:
                yield os.path.join(dirpath, name)


def read_layers(root):
    """Each folder with a target and the folders it may include directly, from CMakeLists.txt."""
    target_folder, links, extra = {}, {}, {}

    def reached(folder, source):
        # A source compiled from another folder makes that folder reachable.
        if source.startswith('${CMAKE_SOURCE_DIR}/'):
            other = folder_name(os.path.join(
                root, os.path.dirname(source[len('${CMAKE_SOURCE_DIR}/'):])), root)
            if other:
                extra.setdefault(folder, set()).add(other)

    for path in walk(root, {'CMakeLists.txt'}):
        folder = folder_name(os.path.dirname(path), root)
        if not folder:
            continue
        with open(path, encoding='utf-8') as f:
            text = re.sub(r'#[^\n]*', '', f.read())
        for var, value in (re.findall(r'\bset\s*\(\s*(\w+)\s+([^\s)]+)\s*\)', text)
                           + re.findall(r'\bfile\s*\(\s*GLOB\w*\s+(\w+)\s+(?:CONFIGURE_DEPENDS\s+)?'
                                        r'([^\s)]+)\s*\)', text)):
            text = text.replace('${' + var + '}', value)
        for command, args in COMMAND.findall(text):
            words = args.split()
            if not words:
                continue
            name = words[0]
            # Arguments by keyword: LIBS (or a link command's list) are links, the rest sources.
            sections, current = {}, 'SOURCES'
            for w in words[1:]:
                if re.fullmatch(r'[A-Z][A-Z_]*', w):
                    current = 'LIBS' if w in LINK_SCOPES else w
                else:
                    sections.setdefault(current, []).append(w)
            if command == 'target_link_libraries':
                links.setdefault(name, set()).update(sections.get('LIBS', []))
                continue
            if command == 'target_sources':
                for source in (w for ws in sections.values() for w in ws):
                    reached(folder, source)
                continue
            target_folder[name] = folder
            links.setdefault(name, set()).update(sections.get('LIBS', []))
            if command == 'kq_test':
                links[name].add('testsupport')
            for source in (w for key, ws in sections.items() if key != 'LIBS' for w in ws):
                reached(folder, source)
    allowed = {}
    for name, folder in target_folder.items():
        deps = allowed.setdefault(folder, set())
        deps.update(target_folder[lib] for lib in links[name] if lib in target_folder)
        deps.update(extra.get(folder, ()))
        deps.discard(folder)
    return allowed


def owner(path, known):
    """The listed folder a file or folder belongs to."""
    folder = os.path.dirname(path)
    while folder:
        if folder in known:
            return folder
        folder = os.path.dirname(folder)
    return None


def closure(allowed):
    full = {}

    def reach(folder, seen):
        for dep in allowed.get(folder, []):
            if dep not in seen:
                seen.add(dep)
                reach(dep, seen)
        return seen

    for folder in allowed:
        full[folder] = reach(folder, {folder})
    return full


def source_files(root):
    for path in walk(root, {'.h', '.cpp', '.c'}):
        yield path, folder_name(path, root)


def resolve(root, name, included):
    """The include as a path from the include roots, or None when it is not ours."""
    for base in include_roots(root):
        if os.path.exists(os.path.join(base, included)):
            return os.path.normpath(included)
    local = os.path.normpath(os.path.join(os.path.dirname(name), included))
    for base in include_roots(root):
        if os.path.exists(os.path.join(base, local)):
            return local
    return None


def check(root):
    allowed = read_layers(root)
    reach = closure(allowed)
    problems = []
    edges = {}
    for path, name in source_files(root):
        folder = owner(name, allowed)
        if folder is None:
            problems.append(f'{name}: its folder has no target in the build files')
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        unit = os.path.splitext(name)[0]
        for included in INCLUDE.findall(text):
            included = resolve(root, name, included)
            if included is None:
                continue
            target = owner(included, allowed)
            if target is None or target not in reach[folder]:
                problems.append(f'{name}: includes {included}, '
                                f'which {folder} does not link')
            other = os.path.splitext(included)[0]
            if other != unit:
                edges.setdefault(unit, set()).add(other)
    problems += [f'units include each other in a cycle: {" -> ".join(c)}'
                 for c in cycles(edges) if set(c) not in KNOWN_CYCLES]
    return problems


def cycles(edges):
    """One cycle per strongly connected group of units (Tarjan)."""
    index, low, stack, on, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group) + [sorted(group)[0]])

    sys.setrecursionlimit(10000)
    for v in sorted(edges):
        if v not in index:
            visit(v)
    return found


if __name__ == '__main__':
    problems = check(sys.argv[1] if len(sys.argv) > 1 else '.')
    for p in problems:
        print(p)
    print(f'{len(problems)} include problem(s)' if problems else 'includes follow the layers')
    sys.exit(1 if problems else 0)
