/*
 * Runs typed class keys through completion and then splits the result into grade, parallel and
 * part class, passing the same WB flag to both steps. The split works on what completion returned,
 * so a wrong completion can fail that row's split checks too. A second test covers the cleaning of
 * raw input.
 */
#include "surveys/kld/ClassKey.h"

#include <gtest/gtest.h>

using namespace surveys::kld;

namespace {

struct KeyCase {
    const char* typed;
    bool wb;
    const char* key;
    const char* grade;
    const char* parallel;  // nullptr: not set
    const char* partClass;
};

TEST(ClassKey, TypedKeysAreCompletedAndSplit)
{
    // A lone grade digit and a lone part-class digit each gain a zero: 5A1 becomes 05A01 and EF1
    // becomes EF01. 2A depends on the flag: without WB it stays a grade of its own, with WB it
    // becomes 02A, grade 02 and parallel A.
    const KeyCase cases[] = {
        {"5a", false, "05A", "05", "A", ""},
        {"5A1", false, "05A01", "05", "A", "01"},
        {"10A1", false, "10A01", "10", "A", "01"},
        {"EF1", false, "EF01", "EF", "", "01"},
        {"Q21", false, "Q201", "Q2", "", "01"},
        {"5AB", false, "05AB", "05", "AB", ""},
        {"5AB1", false, "05AB01", "05", "AB", "01"},
        {"2A", false, "2A", "2A", "", ""},
        {"2A", true, "02A", "02", "A", ""},
        {"1A1", true, "01A01", "01", "A", "01"},
        // WB colleges have no letter parallels in four- and six-character keys.
        {"01AB", true, "01AB", "01", "", ""},
        {"05", false, "05", "05", "", ""},
        {"05A01", false, "05A01", "05", "A", "01"},
        {"05AX", false, "05AX", "05", "AX", ""},
        // Seven characters fit no rule: stored as typed, the parallel unset.
        {"05ABC01", false, "05ABC01", "05", nullptr, ""},
    };
    for (const KeyCase& c : cases) {
        const QString key = CompleteClassKey(QString::fromLatin1(c.typed).toUpper(), c.wb);
        EXPECT_EQ(key, QString::fromLatin1(c.key)) << c.typed << (c.wb ? " WB" : "");
        const ClassKeyParts parts = SplitClassKey(key, c.wb);
        EXPECT_EQ(parts.grade, QString::fromLatin1(c.grade)) << c.typed;
        if (c.parallel) {
            // Has to be an ASSERT, since the next check dereferences the optional.
            ASSERT_TRUE(parts.parallel.has_value()) << c.typed;
            EXPECT_EQ(*parts.parallel, QString::fromLatin1(c.parallel)) << c.typed;
        } else {
            EXPECT_FALSE(parts.parallel.has_value()) << c.typed;
        }
        EXPECT_EQ(parts.partClass, QString::fromLatin1(c.partClass)) << c.typed;
    }
}

TEST(ClassKey, TheCopyAnswerLosesCaseAndBlanks)
{
    EXPECT_EQ(NormaliseTypedClassKey(QStringLiteral("  5 a 1 ")), QStringLiteral("5A1"));
    EXPECT_EQ(NormaliseTypedClassKey(QStringLiteral("   ")), QString());
    EXPECT_EQ(NormaliseTypedClassKey(QStringLiteral("ef 1")), QStringLiteral("EF1"));
}

}  // namespace
