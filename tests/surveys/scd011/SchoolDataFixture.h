/*
 * Supplies school data for tests, reads findings back, and provides a survey window without any
 * user interface. SetSchoolKind fills the school context directly; the row helpers and Findings
 * take the school number from that context, so it has to be set before they run. Survey and
 * catalogue rows are written through InstalledSchool, while findings are read from the
 * administration database. FakeSurveyWindow reports itself to the open forms for as long as it
 * lives and answers read requests from hash tables that the test fills.
 */
#pragma once

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "surveys/common/SurveyForm.h"
#include "support/InstalledSchool.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace scd011_testing {

// The school context of a school of that form, as the master data give
// it, without reading them.
inline void SetSchoolKind(core::App& app, const QString& number, const QString& schoolForm, bool compound = false)
{
    core::SchoolContext& s = app.school;
    // Starting from a fresh context keeps the flags of an earlier call from surviving when a test
    // changes the school form.
    s = core::SchoolContext();
    s.CurrentSchoolNumber = number;
    s.SchoolForm = schoolForm;
    s.IsAdultEducationCollege = schoolForm == u"WB";
    s.IsWaldorfSchool = schoolForm == u"FW";
    s.IsSpecialNeedsSchool = schoolForm == u"S " || schoolForm == u"SG" || schoolForm == u"SR";
    s.IsVocationalCollege = schoolForm == u"BK" || schoolForm == u"SB";
    // General is what remains: "GY" and "G " match none of the four tests above, and neither would
    // a code unknown here, so that would count as general too.
    s.IsGeneralSchool = !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool
                        && !s.IsVocationalCollege;
    s.IsCompoundSchool = compound;
    s.SchoolKindCode = s.IsSpecialNeedsSchool ? QStringLiteral("S") : QStringLiteral("A");
}

// The sample rows of the installation gone, so that a test sees only its own.
inline void StartWithoutSurveyRows(testing_support::InstalledSchool& t)
{
    // There is no condition on the school number, so the rows of other schools go as well.
    t.survey(QStringLiteral("DELETE FROM Satz42"));
    t.survey(QStringLiteral("DELETE FROM Satz43"));
}

