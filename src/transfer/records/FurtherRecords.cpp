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

#include <QLocale>

#include <span>

namespace transfer {

namespace {

using R = FieldRule;

const RecordLayout kRecord90(QStringLiteral("90"), 129, {
    {1, 2, u"", R::Constant, u"90"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"X90DFKGR", R::WholeNumber, u"0000"},
    {13, 4, u"X90DFKTI", R::WholeNumber, u"0000"},
    {17, 4, u"X90DFKTNZ", R::WholeNumber, u"0000"},
    {21, 4, u"X90DFGGR", R::WholeNumber, u"0000"},
    {25, 4, u"X90DFGTI", R::WholeNumber, u"0000"},
    {29, 4, u"X90DFGTNZ", R::WholeNumber, u"0000"},
    {33, 4, u"X90IFKGR", R::WholeNumber, u"0000"},
    {37, 4, u"X90IFKTI", R::WholeNumber, u"0000"},
    {41, 4, u"X90FFMGR", R::WholeNumber, u"0000"},
    {45, 4, u"X90FFMTI", R::WholeNumber, u"0000"},
    {49, 4, u"X90FFFGR", R::WholeNumber, u"0000"},
    {53, 4, u"X90FFFTI", R::WholeNumber, u"0000"},
    {57, 4, u"X90ADSGR", R::WholeNumber, u"0000"},
    {61, 4, u"X90ADSTI", R::WholeNumber, u"0000"},
    {65, 4, u"X90ADSTNZ", R::WholeNumber, u"0000"},
    {69, 4, u"X90AAVGR", R::WholeNumber, u"0000"},
    {73, 4, u"X90AAVTI", R::WholeNumber, u"0000"},
    {77, 4, u"X90AAVTNZ", R::WholeNumber, u"0000"},
    {81, 4, u"X90BGR", R::WholeNumber, u"0000"},
    {85, 4, u"X90BTI", R::WholeNumber, u"0000"},
    {89, 4, u"X90BTNZ", R::WholeNumber, u"0000"},
    {93, 4, u"X90CGR", R::WholeNumber, u"0000"},
    {97, 4, u"X90CTI", R::WholeNumber, u"0000"},
    {101, 4, u"X90CTNZ", R::WholeNumber, u"0000"},
    {105, 4, u"X90DGR", R::WholeNumber, u"0000"},
    {109, 4, u"X90DTI", R::WholeNumber, u"0000"},
    {113, 4, u"X90DTNZ", R::WholeNumber, u"0000"},
    {117, 4, u"X90EGR", R::WholeNumber, u"0000"},
    {121, 4, u"X90ETI", R::WholeNumber, u"0000"},
    {125, 4, u"X90ETNZ", R::WholeNumber, u"0000"},
    {129, 1, u"X90BF", R::YesNo, u"0"},
});

// The examination subjects (Computed with a source column) are written
// only where the school kind delivers them.
const RecordLayout kRecord93(QStringLiteral("93"), 84, {
    {1, 2, u"", R::Constant, u"93"},
    {3, 6, u"", R::SchoolNumber},
    {9, 5, u"", R::Computed, u"00000"},  // running number of the candidate
    {14, 2, u"X93JG", R::Text},
    {16, 1, u"X93BKZ", R::Text},
    {17, 3, u"X93SGL", R::Text},
    {20, 5, u"X93FK", R::Text},
    {25, 2, u"X93ABGART", R::Text},
    {27, 4, u"X93GEB", R::Text, u"0000"},
    {31, 1, u"X93MW", R::Text, u"0"},
    {32, 2, u"X93F1", R::Computed},
    {34, 1, u"X93F1A", R::Computed},
    {35, 1, u"X93F1T", R::Computed},
    {36, 2, u"X93F2", R::Computed},
    {38, 1, u"X93F2A", R::Computed},
    {39, 1, u"X93F2T", R::Computed},
    {40, 2, u"X93F3", R::Computed},
    {42, 1, u"X93F3A", R::Computed},
    {43, 1, u"X93F3T", R::Computed},
    {44, 2, u"X93F4", R::Computed},
    {46, 1, u"X93F4A", R::Computed},
    {47, 1, u"X93F4T", R::Computed},
    {48, 3, u"", R::Computed, u"0.0"},  // grade with a point
    {51, 3, u"X93NAT", R::Text},
    {54, 1, u"X93STAT", R::Text},
    {55, 30, u"X93MEMO", R::Text},
});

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
        for (const FieldDef& field : b.layout().fields()) {
            if (field.rule != R::Computed || !*field.source)
                continue;
            const QVariant v = row.value(QString::fromUtf16(field.source));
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
        .layout = &kRecord90,
        .statusText = u" Exportiere Teilnehmer/ -innen an Deutschfördergruppen...",
        .selection = u"SELECT * FROM Satz90 WHERE zSNR = ?;",
        .offeredMenuItem = u"mnuBelegWeitereFördergruppe",
        .errorText = u"Fehler beim Schreiben der Deutschfördergruppen (Satzart 90): ",
        .policy = FailurePolicy::SkipFailingFields,
    },
    {
        .layout = &kRecord93,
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
