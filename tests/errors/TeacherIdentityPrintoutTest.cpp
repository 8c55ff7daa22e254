// List 201: the office's teacher list of the school with identification
// numbers, drawn by the print preview.
#include "errors/TeacherIdentityPrintout.h"

#include "core/App.h"
#include "errors/PrintPreview.h"
#include "platform/report/ReportEvent.h"
#include "support/FakePrintEnvironment.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using platform::report::Recorder;
using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace {

// Paragraphs as "¶ text", table rows as their cells.
QStringList Printed(testing_support::InstalledSchool& t, testing_support::FakePrintEnvironment& env)
{
    Recorder recorder;
    // The list code has to stand in the app before the preview loads, as Load takes no argument
    // that names the list.
    t.app.print.PrintListCode = 201;
    errors::PrintPreview preview(t.app, env);
    // The recorder is attached between construction and Load, so that it hears the whole drawing;
    // attached later it would miss what Load had drawn.
    preview.document().SetObserver(&recorder);
    preview.Load();
    QStringList out;
    for (const ReportEvent& e : recorder.events()) {
        // Paragraphs without text are dropped, so that spacing in the layout does not reach the
        // comparison.
        if (e.kind == ReportEventKind::Paragraph && !e.text.isEmpty())
            out.append(u"¶ " + e.text);
        else if (e.kind == ReportEventKind::Table)
            for (const QStringList& row : e.table.rows)
                out.append(row.join(u'|'));
    }
    return out;
}

}  // namespace

TEST(TeacherIdentityPrintoutTest, TheSchoolsTeacherListByName)
{
    testing_support::InstalledSchool t;
    testing_support::FakePrintEnvironment env;
    // Clears whatever the installed school brings, so that the three rows added below are the
    // whole table.
    t.admin(QStringLiteral("DELETE FROM VorgabeLID"));
    const auto add = [&t](const char* school, const char* last, const char* first, const char* number) {
        t.admin(QStringLiteral("INSERT INTO VorgabeLID (zSNR, L61LNNAM, L61LVNAM, L61TT, L61MM, L61JJ, L61MW, L61LIDNR) "
                               "VALUES (?, ?, ?, '05', '06', '1970', '4', ?)"),
                {QString::fromUtf8(school), QString::fromUtf8(last), QString::fromUtf8(first),
                 QString::fromUtf8(number)});
    };
    // Weber goes in before Adler, so a printout in the order of insertion would not match the
    // expected rows.
    add("100001", "Weber", "Lea", "200");
    add("100001", "Adler", "Ina", "100");
    // This teacher of another school must not be printed; by name the row would stand between
    // Adler and Weber.
    add("100002", "Anders", "Udo", "300");
    const QStringList printed = Printed(t, env);
    const QStringList expected = {
        QStringLiteral("Nachname|Vorname|Tag|Monat|Jahr|Geschl.|Ident-Nr."),
        QStringLiteral("Adler|Ina|05|06|1970|4|100"),
        QStringLiteral("Weber|Lea|05|06|1970|4|200"),
    };
    ASSERT_TRUE(printed.contains(QStringLiteral("¶ Lehreridentnummern aus Vorgabedaten")))
        << printed.join(u'\n').toStdString();
    // Both schools' rows carry 1970, so a row of 100002 would pass this filter and break the
    // comparison.
    QStringList rows;
    for (const QString& line : printed)
        if (!line.startsWith(u"¶ ") && line.contains(u'|') && (line.startsWith(u"Nachname") || line.contains(u"1970")))
            rows.append(line);
    EXPECT_EQ(rows, expected);
}