// A religion row: key columns and the counts named (column, value); the
// other counts 0.
inline void AddReligionRow(testing_support::InstalledSchool& t, const QString& level, const QString& focus,
                           const QString& section, const QHash<QString, QVariant>& counts = {}, bool active = true)
{
    // Fifteen base names; the loop below adds a partner ending in W to each, which gives 30 count
    // columns.
    static const QStringList kCounts = {
        QStringLiteral("S4222"), QStringLiteral("S4223"), QStringLiteral("S4224"), QStringLiteral("S4225"),
        QStringLiteral("S4226"), QStringLiteral("S4227"), QStringLiteral("S4239"), QStringLiteral("S4250"),
        QStringLiteral("S4228"), QStringLiteral("S4229"), QStringLiteral("S4231"), QStringLiteral("S4235"),
        QStringLiteral("S4236"), QStringLiteral("S4237"), QStringLiteral("S4238")};
    QStringList columns = {QStringLiteral("zSNR"), QStringLiteral("S42SL"), QStringLiteral("S42FSP"),
                           QStringLiteral("S42SGL"), QStringLiteral("aktiv")};
    // The order must match the key columns above: level goes to S42SL, focus to S42FSP and section
    // to S42SGL.
    QVariantList values = {t.app.school.CurrentSchoolNumber, level, focus, section, active};
    for (const QString& c : kCounts) {
        for (const QString& column : {c, QString(c + u'W')}) {
            columns.append(column);
            // The lookup starts from the fixed list, so a name in counts that is not on it, such
            // as S42KLDZ, is ignored without notice. S4231 is not added up either: it stays 0
            // unless named.
            values.append(counts.contains(column) ? counts.value(column) : QVariant(0));
        }
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    t.survey(u"INSERT INTO Satz42 (" + columns.join(u", ") + u") VALUES (" + marks.join(u", ") + u')', values);
}

// A class of the school with its key columns and pupils.
inline void AddClass(testing_support::InstalledSchool& t, const QHash<QString, QVariant>& values)
{
    QStringList columns = {QStringLiteral("zSNR")};
    QVariantList params = {t.app.school.CurrentSchoolNumber};
    // A QHash has no fixed order. Name and value are appended in the same step, so they stay
    // paired whatever the order is.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns.append(it.key());
        params.append(it.value());
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    t.survey(u"INSERT INTO Satz81 (" + columns.join(u", ") + u") VALUES (" + marks.join(u", ") + u')', params);
}

// The findings of the school as "Id|code|Art", ordered.
inline QStringList Findings(testing_support::InstalledSchool& t, const QString& where = {})
{
    // The extra condition is put into the statement as SQL text and joined with And, so it can
    // narrow the school's findings; only the school number is bound.
    QStringList out;
    auto rs = t.app.db.AdminDb->openRecordset(
        u"SELECT ID & '|' & Trim(Symbol) & '|' & ART FROM PlausiTabelle WHERE zSNR = ?"
            + (where.isEmpty() ? QString() : QString(u" And " + where)) + u" ORDER BY ID, Symbol",
        {t.app.school.CurrentSchoolNumber});
    EXPECT_TRUE(rs.ok());
    // A failed query fails the test but does not stop it, so the loop checks the result again and
    // an empty list is returned.
    while (rs.ok() && !rs.value()->eof()) {
        out.append(rs.value()->value(0).toString());
        (void)rs.value()->moveNext();
    }
    return out;
}

// A catalogue row of Beleg 9 for the school's form.
inline void AddCatalogueRow(testing_support::InstalledSchool& t, const QString& code, const QString& cls)
{
    // The row is tied to the form in the school context, so SetSchoolKind has to run first.
    t.keyTables(QStringLiteral("INSERT INTO FehlerTabelle_2014 (FC, MK, BC, SF, Quilma_KVQPC, FBeschreibung) "
                               "VALUES (?, ?, 9, ?, 1, 'Test')"),
                {code, cls, t.app.school.SchoolForm});
}

// An open survey window as the check data read it in mode 0: grids of one
// row each, and text boxes.
class FakeSurveyWindow : public surveys::common::SurveyForm, public plausi::data::SurveyWindowReader {
public:
    // Holds either no row or exactly one. Rows count from 1, so an empty hash gives current row 0
    // and record count 0.
    class Grid : public plausi::data::SurveyGridReader {
    public:
        int currentRow() const override { return cells.isEmpty() ? 0 : 1; }
        std::optional<QString> cellText(int row, const QString& column) const override
        {
            // A column that was not set gives no value at all, which differs from a column set to
            // an empty text.
            if (row != 1 || !cells.contains(column))
                return std::nullopt;
            return cells.value(column);
        }
        int recordCount() const override { return cells.isEmpty() ? 0 : 1; }
        QHash<QString, QString> cells;
    };

    FakeSurveyWindow(core::OpenForms& forms, const QString& name) : m_forms(forms), m_name(name)
    {
        m_forms.opened(this);
    }
    // The destructor still uses the reference taken in the constructor, so the OpenForms object
    // must outlive this window.
    ~FakeSurveyWindow() override { m_forms.closed(this); }

    QString formName() const override { return m_name; }
    core::WindowPlacement placement() const override { return {}; }
    void unload() override {}
    // The window is its own reader: grid, textBox and activeGrid below answer the requests.
    const plausi::data::SurveyWindowReader& windowReader() const override { return *this; }
    bool commitGrids() override { return true; }
    void runFormCheck(plausi::CheckRunMode) override {}

    const plausi::data::SurveyGridReader* grid(const QString& name) const override
    {
        const auto it = grids.constFind(name);
        // The pointer leads into the hash itself, so adding or removing grids can make an earlier
        // result invalid.
        return it == grids.cend() ? nullptr : &it.value();
    }
    std::optional<QString> textBox(const QString& name, int index) const override
    {
        // Only the boxes named "Text1" exist; the index is a hash key, so gaps are allowed and an
        // unset index gives no value.
        if (name != u"Text1" || !boxes.contains(index))
            return std::nullopt;
        return boxes.value(index);
    }
    QString activeGrid() const override { return QStringLiteral("Grid1"); }

    QHash<QString, Grid> grids;
    QHash<int, QString> boxes;

private:
    core::OpenForms& m_forms;
    QString m_name;
};

}  // namespace scd011_testing
