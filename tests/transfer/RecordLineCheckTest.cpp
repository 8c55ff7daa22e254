// A refused teacher takes every further line of its code with it, up to the
// last record type of a teacher (68); lines of other teachers and of other
// record types stay.

#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordLineCheck.h"

#include <gtest/gtest.h>

using namespace transfer::reader;

namespace {

TEST(RecordLineCheckTest, EveryFurtherLineOfARefusedTeacherUpToTheLastRecordTypeIsRefusedWithIt)
{
    QStringList lines{QStringLiteral("00100002160616V650"),
                      QStringLiteral("61100003ZAHL"),  // another school's number: refused
                      QStringLiteral("61100002GUT ")};
    QStringList expected{QStringLiteral(
        "Zeile 2, Satzart 61, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002).")};
    for (int type = 62; type <= 68; ++type) {
        const QString t = QString::number(type);
        lines.append(t + u"100002GUT ");
        lines.append(t + u"100002ZAHL");
        expected.append(u"Zeile " + QString::number(lines.size()) + u", Satzart " + t + u", Feld L" + t
                        + u"LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 2 und wird mit ihr nicht übernommen.");
    }
    // The code in another letter case is the same teacher's.
    lines.append(QStringLiteral("68100002zahl"));
    expected.append(u"Zeile " + QString::number(lines.size())
                    + u", Satzart 68, Feld L68LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 2 und wird mit ihr nicht "
                      u"übernommen.");
    // A teaching line is no further line of a teacher, whatever stands there.
    lines.append(QStringLiteral("71100002ZAHL"));

    const RecordFileText text(lines);
    QStringList refused;
    for (const core::reading::RefusedLine& r :
         CheckRecordLines(text, QStringLiteral("100002"), LayoutCheck::Older))
        refused.append(core::reading::RefusedLineText(r));
    EXPECT_EQ(refused, expected);

    // With the teacher brought by another line of the file, its further
    // lines stay.
    lines.append(QStringLiteral("61100002ZAHL"));
    QStringList kept{expected.first()};
    EXPECT_EQ([&] {
        QStringList out;
        for (const core::reading::RefusedLine& r :
             CheckRecordLines(RecordFileText(lines), QStringLiteral("100002"), LayoutCheck::Older))
            out.append(core::reading::RefusedLineText(r));
        return out;
    }(),
              kept);
}

}  // namespace
