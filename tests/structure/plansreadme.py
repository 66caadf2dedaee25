#!/usr/bin/python3
"""The engine's plans README names, for each plan in its folder, the tests that prove it, and
each of those tests exists. Run with the source root; prints what is missing and fails."""
import os
import re
import sys

PLANS = 'src/platform/ado/sqlite/plans'
# What runs the plans, not a plan.
ENTRIES = ('speedplans.h', 'conditionplans.h')


def problems(root):
    folder = os.path.join(root, PLANS)
    plans = {re.search(r'^class (\w+)$', open(os.path.join(folder, f)).read(), re.M).group(1)
             for f in os.listdir(folder) if f.endswith('.h') and f not in ENTRIES}
    tests = set()
    for top, _, files in os.walk(os.path.join(root, 'tests')):
        for f in files:
            if f.endswith('.cpp'):
                text = open(os.path.join(top, f), encoding='utf-8').read()
                tests.update('%s.%s' % m for m in
                             re.findall(r'^TEST(?:_F)?\((\w+),\s*(\w+)\)', text, re.M))
    out = []
    readme = open(os.path.join(folder, 'README.md'), encoding='utf-8').read()
    named = set(re.findall(r'`(\w+\.\w+)`', readme))
    for plan in sorted(plans):
        row = re.search(r'^\| `%s` \|.*\| ([^|]*) \|$' % plan, readme, re.M)
        proving = re.findall(r'`(\w+\.\w+)`', row.group(1)) if row else []
        if not proving:
            out.append('%s: no row naming the tests that prove it' % plan)
    for test in sorted(named - tests):
        out.append('%s: named in README.md, no such test' % test)
    return out


if __name__ == '__main__':
    found = problems(sys.argv[1])
    for line in found:
        print(line)
    sys.exit(1 if found else 0)
