// Records 94 to 98: places of residence, age structure, training places,
// boarding places and migration history. A field that cannot be read keeps
// its reset value without a message; a selection that cannot be opened or a
// line that cannot be written is reported, so a short file is never
// delivered without a word.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordWriter.h"
#include "transfer/layouts/RecordLayouts.h"

#include <span>

namespace transfer {

namespace {

// The class key taken afresh from the parent class, whatever the row
// stores; six blanks when the class is gone.
void SetParentClassKey(RecordRow& row)
{
    const QString key = FieldText(row.value(QStringLiteral("ParentKLAK"))) + FieldText(row.value(QStringLiteral("ParentTK")));
    row.buffer.Set(9, FormatClassKeyField(key));
}

// A municipality key is written only when it has exactly eight characters.
void SetMunicipalityKey(RecordRow& row, const QString& column, int position)
{
    const QVariant v = row.value(column);
    if (platform::db::isNull(v))
        return;
    const QString key = FieldText(v);
    if (key.size() == 8)
        row.buffer.Set(position, key);
}

// Residence and age rows follow their class at general schools, and a row
// whose class is gone is not delivered; vocational colleges deliver every
// row of the sheet.
QString Record94Selection(const core::App& app)
{
    if (app.school.IsVocationalCollege)
        return QStringLiteral(
            "SELECT Satz94.*, Satz81.K81KLAK AS ParentKLAK, Satz81.K81TK AS ParentTK FROM Satz94 LEFT JOIN Satz81 ON "
            "Satz81.K81SatzID = Satz94.X94Satz81ID WHERE Satz94.zSNR = ? ORDER BY X94XYKL, X94TK, X94WO, X94PLZ;");
    return QStringLiteral(
        "SELECT K81SORT, K81JG, K81P, K81TK, K81KLAK AS ParentKLAK, K81TK AS ParentTK, X94KLAKX, X94GMKZ, X94S, "
        "X94WO, X94TK, X94Satz81ID, X94PLZ FROM Satz81 INNER JOIN Satz94 ON Satz81.K81SatzID = Satz94.X94Satz81ID "
        "WHERE Satz81.zSNR = ? ORDER BY K81SORT, K81JG, len(K81P), K81P, K81TK, X94WO, X94PLZ;");
}

bool FillRecord94(RecordRow& row)
{
    SetParentClassKey(row);
    SetMunicipalityKey(row, QStringLiteral("X94GMKZ"), 20);
    return true;
}

QString Record95Selection(const core::App& app)
{
    if (app.school.IsVocationalCollege)
        return QStringLiteral(
            "SELECT Satz95.*, Satz81.K81KLAK AS ParentKLAK, Satz81.K81TK AS ParentTK FROM Satz95 LEFT JOIN Satz81 ON "
            "Satz81.K81SatzID = Satz95.X95Satz81ID WHERE Satz95.zSNR = ? ORDER BY X95XYKL, X95TK, X95JAHR, X95NAT;");
    return QStringLiteral(
        "SELECT K81SORT, K81JG, K81P, K81TK, K81KLAK AS ParentKLAK, K81TK AS ParentTK, X95KLAKX, X95JAHR, X95NAT, "
        "X95AS, X95S, X95SW, X95TK, X95Satz81ID FROM Satz81 INNER JOIN Satz95 ON Satz81.K81SatzID = "
        "Satz95.X95Satz81ID WHERE Satz81.zSNR = ? ORDER BY K81SORT, K81JG, len(K81P), K81P, K81TK, X95JAHR, X95NAT;");
}

bool FillRecord95(RecordRow& row)
{
    SetParentClassKey(row);
    return true;
}

bool FillRecord96(RecordRow& row)
{
    row.buffer.Set(9, FormatClassKeyField(row.value(QStringLiteral("X96KLAKX"))));
    SetMunicipalityKey(row, QStringLiteral("X96GMKZ"), 15);
    return true;
}

bool FillRecord98(RecordRow& row)
{
    row.buffer.Set(9, FormatClassKeyField(row.value(QStringLiteral("X98KLAKX"))));
    return true;
}

const RecordWriterDef kSheetWriters[] = {
    {
        .layout = &layouts::Record94(),
        .statusText = u" Exportiere Wohnorte...",
        .offeredMenuItem = u"mnuBelegWeitereSonderKLD",
        .errorText = u"Fehler beim Schreiben der Wohnorte (Satzart 94): ",
        .policy = FailurePolicy::SkipFailingFields,
        .chooseSelection = Record94Selection,
        .fillRow = FillRecord94,
    },
    {
        .layout = &layouts::Record95(),
        .statusText = u" Exportiere Altersstruktur...",
        .offeredMenuItem = u"mnuBelegWeitereAlter",
        .errorText = u"Fehler beim Schreiben der Altersstruktur (Satzart 95): ",
        .policy = FailurePolicy::SkipFailingFields,
        .chooseSelection = Record95Selection,
        .fillRow = FillRecord95,
    },
    {
        .layout = &layouts::Record96(),
        .statusText = u" Exportiere Ausbildungsorte...",
        .selection = u"SELECT * FROM Satz96 WHERE zSNR = ? ORDER BY X96XYKL, X96TK, X96AO;",
        .errorText = u"Fehler beim Schreiben der Ausbildungsorte (Satzart 96): ",
        .policy = FailurePolicy::SkipFailingFields,
        .fillRow = FillRecord96,
    },
    {
        .layout = &layouts::Record97(),
        .statusText = u" Exportiere Internatsplätze...",
        .selection = u"SELECT * FROM Satz97 WHERE zSNR = ?;",
        .offeredMenuItem = u"mnuBelegWeitereInternat",
        .errorText = u"Fehler beim Schreiben der Internatsplätze (Satzart 97): ",
        .policy = FailurePolicy::SkipFailingFields,
    },
    {
        .layout = &layouts::Record98(),
        .statusText = u" Exportiere Zuwanderungsgeschichte...",
        .selection = u"SELECT * FROM Satz98 WHERE zSNR = ? ORDER BY X98SORT, X98KLAKX;",
        .offeredMenuItem = u"mnuBelegWeitereMigration",
        .errorText = u"Fehler beim Schreiben der Zuwanderungsgeschichte (Satzart 98): ",
        .policy = FailurePolicy::SkipFailingFields,
        .fillRow = FillRecord98,
    },
};

}  // namespace

std::span<const RecordWriterDef> SheetRecordWriters()
{
    return kSheetWriters;
}

}  // namespace transfer
