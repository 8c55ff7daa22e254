/*
 * Supplies the origin, nationality and care grids of the class windows with their drop-down lists
 * and checks what is typed into them. The functions keep no state of their own: the school form,
 * the origin school statement and the key database are read from the App on each call, so lists
 * and checks follow the current school. An origin kind travels between one stored text and two
 * cells through split and join, and normalising is simply the one after the other. The code lists
 * and the key check read the same key tables, so a key picked from a list is one the check finds.
 */
#include "surveys/kld/OriginGridRules.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "surveys/kld/ClassWindowRules.h"
#include "surveys/common/SurveyTexts.h"

namespace surveys::kld {

namespace {

// Only the first column, the code, gets a width here. The values in params must stand in the order
// of the question marks in the statement.
ClassList codeList(const QString& statement, const QVariantList& params, int width, int firstColumn)
{
    ClassList l;
    l.source = ListSource::KeyTables;
    l.statement = statement;
    l.params = params;
    l.listWidthTwips = width;
    l.columnWidthsTwips = {firstColumn};
    return l;
}

// Whole names are compared, so K82KART does not also match k82kart1 and the order of the tests in
// OriginGridList does not matter.
bool is(const QString& column, const char16_t* name)
{
    return column.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0;
}

// Whether the key tables hold the value; a failing look-up counts as not found.
bool keyExists(core::App& app, const QString& statement, const QVariantList& params)
{
    // Without an open key database no key counts as known, so ValidateChildKeyCell refuses every
    // typed key until it is open.
    if (!app.db.KeyTablesDb)
        return false;
    const auto n = app.db.KeyTablesDb->scalar(statement, params);
    return n.ok() && n.value().toLongLong() > 0;
}

}  // namespace

// --- the kind pair ---------------------------------------------------------

OriginKindCells SplitOriginKind(const QString& kind)
{
    OriginKindCells cells;
    cells.first = kind.left(1);
    // Without the length test a one-character kind "A" would appear in both cells. "AB" gives "A"
    // and "B".
    if (kind.size() >= 2)
        cells.second = kind.right(1);
    return cells;
}

QString JoinOriginKindCells(const QString& first, const QString& second)
{
    return first + second;
}

// The blank keeps the second character in second place: an empty first cell and "B" give " B",
// where JoinOriginKindCells would give "B".
QString CombinedOriginKind(const QString& first, const QString& second)
{
    return (first.isEmpty() ? QStringLiteral(" ") : first.left(1)) + second.left(1);
}

// An empty first cell and "B" join to "B", which splits into "B" and an empty second cell. A blank
// in the first cell is a character, so " " and "B" stay as they are.
OriginKindCells NormaliseOriginKindCells(const QString& first, const QString& second)
{
    return SplitOriginKind(JoinOriginKindCells(first, second));
}

// --- the vocational duration columns ---------------------------------------

const QStringList& OriginDetailCodes()
{
    static const QStringList codes{QStringLiteral("B06"), QStringLiteral("B07"), QStringLiteral("B08"),
                                   QStringLiteral("B09"), QStringLiteral("B10"), QStringLiteral("C01"),
                                   QStringLiteral("C03"), QStringLiteral("C12"), QStringLiteral("C13"),
                                   QStringLiteral("D01"), QStringLiteral("D02")};
    return codes;
}

bool OriginDetailColumnsLocked(const QString& classSection, bool addingRow, const QString& rowSchoolForm,
                               const QString& pendingSchoolForm)
{
    // While a row is being added, the stored row's school form is ignored, even if nothing has
    // been typed yet.
    return !OriginDetailColumnsEditable(classSection, addingRow ? pendingSchoolForm : rowSchoolForm);
}

// --- drop-down lists -------------------------------------------------------

ClassList OriginGridList(const core::App& app, const QString& column, bool vocational)
{
    const QVariantList sf{app.school.SchoolForm};
    if (is(column, u"K82SNR")) {
        // Built by hand because it differs from the code lists in its source, its five column
        // widths (10300 of the 12000 twips) and its number of visible rows.
        ClassList l;
        l.source = ListSource::Admin;
        l.statement = app.OriginSchoolList.statement;
        l.params = app.OriginSchoolList.params;
        l.listWidthTwips = 12000;
        l.columnWidthsTwips = {750, 550, 3500, 3500, 2000};
        l.visibleRows = 15;
        return l;
    }
    if (is(column, u"K82SF"))
        return codeList(QStringLiteral("Select HSF, Beschreibung From Herkunftsschulform Where SF = ? Order By HSF"), sf,
                        vocational ? 12000 : 10000, 400);
    if (is(column, u"K82KART"))
        return codeList(QStringLiteral("Select Art, Beschreibung From Herkunftsart Where SF = ? Order By Art"), sf,
                        15000, 400);
    if (is(column, u"K82GSEM"))
        return codeList(
            QStringLiteral("Select HGSEM, Beschreibung From Grundschulempfehlung Where SF = ? Order By HGSEM"), sf,
            4000, 550);
    // Reads the same table as K82KART but follows its Sortierung column instead of the code.
    if (is(column, u"k82kart1"))
        return codeList(QStringLiteral("Select Art, Beschreibung From Herkunftsart Where SF = ? Order By Sortierung"),
                        sf, 12000, 400);
    if (is(column, u"k82kart2"))
        return codeList(QStringLiteral("Select Art2, Beschreibung From Herkunftsart2 Where SF = ? Order By Art2"), sf,
                        6000, 400);
    return {};
}

ClassList NationalityGridList(bool vocational)
{
    // Nationalities do not depend on the school form, so the statement has no parameter;
    // vocational changes only the width.
    return codeList(QStringLiteral("Select Schlüssel, Klartext From Nationalitäten Order By Klartext"), {},
                    vocational ? 7000 : 5000, 400);
}

ClassList CareGridList(const core::App& app)
{
    return codeList(QStringLiteral("Select Betreuung, Beschreibung From Betreuung Where SF = ? Order By Betreuung"),
                    {app.school.SchoolForm}, 6000, 400);
}

// --- the nationality and care keys -----------------------------------------

QString ChildKeyColumn(ChildKeyGrid grid)
{
    return grid == ChildKeyGrid::Nationality ? QStringLiteral("K83NAT") : QStringLiteral("K87OF");
}

// Returns true when the value may stand. skipNextCellEdit is written only on a refusal and never
// cleared here, so the caller has to reset it.
bool ValidateChildKeyCell(core::App& app, common::EntryRefusals& refusals, ChildKeyGrid grid, const QString& column,
                          const QString& value, bool& skipNextCellEdit)
{
    refusals.begin();
    // Other columns pass before any look-up, so counts are accepted even when the key database is
    // not open.
    if (column.compare(ChildKeyColumn(grid), Qt::CaseInsensitive) != 0)
        return true;
    // An empty key is looked up like any other: it passes only where the
    // table holds an empty code.
    const QString key = value.isNull() ? QStringLiteral("") : value;
    // A care key must exist for the current school form; one that is listed only under another
    // form is refused.
    const bool known =
        grid == ChildKeyGrid::Nationality
            ? keyExists(app, QStringLiteral("Select Count(*) From Nationalitäten Where Schlüssel = ?"), {key})
            : keyExists(app, QStringLiteral("Select Count(*) From Betreuung Where Betreuung = ? And SF = ?"),
                        {key, app.school.SchoolForm});
    if (known)
        return true;
    // Set before the refusal, so the flag already holds while the message is shown.
    skipNextCellEdit = true;
    const QString firstLine =
        grid == ChildKeyGrid::Nationality ? QStringLiteral("Falsche Nationalität.") : QStringLiteral("Falsche Betreuungsart");
    return refusals.refuse(common::EntryListMessage(firstLine, app.LineBreak));
}

}  // namespace surveys::kld
