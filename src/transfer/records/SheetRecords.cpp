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

#include <span>

namespace transfer {

namespace {

using R = FieldRule;

const RecordLayout kRecord94(QStringLiteral("94"), 31, {
    {1, 2, u"", R::Constant, u"94"},
    {3, 6, u"", R::SchoolNumber},
    {9, 6, u"", R::Computed},  // class key of the parent class
    {15, 5, u"X94PLZ", R::Text},
    {20, 2, u"", R::Computed},  // municipality key, split
    {22, 6, u"", R::Computed},
    {28, 4, u"X94S", R::WholeNumber, u"0000"},
});

const RecordLayout kRecord95(QStringLiteral("95"), 29, {
    {1, 2, u"", R::Constant, u"95"},
    {3, 6, u"", R::SchoolNumber},
    {9, 6, u"", R::Computed},  // class key of the parent class
    {15, 4, u"X95JAHR", R::Text, u"0000"},
    {19, 3, u"X95NAT", R::Text},
    {22, 4, u"X95S", R::WholeNumber, u"0000"},
    {26, 4, u"X95SW", R::WholeNumber, u"0000"},
});

const RecordLayout kRecord96(QStringLiteral("96"), 26, {
    {1, 2, u"", R::Constant, u"96"},
    {3, 6, u"", R::SchoolNumber},
    {9, 6, u"", R::Computed},  // class key
    {15, 2, u"", R::Computed},  // municipality key, split
    {17, 6, u"", R::Computed},
    {23, 4, u"X96S", R::WholeNumber, u"0000"},
});

const RecordLayout kRecord97(QStringLiteral("97"), 33, {
    {1, 2, u"", R::Constant, u"97"},
    {3, 6, u"", R::SchoolNumber},
    {9, 1, u"X97INT", R::Text, u"0"},
    {10, 4, u"X97INTM", R::WholeNumber, u"0000"},
    {14, 4, u"X97INTMB", R::WholeNumber, u"0000"},
    {18, 4, u"X97INTW", R::WholeNumber, u"0000"},
    {22, 4, u"X97INTWB", R::WholeNumber, u"0000"},
    {26, 4, u"X97INTN", R::WholeNumber, u"0000"},
    {30, 4, u"X97INTNB", R::WholeNumber, u"0000"},
});

const RecordLayout kRecord98(QStringLiteral("98"), 36, {
    {1, 2, u"", R::Constant, u"98"},
    {3, 6, u"", R::SchoolNumber},
    {9, 6, u"", R::Computed},  // class key
    {15, 6, u"X98XYKL", R::TrimmedText},
    {21, 4, u"X98PER", R::WholeNumber, u"0000"},
    {25, 4, u"X98ZG", R::WholeNumber, u"0000"},
    {29, 4, u"X98SIE", R::WholeNumber, u"0000"},
    {33, 4, u"X98NDVS", R::WholeNumber, u"0000"},
});

// The class key taken afresh from the parent class, whatever the row
// stores; six blanks when the class is gone.
void SetParentClassKey(RecordRow& row)
{
    const QString key = FieldText(row.value(QStringLiteral("ParentKLAK"))) + FieldText(row.value(QStringLiteral("ParentTK")));
    row.buffer.Set(9, FormatClassKeyField(key));
}

// A municipality key is split only when it has exactly eight characters.
void SetMunicipalityKey(RecordRow& row, const QString& column, int position)
{
    const QVariant v = row.value(column);
    if (platform::db::isNull(v))
        return;
    const QString key = FieldText(v);
    if (key.size() != 8)
        return;
    row.buffer.Set(position, key.left(2));
    row.buffer.Set(position + 2, key.right(6));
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
        .layout = &kRecord94,
        .statusText = u" Exportiere Wohnorte...",
        .offeredMenuItem = u"mnuBelegWeitereSonderKLD",
        .errorText = u"Fehler beim Schreiben der Wohnorte (Satzart 94): ",
        .policy = FailurePolicy::SkipFailingFields,
        .chooseSelection = Record94Selection,
        .fillRow = FillRecord94,
    },
    {
        .layout = &kRecord95,
        .statusText = u" Exportiere Altersstruktur...",
        .offeredMenuItem = u"mnuBelegWeitereAlter",
        .errorText = u"Fehler beim Schreiben der Altersstruktur (Satzart 95): ",
        .policy = FailurePolicy::SkipFailingFields,
        .chooseSelection = Record95Selection,
        .fillRow = FillRecord95,
    },
    {
        .layout = &kRecord96,
        .statusText = u" Exportiere Ausbildungsorte...",
        .selection = u"SELECT * FROM Satz96 WHERE zSNR = ? ORDER BY X96XYKL, X96TK, X96AO;",
        .errorText = u"Fehler beim Schreiben der Ausbildungsorte (Satzart 96): ",
        .policy = FailurePolicy::SkipFailingFields,
        .fillRow = FillRecord96,
    },
    {
        .layout = &kRecord97,
        .statusText = u" Exportiere Internatsplätze...",
        .selection = u"SELECT * FROM Satz97 WHERE zSNR = ?;",
        .offeredMenuItem = u"mnuBelegWeitereInternat",
        .errorText = u"Fehler beim Schreiben der Internatsplätze (Satzart 97): ",
        .policy = FailurePolicy::SkipFailingFields,
    },
    {
        .layout = &kRecord98,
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
