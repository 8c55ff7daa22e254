/*
 * Checks the printout of a school's master data at two levels: the helpers that choose rows, code
 * texts and sections, and the finished report as an observer sees it. The helper tests walk tables
 * of cases and compare return values. The document tests let BuildSchoolDataDocument fill a
 * Document that has a Recorder attached, then search the recorded events for headings, tables and
 * styles. Both levels take the app from InstalledSchool, and the document tests set the school
 * form in t.app.school before they build, since the content depends on it.
 */
#include "school/SchoolDataPrintout.h"

#include "core/App.h"
#include "platform/report/Document.h"
#include "platform/report/ReportEvent.h"
#include "support/InstalledSchool.h"

#include <gtest/gtest.h>

using namespace school;
using testing_support::InstalledSchool;
using namespace Qt::StringLiterals;

namespace {

// Reduces rows to their first cells. Rows that are empty or have an empty first cell are skipped,
// so the first and last entry of the result stand for the first and last labelled row, which need
// not be the first and last row of the table.
QStringList labels(const QList<QStringList>& rows)
{
    QStringList out;
    for (const QStringList& row : rows)
        if (!row.isEmpty() && !row.front().isEmpty())
            out.append(row.front());
    return out;
}

core::SchoolContext schoolOf(const QString& form, bool closing)
{
    core::SchoolContext s;
    s.SchoolForm = form;
    s.SchoolIsClosing = closing;
    // Form keys are two characters wide, so a one-letter key carries a trailing blank: "S " sets
    // the special needs flag, "S" would not. The general flag is derived last, from the vocational
    // and adult education flags, so "S " and "FW" count as general too while "SB" and "WB" do not.
    s.IsVocationalCollege = form == u"BK" || form == u"SB";
    s.IsSpecialNeedsSchool = form == u"S " || form == u"SR" || form == u"SG";
    s.IsWaldorfSchool = form == u"FW";
    s.IsAdultEducationCollege = form == u"WB";
    s.IsGeneralSchool = !s.IsVocationalCollege && !s.IsAdultEducationCollege;
    return s;
}

// The conditional rows of the master table, one row per school kind and
// closing state.
TEST(SchoolDataPrintout, MasterTableRowsFollowKindAndClosingState)
{
    InstalledSchool t;
    ShownSchoolData shown;
    shown.number = u"100001"_s;
    shown.reformCode = u"M"_s;
    // The blanks around the code belong to the test: the care row is expected to read "nicht
    // angeboten." further down, so the lookup has to cope with a padded value.
    shown.careCode = u" 2 "_s;
    shown.allDay = true;
    const QString allDay = u"Ganztagsschule"_s, open = u"Offene Ganztagsschule"_s, talent = u"Talentschule"_s,
                  reform = u"Reformpädagogik "_s, care = u"Betreuung im offenen Ganztag wird "_s,
                  konf = u"Konf. Koop. im Religionsunterricht"_s, bil = u"Bilingualer Unterricht wird "_s,
                  intl = u"Internationale Kontakte "_s, jva = u"JVA Schule"_s,
                  hs = u"Hauptschüler an nicht Verbund-Realschule"_s, focus = u"Hauptförderschwerpunkt: "_s;
    struct Case {
        const char16_t* form;
        bool closing;
        QStringList present;
        QStringList absent;
    };
    // A label in neither list of a case is not checked, so a case pins down just the rows it
    // names. For "V ", for example, nothing is said about the reform row. The two "G " cases
    // differ in the closing state alone: closing leaves the all-day row and removes the other six.
    const Case cases[] = {
        {u"G ", false, {allDay, open, reform, care, konf, bil, intl}, {talent, jva, hs, focus}},
        {u"G ", true, {allDay}, {open, reform, care, konf, bil, intl, jva}},
        {u"V ", false, {allDay, care}, {open, talent}},
        {u"R ", true, {allDay, talent, hs}, {reform, konf, bil, intl}},
        {u"S ", false, {allDay, open, care, focus}, {talent}},
        {u"SB", false, {talent, jva, intl}, {allDay, reform, care, bil}},
        {u"BK", true, {talent}, {allDay, jva, bil, intl}},
        {u"WB", false, {konf, intl}, {allDay, talent, reform, care}},
        {u"FW", false, {allDay, open, care}, {talent, reform}},
    };
    for (const Case& c : cases) {
        const QString form = QString::fromUtf16(c.form);
        const QStringList got = labels(MasterTableRows(t.app, shown, schoolOf(form, c.closing)));
        for (const QString& label : c.present)
            EXPECT_TRUE(got.contains(label)) << form.toStdString() << (c.closing ? " closing: " : ": ")
                                             << label.toStdString();
        for (const QString& label : c.absent)
            EXPECT_FALSE(got.contains(label)) << form.toStdString() << (c.closing ? " closing: " : ": ")
                                              << label.toStdString();
        EXPECT_EQ(got.front(), u"Schulnummer: "_s);
        // The table ends with the row of the school form, except for "S ", where the row with the
        // main focus comes after it.
        EXPECT_EQ(got.last(), form == u"S " ? focus : u"Schulform: "_s);
    }
    const QList<QStringList> rows = MasterTableRows(t.app, shown, schoolOf(u"G "_s, false));
    // The loop checks the second cell of rows it happens to find and would pass silently if they
    // were gone. That they exist is covered by the first "G " case above, which uses the same
    // input.
    for (const QStringList& row : rows) {
        if (row.front() == reform) {
            EXPECT_EQ(row.at(1), u"Montessori (Beispieldaten)"_s);
        } else if (row.front() == care) {
            EXPECT_EQ(row.at(1), u"nicht angeboten."_s);
        } else if (row.front() == allDay) {
            EXPECT_EQ(row.at(1), u"ja"_s);
        }
    }
}

TEST(SchoolDataPrintout, CodeTexts)
{
    EXPECT_EQ(CareText(u"0"_s), u"an der eigenen Schule wahrgenommen (ggf. an anderer Einrichtung)."_s);
    // A code without a text gives an empty string. QString() compares equal to an empty string as
    // well as to a null one, so either result passes.
    EXPECT_EQ(CareText(u"9"_s), QString());
    EXPECT_EQ(ConfessionText(u"1 "_s), u"genehmigt."_s);
    EXPECT_EQ(BilingualText(u"3"_s), u"innerhalb und außerhalb eines bilingualen Bildungsgangs erteilt"_s);
    EXPECT_EQ(ContactsText(u"0"_s), u"werden nicht gepflegt"_s);
    EXPECT_EQ(ContactsText(QString()), QString());
}

TEST(SchoolDataPrintout, SectionsByFormAndNumber)
{
    struct Case {
        const char16_t* form;
        const char16_t* number;
        SchoolDataSection section;
    };
    // The form alone does not decide for "FW": 100007 leads to SR_SG_FW1, while 164264 leads to
    // FW2. 864264 gives the same section as 164264, which fits the lookup number below, where a
    // leading 8 becomes 1. "GY" shares the section of "SB", and the unknown "XX" falls back to
    // Other.
    const Case cases[] = {
        {u"S ", u"100004", SchoolDataSection::S},     {u"SR", u"100001", SchoolDataSection::SR_SG_FW1},
        {u"FW", u"100007", SchoolDataSection::SR_SG_FW1}, {u"FW", u"864264", SchoolDataSection::FW2},
        {u"FW", u"164264", SchoolDataSection::FW2},   {u"GY", u"100002", SchoolDataSection::BK},
        {u"SB", u"100005", SchoolDataSection::BK},    {u"WB", u"100006", SchoolDataSection::WB},
        {u"XX", u"100001", SchoolDataSection::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectionOf(QString::fromUtf16(c.form), QString::fromUtf16(c.number)), c.section)
            << QString::fromUtf16(c.form).toStdString();
    EXPECT_EQ(SectionLookupNumber(u"863910"_s), u"163910"_s);
    EXPECT_EQ(SectionLookupNumber(u"163910"_s), u"163910"_s);
}

class PrintoutDocument : public ::testing::Test {
protected:
    QStringList events(const ShownSchoolData& shown)
    {
        platform::report::Document doc;
        platform::report::Recorder recorder;
        // The observer has to be attached before the build, because the recorder sees events as
        // they happen and would miss those sent earlier.
        doc.SetObserver(&recorder);
        BuildSchoolDataDocument(t.app, doc, shown);
        // EXPECT instead of ASSERT, because a fatal assertion returns without a value and so does
        // not compile in a function that returns a list.
        EXPECT_EQ(doc.Error(), 0);
        return recorder.describe();
    }
    InstalledSchool t;
};

TEST_F(PrintoutDocument, TheWeiterbildungskollegPrintsItsTracks)
{
    t.logIn(u"100006"_s);
    // Set after logIn, so that this value is the one in force when the document is built.
    t.app.school.SchoolForm = u"WB"_s;
    ShownSchoolData shown;
    shown.number = u"100006"_s;
    shown.schoolFormKey = t.app.school.SchoolForm;
    const QString all = events(shown).join(u'\n');
    EXPECT_TRUE(all.contains(u"paragraph 'Bildungsgänge' Arial 10 bold"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"style 7"_s)) << all.toStdString();
    EXPECT_TRUE(all.contains(u"style 0"_s)) << all.toStdString();
}

TEST_F(PrintoutDocument, ASchoolWithoutAttachedRowsPrintsNoSectionHeading)
{
    ShownSchoolData shown;
    shown.number = u"100001"_s;  // the primary school has no rows of its own
    t.app.school.SchoolForm = u"G "_s;
    shown.schoolFormKey = t.app.school.SchoolForm;
    const QStringList recorded = events(shown);
    const QString all = recorded.join(u'\n');
    EXPECT_FALSE(all.contains(u"SGL/Förderschwerpunkt"_s)) << all.toStdString();
    EXPECT_FALSE(all.contains(u"style 7"_s)) << all.toStdString();
}

TEST_F(PrintoutDocument, TheSpecialSchoolPrintsItsFocusWithItsDescription)
{
    t.logIn(u"100004"_s);
    t.app.school.SchoolForm = u"S "_s;
    ShownSchoolData shown;
    shown.number = u"800004"_s;  // looked up as 100004
    // The key shown is "G " while the app holds "S ". The section expected below is that of the
    // special school, so it follows the form in the app and not the key in the shown data.
    shown.schoolFormKey = u"G "_s;
    platform::report::Document doc;
    platform::report::Recorder recorder;
    doc.SetObserver(&recorder);
    BuildSchoolDataDocument(t.app, doc, shown);
    QList<QStringList> sectionRows;
    QStringList headings;
    // Bold paragraphs are taken as headings and tables of style 7 as section tables. Both lists
    // are compared as a whole, so one more bold paragraph or section row would fail the test. The
    // column titles are the first row of the table and therefore part of the expected rows.
    for (const platform::report::ReportEvent& e : recorder.events()) {
        if (e.kind == platform::report::ReportEventKind::Paragraph && e.font.bold)
            headings.append(e.text);
        if (e.kind == platform::report::ReportEventKind::Table && e.tableStyle == 7)
            sectionRows += e.table.rows;
    }
    EXPECT_EQ(headings, QStringList{u"Förderschwerpunkt"_s});
    EXPECT_EQ(sectionRows, (QList<QStringList>{{u"FSP"_s, u"Bemerkung"_s}, {u"LE"_s, u"Lernen (Beispieldaten)"_s}}));
}

}  // namespace
