// Record 90: the school's German support groups; record 93: the candidates
// of the final examinations. A field that cannot be read keeps its reset
// value without a message; a selection that cannot be opened or a line that
// cannot be written is reported, so a short file is never delivered without
// a word.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordWriter.h"
#include "transfer/layouts/RecordLayouts.h"

#include <QLocale>

#include <span>

namespace transfer {

namespace {

// The grade as the office reads it: a number with one decimal and a point,
// read from the German text the grades are stored in, whatever the
// machine's locale. A text that is no number is written as stored.
QString GradeField(const QVariant& stored)
{
    if (platform::db::isNull(stored))
        return QStringLiteral("0.0");
    const QString text = FieldText(stored).trimmed();
    bool ok = false;
    const double grade = QLocale(QLocale::German, QLocale::Germany).toDouble(text, &ok);
    if (!ok)
        return FieldText(stored);
    return FormatGradeText(FieldText(grade));
}

bool FillRecord93(RecordRow& row)
{
    RecordBuffer& b = row.buffer;
    b.Set(9, PadWithZeros(row.value(QStringLiteral("X93SLN")), 5));
    if (!row.run.app.school.IsVocationalCollege) {
        // The four subjects with their areas and types, X93F1 to X93F4T.
        for (const FieldDef& field : b.layout().fields()) {
            if (!QStringView(field.source).startsWith(u"X93F"))
                continue;
            const QVariant v = row.value(field.source);
            if (platform::db::isNull(v))
                continue;
            // The subjects in upper case, their areas and types as stored.
            b.Set(field.position, field.width == 2 ? FieldText(v).toUpper() : FieldText(v));
        }
    }
    b.Set(48, GradeField(row.value(QStringLiteral("X93NOTE"))));
    return true;
}

const RecordWriterDef kFurtherWriters[] = {
    {
        .layout = &layouts::Record90(),
        .statusText = u" Exportiere Teilnehmer/ -innen an Deutschfördergruppen...",
        .selection = u"SELECT * FROM Satz90 WHERE zSNR = ?;",
        .offeredMenuItem = u"mnuBelegWeitereFördergruppe",
        .errorText = u"Fehler beim Schreiben der Deutschfördergruppen (Satzart 90): ",
        .policy = FailurePolicy::SkipFailingFields,
    },
    {
        .layout = &layouts::Record93(),
        .statusText = u" Exportiere Abiturprüfungsergebnisse...",
        .selection = u"SELECT * FROM Satz93 WHERE zSNR = ? ORDER BY X93SLN;",
        .offeredMenuItem = u"mnuBelegWeitereAbi",
        .errorText = u"Fehler beim Schreiben der Abiturprüfungsergebnisse (Satzart 93): ",
        .policy = FailurePolicy::SkipFailingFields,
        .fillRow = FillRecord93,
    },
};

}  // namespace

std::span<const RecordWriterDef> FurtherRecordWriters()
{
    return kFurtherWriters;
}

}  // namespace transfer
