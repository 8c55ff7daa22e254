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
std::pair<platform::Status, int> pairSomething();
using Step = std::function<platform::Status(int)>;
using Outcome = platform::Status;
typedef platform::Result<int> Count;
Outcome renameSomething();
Count countOther();
auto laterSomething(int school) -> platform::Status;
[[nodiscard]] auto laterCount() const -> Count;
using StepPointer = platform::Status (*)(int);
typedef platform::Result<int> (*CountPointer)();
using StepSignature = platform::Status(int);
using PlainPointer = int (*)(int);
extern CountPointer countPointer;
struct Services {
    std::function<platform::Status()> makeBackup;
    Step afterwards;
    std::function<void()> notify;
    StepPointer pointerStep;
    StepSignature* signatureStep;
    PlainPointer plainStep;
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
            ("function pointer through an alias (using)", "(void)services.pointerStep(1);"),
            ("function pointer through an alias (typedef)", "(void)countPointer();"),
            ("pointer to an alias of the function type", "(void)services.signatureStep(1);"),
            ("function pointer declared as such",
             "platform::Status (*raw)(int) = &tidyUpSomething;\n    (void)raw(1);"),
            ("function pointer taken with auto", "auto taken = &tidyUpSomething;\n    (void)taken(1);"),
            ("[[maybe_unused]] auto", "[[maybe_unused]] auto s = tidyUpSomething(1);"),
            ("[[maybe_unused]] of the type, read only where asserts are compiled out",
             "[[maybe_unused]] const platform::Status s = tidyUpSomething(1);\n    Q_ASSERT(s.ok());", 2),
            ("auto never read", "auto s = tidyUpSomething(1);"),
            ("auto read only by a cast to void", "auto s = tidyUpSomething(1);\n    (void)s;", 2),
            ("a braced alias never read", "const Count n{countOther()};"),
            ("read only after its block", "{\n        auto s = tidyUpSomething(1);\n    }\n    s.ok();", 3),
            ("only another's member of that name read", "auto s = tidyUpSomething(1);\n    store.s = 2;", 2),
            ("parenthesised", "(void)(tidyUpSomething(1));"),
            ("first branch of a conditional", "(void)(plainNumber() > 0 ? tidyUpSomething(1) : platform::Status());"),
            ("second branch of a conditional", "static_cast<void>(flag ? platform::Status() : countOther());"),
            ("a conditional in a declaration never read",
             "const auto s = flag < 0 ? platform::Status() : tidyUpSomething(2);"),
            ("an operand of a comma", "(void)(plainNumber(), tidyUpSomething(1));"),
            ("a macro that casts its argument to void",
             "#define QUIET(x) (void)(x)\n    QUIET(tidyUpSomething(1));"),
            ("a macro that hands its argument to such a macro",
             "#define QUIET(x) static_cast<void>(x)\n    #define HUSH(a, y) QUIET(y)\n    HUSH(1, kvq::countSomething());"),
            ("a macro that is a cast to void", "#define DROP (void)\n    DROP tidyUpSomething(1);"),
            ("Q_UNUSED", "Q_UNUSED(tidyUpSomething(1));"),
            ("a dereferenced pointer cast to void",
             "platform::Status (*raw)(int) = &tidyUpSomething;\n    (void)(*raw)(1);"),
            ("a dereferenced pointer called alone",
             "platform::Status (*raw)(int) = &tidyUpSomething;\n    (*raw)(1);"),
            ("a call alone", "tidyUpSomething(1);"),
            ("a call alone after a condition", "if (flag)\n        kvq::countSomething();"),
            ("a call alone in a lambda", "auto later = [&] { tidyUpSomething(1); };\n    later();", 2),
            ("a held callable called alone", "services.makeBackup();"),
            ("a lambda of such a result called alone",
             "auto step = [&] { return tidyUpSomething(2); };\n    step();"),
            ("a value overwritten before it is read",
             "platform::Status s = tidyUpSomething(1);\n    s = tidyUpSomething(2);\n    use(s);", 2),
            ("a value given last and never read",
             "platform::Status s = tidyUpSomething(1);\n    use(s);\n    s = tidyUpSomething(2);", 4),
            ("a lambda returning one into a callable of none",
             "services.notify = [&] { return tidyUpSomething(1); };"),
            ("a lambda returning one into a std::function<void()>",
             "std::function<void()> step = [&] {\n        return kvq::countSomething();\n    };", 3),
            ("a pair whose Status is never read", "auto p = pairSomething();\n    use(p.second);", 2),
            ("a binding of a pair's Status never read", "auto [status, n] = pairSomething();\n    use(n);", 2),
            ("a pair of that type whose Status is never read",
             "std::pair<platform::Status, int> p{tidyUpSomething(1), 2};\n    use(p.second);", 2),
        ]
        for name, call, *line in cases:
            with self.subTest(name):
                code, out = self.run_check(f"void f(Services& services, Store& store) {{\n    {call}\n}}\n")
                self.assertEqual(code, 1, out)
                # The line of the discard: the last of the call unless the case names it.
                line = line[0] if line else 2 + call.count(chr(10)) - call.count('static_cast< void')
                self.assertIn(f"src/kvq/Use.cpp:{line}:", out)

    def test_other_discards_pass(self):
        code, out = self.run_check("""
            void f(kvq::Store& st, Services& services, int unused, bool flag) {
                (void)plainNumber();
                (void)st.looksFine();
                static_cast<void>(plainNumber());
                std::ignore = st.looksFine();
                auto quiet = [&] { return plainNumber(); };
                (void)quiet();
                (void)unused;
                // (void)tidyUpSomething(1); in a comment
                const char* t = "(void)tidyUpSomething(1);";
                (void)services.plainStep(1);
                int (*plain)(int) = &plainNumber;
                (void)plain(1);
                [[maybe_unused]] auto n = plainNumber();
                auto m = plainNumber();
                (void)(flag ? plainNumber() : 0);
                (void)(countSomething().ok() ? plainNumber() : 0);
                (void)(unused);
                #define QUIET(x) (void)(x)
                QUIET(plainNumber());
                Q_UNUSED(unused);
                auto s = tidyUpSomething(1);
                if (!s.ok())
                    return;
                if (auto r = kvq::countSomething())
                    return;
                if (const auto done = tidyUpSomething(2); done.ok())
                    return;
                const Count c{countOther()};
                {
                    show(c);
                }
                auto kept = tidyUpSomething(3);
                later([kept] { return kept; });
            }
            Status g() {
                auto s = tidyUpSomething(1);
                return s;
            }
            Status h(Services& services, kvq::Store& st, bool flag) {
                plainNumber();
                st.looksFine();
                services.notify();
                services.notify = [&] { plainNumber(); };
                std::function<void()> quiet = [&] { return plainNumber(); };
                platform::Status s = tidyUpSomething(1);
                if (flag)
                    s = tidyUpSomething(2);
                use(s);
                platform::Status t = platform::Status();
                while (flag) {
                    if (!t.ok())
                        break;
                    t = tidyUpSomething(3);
                }
                platform::Status u = tidyUpSomething(4);
                if (u.ok())
                    u = tidyUpSomething(5);
                else
                    u = tidyUpSomething(6);
                use(u);
                auto p = pairSomething();
                use(p.first);
                auto [status, n] = pairSomething();
                use(status);
                std::pair<platform::Status, int> q{tidyUpSomething(7), 2};
                return q.first;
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
    """The real src/ with its lists passes, each shape planted in a copy of it
    is refused, and the neighbours of the newer shapes pass."""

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
    # More shapes, each in a file of its own beside the others, so that one
    # run sees them all; and the neighbours of those shapes, which must pass.
    # file: (the line of the discard, the code)
    PLANTED_FILES = {
        "PlantedPointer.cpp": (5, "using PlantedPointer = platform::Status (*)(core::App&);\n"
                                  "void PlantedA(core::App& app)\n{\n    PlantedPointer step = &ClearBoardingData;\n"
                                  "    (void)step(app);\n}\n"),
        "PlantedMaybeUnused.cpp": (3, "void PlantedB(core::App& app)\n{\n"
                                      "    [[maybe_unused]] auto s = ClearBoardingData(app);\n}\n"),
        "PlantedUnread.cpp": (3, "void PlantedC(core::App& app)\n{\n    auto s = ClearBoardingData(app);\n}\n"),
        "PlantedTernary.cpp": (3, "void PlantedD(core::App& app, bool quick)\n{\n"
                                  "    (void)(quick ? platform::Status() : ClearBoardingData(app));\n}\n"),
        "PlantedMacro.cpp": (4, "#define PLANTED_QUIET(x) (void)(x)\nvoid PlantedE(core::App& app)\n{\n"
                                "    PLANTED_QUIET(ClearBoardingData(app));\n}\n"),
        "PlantedOverwritten.cpp": (3, "platform::Status PlantedG(core::App& app)\n{\n"
                                      "    platform::Status s = ClearBoardingData(app);\n"
                                      "    s = ClearBoardingData(app);\n    return s;\n}\n"),
        "PlantedWrapper.cpp": (3, "void PlantedH(core::App& app, std::function<void()>& later)\n{\n"
                                  "    later = [&app] { return ClearBoardingData(app); };\n}\n"),
        "PlantedPair.cpp": (3, "int PlantedI(core::App& app)\n{\n"
                               "    std::pair<platform::Status, int> p{ClearBoardingData(app), 2};\n"
                               "    return p.second;\n}\n"),
        "PlantedDeref.cpp": (4, "void PlantedJ(core::App& app)\n{\n"
                                "    platform::Status (*step)(core::App&) = &ClearBoardingData;\n"
                                "    (*step)(app);\n}\n"),
        "PlantedBare.cpp": (3, "void PlantedK(core::App& app)\n{\n    ClearBoardingData(app);\n}\n"),
    }
    PASSING_FILE = ("platform::Status PlantedF(core::App& app, int unused, std::function<void()>& later)\n{\n"
                    "    PlantedPointer step = &ClearBoardingData;\n    PLANTED_QUIET(unused);\n"
                    "    (void)(unused > 0 ? 1 : 2);\n    if (platform::Status s = ClearBoardingData(app); !s.ok())\n"
                    "        return s;\n    later = [&app] { core::ShowFailureOf(app, QString(), ClearBoardingData(app)); };\n"
                    "    platform::Status kept = ClearBoardingData(app);\n    if (!kept.ok())\n"
                    "        kept = ClearBoardingData(app);\n    if (!kept.ok())\n        return kept;\n"
                    "    auto done = (*step)(app);\n    return done;\n}\n")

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
            folder = Path(root, "src", "transfer")
            for name, (_, planted) in self.PLANTED_FILES.items():
                Path(folder, name).write_text(planted, encoding="utf-8")
            Path(folder, "PlantedPassing.cpp").write_text(self.PASSING_FILE, encoding="utf-8")
            done = subprocess.run([sys.executable, str(SCRIPT), root], capture_output=True, text=True)
            self.assertEqual(done.returncode, 1, done.stdout)
            for name, (line, planted) in self.PLANTED_FILES.items():
                with self.subTest(planted):
                    self.assertIn(f"src/transfer/{name}:{line}:", done.stdout)
            # A function after a macro's definition is named by its own header.
            self.assertIn("[src/transfer/PlantedMacro.cpp | PlantedE | (ClearBoardingData(app))]", done.stdout)
            self.assertNotIn("PlantedPassing.cpp", done.stdout)
            self.assertEqual(sum(line.startswith("src/transfer/Planted") for line in done.stdout.splitlines()),
                             len(self.PLANTED_FILES), done.stdout)

if __name__ == "__main__":
    unittest.main()
