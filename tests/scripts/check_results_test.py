#!/usr/bin/env python3
"""scripts/check-results on small source trees: a (void), static_cast<void>
or std::ignore on a call whose declared result is a Status or a Result is
refused whatever the function is named and however the result type is
written, other discards pass, and an allow-list entry lets one place through
(its file, function and call) only while it matches. Last, the real tree
passes, and each shape planted in a copy of it is refused."""

import shutil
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
using Outcome = platform::Status;
typedef platform::Result<int> Count;
Outcome renameSomething();
Count countOther();
auto laterSomething(int school) -> platform::Status;
[[nodiscard]] auto laterCount() const -> Count;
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
            ("function returning an alias of Status (using)", "(void)renameSomething();"),
            ("function returning an alias of Result (typedef)", "(void)countOther();"),
            ("trailing return type", "(void)laterSomething(3);"),
            ("trailing return type through an alias", "(void)store.laterCount();"),
            ("static_cast<void>", "static_cast<void>(tidyUpSomething(1));"),
            ("static_cast<void> over lines", "static_cast< void >(\n        tidyUpSomething(1));"),
            ("std::ignore", "std::ignore = kvq::countSomething();"),
            ("( void ) with spaces", "( void ) tidyUpSomething(1);"),
            ("lambda with a written result type",
             "auto step = [&](int a) -> platform::Status { return tidyUpSomething(a); };\n    (void)step(1);"),
            ("lambda whose return hands on a Status",
             "auto step = [&] { return tidyUpSomething(2); };\n    (void)step();"),
            ("lambda whose return makes a Status",
             "const auto step = [](int) mutable { return platform::Status::Ok(); };\n    std::ignore = step(1);"),
        ]
        for name, call in cases:
            with self.subTest(name):
                code, out = self.run_check(f"void f(Services& services, Store& store) {{\n    {call}\n}}\n")
                self.assertEqual(code, 1, out)
                self.assertIn(f"src/kvq/Use.cpp:{2 + call.count(chr(10)) - call.count('static_cast< void')}:", out)

    def test_other_discards_pass(self):
        code, out = self.run_check("""
            void f(kvq::Store& s, int unused) {
                (void)plainNumber();
                (void)s.looksFine();
                static_cast<void>(plainNumber());
                std::ignore = s.looksFine();
                auto quiet = [&] { return plainNumber(); };
                (void)quiet();
                (void)unused;
                // (void)tidyUpSomething(1); in a comment
                const char* t = "(void)tidyUpSomething(1);";
            }
            """)
        self.assertEqual(code, 0, out)

    def test_an_allow_entry_lets_one_place_through_by_file_function_and_call(self):
        body = "void f() {\n    (void)tidyUpSomething(7);\n}\n"
        entry = "src/kvq/Use.cpp | f | tidyUpSomething(7) | a reason\n"
        code, out = self.run_check(body, entry)
        self.assertEqual(code, 0, out)
        code, out = self.run_check("void f() {}\n", entry)
        self.assertEqual(code, 1)
        self.assertIn("matches no place", out)
        cases = [
            ("a second equal discard in the same function",
             "void f() {\n    (void)tidyUpSomething(7);\n    if (true)\n        (void)tidyUpSomething(7);\n}\n",
             entry, "Use.cpp:4:"),
            ("the same discard in another function",
             "void f() {\n    (void)tidyUpSomething(7);\n}\nvoid g() {\n    (void)tidyUpSomething(7);\n}\n",
             entry, "Use.cpp:5:"),
            ("the same discard in a member of that name",
             "void Store::f() {\n    (void)tidyUpSomething(7);\n}\n", entry, "Use.cpp:2:"),
            ("a piece of the call only", body, "src/kvq/Use.cpp | f | tidyUpSomething( | a reason\n", "Use.cpp:2:"),
            ("another file", body, "src/kvq/Other.cpp | f | tidyUpSomething(7) | a reason\n", "Use.cpp:2:"),
        ]
        for name, source, allow, refused in cases:
            with self.subTest(name):
                code, out = self.run_check(source, allow)
                self.assertEqual(code, 1, out)
                self.assertIn(refused, out)
        # Two equal discards in one function need two entries; a discard in a
        # lambda, a constructor with member initialisers or a destructor
        # belongs to the function that holds it.
        twice = ("Store::Store() : m_a{1}, m_b(2) {\n    auto later = [&] {\n        (void)tidyUpSomething(7);\n"
                 "    };\n    (void)tidyUpSomething(7);\n}\nStore::~Store()\n{\n    (void)tidyUpSomething(7);\n}\n")
        entries = ("src/kvq/Use.cpp | Store::Store | tidyUpSomething(7) | a reason\n" * 2
                   + "src/kvq/Use.cpp | Store::~Store | tidyUpSomething(7) | a reason\n")
        code, out = self.run_check(twice, entries)
        self.assertEqual(code, 0, out)
        code, out = self.run_check(twice, entries.split("\n", 1)[1])
        self.assertEqual(code, 1, out)
        self.assertIn("Use.cpp:5:", out)

    def test_a_place_not_yet_reviewed_passes_only_while_it_is_listed_and_stays(self):
        body = "void f() {\n    (void)tidyUpSomething(7);\n}\n"
        pending = "src/kvq/Use.cpp | f | tidyUpSomething(7)\n"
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


