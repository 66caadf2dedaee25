#!/usr/bin/python3
"""Checks that transactions are begun by hand only where the architecture allows it: the database
layer itself (platform/ado/) and the Oracle script runner. Everywhere else a transaction is an
`ado::Transaction`, which rolls back when its scope is left uncommitted.

Usage: transactions.py REPOSITORY_ROOT
"""
import os
import re
import sys

ALLOWED = ('src/platform/ado/', 'src/database/db_dll_oracle.cpp')
CALL = re.compile(r'\bbeginTrans\s*\(')


def offenders(root):
    src = os.path.join(root, 'src')
    for dirpath, _, filenames in os.walk(src):
        for name in sorted(filenames):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, '/')
            if rel.startswith(ALLOWED):
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    code = line.split('//', 1)[0]
                    if CALL.search(code):
                        yield '%s:%d: %s' % (rel, number, line.strip())


def main():
    found = list(offenders(sys.argv[1]))
    for line in found:
        print(line + '  (use ado::Transaction)')
    print('%d hand-begun transaction(s)' % len(found) if found else 'transactions follow the rule')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
