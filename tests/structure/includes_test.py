#!/usr/bin/python3
"""The layer check on small trees: what a folder may include follows what its targets link,
with the code at the root or under src/."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import includes  # noqa: E402

# Three layers: low <- mid <- top; each has a header; the test of mid links mid.
LAYERS = {
    'low/CMakeLists.txt': 'kq_library(low LIBS Qt6::Core)',
    'low/low.h': '',
    'low/inner/deep.h': '',
    'mid/CMakeLists.txt': '# mid (the middle)\nkq_library(mid\n    LIBS low)',
    'mid/mid.h': '#include "low/low.h"\n',
    'top/CMakeLists.txt': 'add_executable(top main.cpp)\n'
                          'target_link_libraries(top PRIVATE mid)',
    'top/main.cpp': '#include "mid/mid.h"\n#include "low/inner/deep.h"\n',
    'tests/support/CMakeLists.txt': 'kq_library(testsupport LIBS low)',
    'tests/support/fixture.h': '',
    'tests/mid/CMakeLists.txt': 'kq_test(test_mid LIBS mid)',
    'tests/mid/mid_test.cpp': '#include "mid/mid.h"\n#include "low/low.h"\n'
                              '#include "tests/support/fixture.h"\n',
}

CASES = [
    ('linked and reached through a link', {}, []),
    ('a lower folder including a higher one', {'low/up.h': '#include "mid/mid.h"\n'},
     ['low/up.h: includes mid/mid.h, which low does not link']),
    ('code including the test support', {'mid/mid.cpp': '#include "tests/support/fixture.h"\n'},
     ['mid/mid.cpp: includes tests/support/fixture.h, which mid does not link']),
    ('a test including above what it tests', {'tests/mid/more_test.cpp': '#include "top/x.h"\n',
                                              'top/x.h': ''},
     ['tests/mid/more_test.cpp: includes top/x.h, which tests/mid does not link']),
    ('a relative include', {'mid/mid.cpp': '#include "mid.h"\n#include "../top/x.h"\n',
                            'top/x.h': ''},
     ['mid/mid.cpp: includes top/x.h, which mid does not link']),
    ('a source compiled from another folder',
     {'top/CMakeLists.txt': 'set(lib ${CMAKE_SOURCE_DIR}/tests/support)\n'
                            'add_executable(top main.cpp ${lib}/fixture.cpp)\n'
                            'target_link_libraries(top PRIVATE mid)',
      'top/main.cpp': '#include "tests/support/fixture.h"\n'}, []),
    ('a source added to a test from the folder it tests',
     {'tests/top/CMakeLists.txt': 'kq_test(test_top)\n'
                                  'target_sources(test_top PRIVATE ${CMAKE_SOURCE_DIR}/top/x.cpp)',
      'tests/top/x_test.cpp': '#include "top/x.h"\n', 'top/x.h': ''}, []),
    ('a helper of the folder, and sources found by a pattern',
     {'top/CMakeLists.txt': 'function(kq_tool name)\nendfunction()\n'
                            'file(GLOB fixture CONFIGURE_DEPENDS '
                            '${CMAKE_SOURCE_DIR}/tests/support/*.cpp)\n'
                            'kq_tool(top SOURCES main.cpp ${fixture} LIBS mid)',
      'top/main.cpp': '#include "tests/support/fixture.h"\n#include "low/low.h"\n'}, []),
    ('a folder without a target', {'loose/x.h': ''},
     ['loose/x.h: its folder has no target in the build files']),
    ('units in a cycle', {'mid/a.h': '#include "mid/b.h"\n', 'mid/b.h': '#include "mid/a.h"\n'},
     ['units include each other in a cycle: mid/a -> mid/b -> mid/a']),
]


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)


class LayerCheck(unittest.TestCase):
    def test_cases(self):
        for code_under_src in (False, True):
            for name, change, expected in CASES:
                with self.subTest(name, src=code_under_src), \
                        tempfile.TemporaryDirectory() as root:
                    files = {**LAYERS, **change}
                    if code_under_src:
                        files = {(p if p.startswith('tests/') else 'src/' + p): t
                                 for p, t in files.items()}
                        files['src/CMakeLists.txt'] = 'add_subdirectory(low)'
                    write(root, files)
                    self.assertEqual(includes.check(root), expected)


if __name__ == '__main__':
    unittest.main()