class CheckResultsOnTheTreeTest(unittest.TestCase):
    """The real src/ with its lists passes, and each shape planted in a copy
    of it is refused."""

    PLANTED = [
        # A fourth save() beside the window's three listed ones.
        ("src/surveys/small/support_groups/ui/frmFoerdergruppen.cpp", "void frmFoerdergruppen::confirmClicked()\n{",
         "\n    (void)save();"),
        ("src/transfer/RecordOrder.cpp", "\n}  // namespace transfer",
         "\nvoid Planted(core::App& app)\n{\n    static_cast<void>(ClearBoardingData(app));\n}\n"),
        ("src/transfer/RecordOrder.cpp", "\n}  // namespace transfer",
         "\nvoid Planted(core::App& app)\n{\n    std::ignore = ClearBoardingData(app);\n}\n"),
        ("src/transfer/RecordOrder.cpp", "\n}  // namespace transfer",
         "\nusing PlantedOutcome = platform::Status;\nPlantedOutcome PlantedStep(core::App&);\n"
         "void Planted(core::App& app)\n{\n    (void)PlantedStep(app);\n}\n"),
        ("src/transfer/RecordOrder.cpp", "\n}  // namespace transfer",
         "\nauto PlantedStep(core::App&) -> platform::Status;\n"
         "void Planted(core::App& app)\n{\n    (void)PlantedStep(app);\n}\n"),
        ("src/transfer/RecordOrder.cpp", "\n}  // namespace transfer",
         "\nvoid Planted(core::App& app)\n{\n    const auto step = [&]() -> platform::Status { return {}; };\n"
         "    (void)step();\n}\n"),
    ]

    def setUp(self):
        self.tree = Path(__file__).resolve().parents[2]

    def copy(self, root):
        shutil.copytree(self.tree / "src", Path(root, "src"))
        Path(root, "scripts").mkdir()
        for name in ("discarded-results.allow", "discarded-results.pending"):
            shutil.copy(self.tree / "scripts" / name, Path(root, "scripts", name))

    def test_the_tree_passes_and_each_planted_shape_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            self.copy(root)
            done = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stdout)
            for path, anchor, planted in self.PLANTED:
                with self.subTest(planted.strip()):
                    file = Path(root, path)
                    original = file.read_text(encoding="utf-8")
                    self.assertIn(anchor, original)
                    file.write_text(original.replace(anchor, anchor + planted, 1), encoding="utf-8")
                    done = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
                    file.write_text(original, encoding="utf-8")
                    self.assertEqual(done.returncode, 1, done.stdout)
                    self.assertIn(path + ":", done.stdout)


if __name__ == "__main__":
    unittest.main()
