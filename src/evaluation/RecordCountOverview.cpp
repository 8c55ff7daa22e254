/*
 * Counts what is stored for one school and lays it out row by row: stored records, those already
 * checked and those free of errors, followed by the totals. Every count goes through one query
 * object and is written by reference into the result, so a row's cells can be filled in several
 * steps. The school context and the school form decide which rows are visible, and hidden rows are
 * mostly not queried. The first cells are filled before the check cells, with the examination
 * row's visibility settled late, after its count is in place.
 */
#include "evaluation/RecordCountOverview.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "core/database/DomainFunctions.h"
#include "evaluation/Evaluation.h"
#include "maintenance/CodeRemapping.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"

namespace evaluation {

using namespace criteria;
using Queries = errors::RecordCountQueries;

RecordCountOverview ComputeRecordCountOverview(Evaluation& ev)
{
    core::App& app = ev.app;
    const core::SchoolContext& s = app.school;
    // The form code is two characters wide and padded with a blank, so "G " must be trimmed before
    // it is compared.
    const bool primary = ev.SchoolFormCode.trimmed() == u"G";
    Queries q(app);
    RecordCountOverview o;
    // Returns a reference into the result; with a copy the cells written below would be lost.
    const auto row = [&o](OverviewRow r) -> OverviewLine& { return o.row(r); };
    const auto number = [](int n) { return QString::number(n); };

    const QString directoryForm = q.directory(QStringLiteral("SF"));

    // Record counts.
    q.mainFormCounts(o);

    // School data: the religion rows and the deferral row with entries.
    OverviewLine& schoolData = row(OverviewRow::SchoolData);
    schoolData.visible = !s.IsAdultEducationCollege;
    if (schoolData.visible) {
        // The row stands for two tables, so its cells are sums: 2 religion rows and 3 deferral
        // rows give "5".
        schoolData.cells[0] = number(q.count(QStringLiteral("Satz42"), SchoolDataPart1())
                                     + q.count(QStringLiteral("Satz43"), SchoolDataPart2()));
    }
    OverviewLine& leavers = row(OverviewRow::Leavers);
    // Leavers are left out for the form "G"; the flag also guards the checked cells further down.
    leavers.visible = !primary;
    if (leavers.visible)
        leavers.cells[0] = number(q.count(QStringLiteral("Satz51")));
    OverviewLine& examination = row(OverviewRow::Examination);
    // Counted before it is known whether the row is shown; examinationRowShown decides that below.
    examination.cells[0] = number(q.count(QStringLiteral("Satz93")));

    q.mainFormChecks(o);

    if (schoolData.visible) {
        // The same criteria as for the first cell with the checked condition appended, so the cell
        // counts a subset of it.
        const int checked = q.count(QStringLiteral("Satz42"), SchoolDataPart1() + Checked())
                            + q.count(QStringLiteral("Satz43"), SchoolDataPart2() + Checked());
        schoolData.cells[1] = number(checked);
        // Without checked rows the third query is skipped and the cell keeps what it had. A
        // failing count of -1 takes the same way.
        if (checked > 0)
            schoolData.cells[2] = number(q.count(QStringLiteral("Satz42"), SchoolDataPart1() + ErrorFree())
                                         + q.count(QStringLiteral("Satz43"), SchoolDataPart2() + ErrorFree()));
    }
    if (leavers.visible) {
        const int checked = q.count(QStringLiteral("Satz51"), Checked());
        leavers.cells[1] = number(checked);
        if (checked > 0)
            leavers.cells[2] = number(q.count(QStringLiteral("Satz51"), ErrorFreeFlat()));
    }

    // Migration history.
    OverviewLine& migration = row(OverviewRow::Migration);
    migration.visible = !s.IsAdultEducationCollege && !s.IsWaldorfSchool;
    if (!migration.visible) {
        migration.cells[0].clear();
    } else if (const int m = q.count(QStringLiteral("Satz98")); m == 0) {
        // Having no history is a valid state and is put in words. A failing count is -1, not 0, so
        // it goes on to the numeric branch and is shown there.
        migration.cells = {QStringLiteral("keine Angaben"), QStringLiteral(" - "), QStringLiteral(" - ")};
    } else {
        migration.cells[0] = number(m);
        migration.cells[1] = number(q.count(QStringLiteral("Satz98"), Checked()));
        migration.cells[2] = number(q.count(QStringLiteral("Satz98"), ErrorFree()));
    }

    // Boarding places.
    OverviewLine& boarding = row(OverviewRow::Boarding);
    boarding.cells[2].clear();
    if (const QString x = q.lookup(QStringLiteral("X97INT"), QStringLiteral("Satz97")); !x.isEmpty()) {
        const double code = platform::db::vbaVal(x);
        // Code 0 means no boarding school and 1 to 3 mean one; another number, such as 4, reads as
        // not stated, just as an empty value does in the other branch.
        boarding.cells[0] = code == 0                             ? QStringLiteral("kein Internat")
                            : (code == 1 || code == 2 || code == 3) ? QStringLiteral("Internat")
                                                                    : QStringLiteral("keine Angabe");
        boarding.cells[1] = number(q.count(QStringLiteral("Satz97"), Checked()));
        boarding.cells[2] = number(q.count(QStringLiteral("Satz97"), ErrorFreeFlat()));
    } else {
        boarding.cells = {QStringLiteral("keine Angabe"), QStringLiteral("   "), QStringLiteral("   ")};
    }

    // German support groups.
    OverviewLine& support = row(OverviewRow::GermanSupport);
    support.visible = !s.IsAdultEducationCollege;
    if (support.visible) {
        if (maintenance::HasGermanSupportGroupData(app)) {
            // The row says whether support group data exists, so the first cell is a fixed, padded
            // 1 and not a count.
            support.cells[0] = QStringLiteral("           1");
            support.cells[1] = number(q.count(QStringLiteral("Satz90"), Checked()));
            support.cells[2] = number(q.count(QStringLiteral("Satz90"), ErrorFreeFlat()));
        } else {
            support.cells = {QStringLiteral("keine Angabe"), QStringLiteral("   "), QStringLiteral("   ")};
        }
    }

    q.classSheet(row(OverviewRow::Training), s.IsVocationalCollege, QStringLiteral("S3"),
                 QStringLiteral("AUSB-Gesamtfehler"));

    // The examination row: its checked rows are counted whenever it is shown.
    examination.visible = q.examinationRowShown(ev.SchoolFormCode, directoryForm);
    if (examination.visible) {
        q.checkedCells(examination, QStringLiteral("Satz93"), {});
        // Compared with "greater than 0", so a failing count of -1 does not raise the message.
        if (q.findings(QStringLiteral(" And Id = 'Abi gesamt' AND (art = '1' OR art = '2')")) > 0)
            o.message = QStringLiteral("Bitte die Schülersummen in den Abiturprüfungsergebnissen prüfen");
    }

    // Totals.
    q.teacherAndClassTotals(o);
    // Totals 10 and 11 are queried only for the kinds of school that show them; the show flags
    // tell the window whether the values mean anything.
    o.showInclusion = s.IsGeneralSchool;
    if (o.showInclusion)
        o.totals[10] = OverviewNumber(q.sum(QStringLiteral("K81S"), QStringLiteral("Satz81"),
                                            QStringLiteral(" And Not IsNull(K81FSP) And Not Trim(K81FSP) = ''")));
    o.showCare = s.IsGeneralSchool || s.IsSpecialNeedsSchool;
    if (o.showCare)
        o.totals[11] = OverviewNumber(q.sum(QStringLiteral("K87BS"), QStringLiteral("Satz87"),
                                            QStringLiteral(" And Not K87OF = '0'")));
    o.setTimeCaptions(platform::db::vbaVal(ev.TimeModelCode) == 1);
    return o;
}

}  // namespace evaluation
