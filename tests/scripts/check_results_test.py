#!/usr/bin/env python3
"""scripts/check-results on small source trees: a (void) on a call whose
declared result is a Status or a Result is refused whatever the function is
named, other discards pass, and the allow-list lets a place through only
while it matches."""

import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "check-results"

HEADER = """
#pragma once
#include <functional>
namespace platform { class Status; template <typename T> class Result; }
namespace kvq {
[[nodiscard]] platform::Status tidyUpSomething(int school);
platform::Result<int> countSomething();
int plainNumber();
using Step = std::function<platform::Status(int)>;
struct Services {
    std::function<platform::Status()> makeBackup;
    Step afterwards;
    std::function<void()> notify;
};
class Store {
public:
    [[nodiscard]] static Status flushAll();
    bool looksFine() const;
};
}
"""


class CheckResultsTest(unittest.TestCase):
    def run_check(self, body, allow="", pending=""):
        with tempfile.TemporaryDirectory() as root:
            src = Path(root, "src", "kvq")
            src.mkdir(parents=True)
            Path(src, "Things.h").write_text(HEADER)
            Path(src, "Use.cpp").write_text(textwrap.dedent(body))
            Path(root, "scripts").mkdir()
            Path(root, "scripts", "discarded-results.allow").write_text(allow)
            Path(root, "scripts", "discarded-results.pending").write_text(pending)
            done = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
            return done.returncode, done.stdout

    def test_a_discarded_status_or_result_is_refused_whatever_its_name(self):
        cases = [
            ("function returning Status", "(void)tidyUpSomething(1);"),
            ("function returning Result", "(void)kvq::countSomething();"),
            ("static member returning Status", "(void)Store::flushAll();"),
            ("std::function member returning Status", "(void)services.makeBackup();"),
            ("member through an alias of such a std::function", "(void)services.afterwards(2);"),
        ]
        for name, call in cases:
            with self.subTest(name):
                code, out = self.run_check(f"void f(Services& services) {{\n    {call}\n}}\n")
                self.assertEqual(code, 1, out)
                self.assertIn("src/kvq/Use.cpp:2:", out)

    def test_other_discards_pass(self):
        code, out = self.run_check("""
            void f(kvq::Store& s, int unused) {
                (void)plainNumber();
                (void)s.looksFine();
                (void)unused;
                // (void)tidyUpSomething(1); in a comment
                const char* t = "(void)tidyUpSomething(1);";
            }
            """)
        self.assertEqual(code, 0, out)

    def test_the_allow_list_lets_a_place_through_only_while_it_matches(self):
        body = "void f() {\n    (void)tidyUpSomething(7);\n}\n"
        entry = "src/kvq/Use.cpp | tidyUpSomething | tidyUpSomething(7) | a reason\n"
        code, out = self.run_check(body, entry)
        self.assertEqual(code, 0, out)
        code, out = self.run_check("void f() {}\n", entry)
        self.assertEqual(code, 1)
        self.assertIn("matches no place", out)

    def test_a_place_not_yet_reviewed_passes_only_while_it_is_listed_and_stays(self):
        body = "void f() {\n    (void)tidyUpSomething(7);\n}\n"
        pending = "src/kvq/Use.cpp | tidyUpSomething | tidyUpSomething(7)\n"
        code, out = self.run_check(body, pending=pending)
        self.assertEqual(code, 0, out)
        # A second discard in the same file is new: refused.
        code, out = self.run_check(body.replace("}", "    (void)tidyUpSomething(8);\n}"), pending=pending)
        self.assertEqual(code, 1)
        self.assertIn("tidyUpSomething(8)", out)
        # Handled: the entry must go.
        code, out = self.run_check("void f() {}\n", pending=pending)
        self.assertEqual(code, 1)
        self.assertIn("matches no place", out)
        # A reason belongs in the allow-list, not here.
        code, out = self.run_check(body, pending=pending.strip() + " | a reason\n")
        self.assertEqual(code, 1)


if __name__ == "__main__":
    unittest.main()
