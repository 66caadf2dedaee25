#!/usr/bin/python3
"""Checks that every folder includes only the folders below it, and that no units include
each other in a cycle. A unit is a header and its source (same path without extension).

Usage: includes.py SOURCE_ROOT
"""
import os
import re
import sys

# Each folder and the folders it may include directly; what those may include is allowed too.
# A folder not listed here belongs to the nearest listed folder above it (platform/ado/sqlite
# is platform/ado). Folders that do not exist yet have their place already.
ALLOWED = {
    'platform/text': [],
    'platform/ui': [],
    'platform/shell': ['platform/text'],
    'platform/ado/rewrite': [],
    'platform/ado': ['platform/text', 'platform/shell', 'platform/ado/rewrite'],
    'platform/skin': ['platform/text'],
    'platform/ftp': [],
    'platform/protect': [],
    'platform/http': [],
    'platform/qr': ['platform/shell'],
    'platform/mail': [],
    'platform/report': ['platform/text', 'platform/ui', 'platform/ado'],
    'platform/sheet': ['platform/text', 'platform/shell'],
    'platform/serial': [],
    'platform/filedb': ['platform/ado', 'platform/text'],
    'errors': ['platform/text', 'platform/ui', 'platform/shell', 'platform/ado'],
    'database': ['errors'],
    'services': ['database'],
    'forms': ['services', 'platform/skin'],
    'signon': ['forms'],
    'replication': ['services', 'windows'],
    'controls/commandbar': ['platform/text', 'platform/shell', 'platform/ui', 'platform/skin'],
    'controls/grid': ['forms', 'controls/commandbar', 'windows', 'platform/sheet'],
    'controls/codesearch': ['forms'],
    'lookup': ['services', 'controls/commandbar', 'controls/grid'],
    'windows': ['forms'],
    'startup': ['signon', 'lookup', 'windows', 'printing/reports'],
    'gridhost': ['lookup', 'controls/grid', 'windows', 'signon'],
    'maps': ['startup', 'gridhost', 'lookup', 'controls/grid', 'windows', 'forms',
             'platform/filedb'],
    'printing/data': ['services', 'lookup', 'platform/qr'],
    'printing/receipts': ['printing/data', 'lookup'],
    'printing/vouchers': ['printing/receipts', 'printing/reports', 'windows',
                          'platform/serial'],
    'printing/reports': ['printing/data', 'windows', 'platform/report'],
    'mail': ['controls/commandbar', 'lookup', 'windows', 'printing/vouchers', 'platform/mail',
             'platform/http'],
    'products/services': ['forms', 'windows', 'platform/http'],
    'products/articles': ['controls/commandbar', 'controls/codesearch', 'lookup',
                          'replication', 'products/services'],
    'ftp': ['forms', 'windows', 'platform/ftp', 'platform/protect'],
    'contacts': ['startup', 'replication', 'gridhost', 'controls/grid', 'controls/commandbar',
                 'controls/codesearch', 'lookup', 'windows', 'maps', 'mail',
                 'printing/reports', 'products/articles', 'ftp'],
    'app': ['contacts', 'maps', 'startup', 'mail', 'controls/grid', 'controls/codesearch',
            'printing/reports'],
    'bench': ['contacts', 'startup', 'tests/support/dbdll', 'tests/ftp'],
    'tests/support': ['platform/ui', 'platform/shell', 'platform/text'],
    'tests/support/db': ['tests/support', 'platform/ado'],
    'tests/support/dbdll': ['tests/support/db', 'services'],
}

# Units of the platform that stand for one object model and refer to each other by design (a
# connection hands out recordsets that know their connection; the dialogs and their Qt form).
# Any other cycle fails.
KNOWN_CYCLES = [
    {'platform/ado/connection', 'platform/ado/connectiondata', 'platform/ado/field',
     'platform/ado/recordset', 'platform/ado/recordsetdata'},
    {'platform/ui/dialogs', 'platform/ui/messageboxstyle', 'platform/ui/qtdialogs'},
]

SOURCE_FOLDERS = [f for f in ALLOWED if not f.startswith('tests/')] + ['tests']
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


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


def test_folders(allowed):
    """tests/X may include what X may, and the test support that sits no higher than X."""
    reach = closure(allowed)
    extra = {}
    for folder in list(allowed):
        if folder.startswith('tests/'):
            continue
        support = 'tests/support/dbdll' if 'services' in reach[folder] else 'tests/support/db'
        extra['tests/' + folder] = [folder, support]
    # The DB_Dll fixture resets the snapshot values the database object reads.
    extra['tests/database'] = ['database', 'tests/support/dbdll']
    extra['tests/platform/odbc'] = ['platform/ado', 'tests/support/db']
    extra['tests/platform/contention'] = ['platform/ado', 'tests/support/db']
    extra['tests/platform/rewrite'] = ['platform/ado/rewrite', 'tests/support']
    # The scripts' tests run shell scripts: they need the file helpers only.
    extra['tests/scripts'] = ['tests/support']
    return {**allowed, **extra}


def source_files(root):
    for top in sorted(set(f.split('/')[0] for f in SOURCE_FOLDERS)):
        base = os.path.join(root, top)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames[:] = [d for d in dirnames if not d.startswith('.')]
            for name in filenames:
                if name.endswith(('.h', '.cpp', '.c')):
                    yield os.path.relpath(os.path.join(dirpath, name), root)


def check(root):
    allowed = test_folders(ALLOWED)
    reach = closure(allowed)
    problems = []
    edges = {}
    for path in source_files(root):
        folder = owner(path, allowed)
        if folder is None:
            problems.append(f'{path}: its folder has no place in the layer map')
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        unit = os.path.splitext(path)[0]
        for included in INCLUDE.findall(text):
            if not os.path.exists(os.path.join(root, included)):
                if os.path.exists(os.path.join(root, os.path.dirname(path), included)):
                    included = os.path.normpath(os.path.join(os.path.dirname(path), included))
                else:
                    continue
            target = owner(included, allowed)
            if target is None or target not in reach[folder]:
                problems.append(f'{path}: includes {included}, which {folder} may not include')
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
