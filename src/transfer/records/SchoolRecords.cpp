// Records 01 to 05 and 20: the school's master data, sites, comments,
// approved support focuses, contact person and import log.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordFileMenus.h"
#include "transfer/RecordWriter.h"

#include <span>

namespace transfer {

namespace {

using R = FieldRule;

const RecordLayout kRecord01(QStringLiteral("01"), 511, {
    {1, 2, u"", R::Constant, u"01"},
    {3, 6, u"zSNR", R::Text},
    {9, 2, u"B01SFN", R::Text},
    {11, 2, u"B01SFKZ", R::Text},
    {13, 6, u"B01RS", R::Text},
    {19, 1, u"B01STAT", R::Text},
    {20, 1, u"B01GTS", R::Computed},
    {21, 2, u"B01TART", R::Text},
    {23, 40, u"B01TKUR", R::Text},
    {63, 40, u"B01AB1", R::Text},
    {103, 40, u"B01AB2", R::Text},
    {143, 40, u"B01AB3", R::Text},
    {183, 40, u"B01STR", R::Text},
    {223, 5, u"B01PLZ", R::Text},
    {228, 35, u"B01ORT", R::Text},
    {263, 12, u"B01TVOR", R::Text},
    {275, 20, u"B01TNR", R::Text},
    {295, 12, u"B01FVOR", R::Text},
    {307, 20, u"B01FNR", R::Text},
    {327, 80, u"", R::Computed},  // the school's official e-mail address
    {407, 80, u"B01URL", R::Text},
    {487, 2, u"", R::Computed, u"01"},  // hour model
    {489, 2, u"B01FSP", R::Text},
    {491, 1, u"B01OGTS", R::Computed},
    {492, 1, u"B01Betreuung", R::Computed},
    {493, 1, u"B01JVA", R::Computed},
    {494, 1, u"B01BILINGUAL", R::Computed},
    {495, 1, u"B01WADR", R::YesNo, u"0"},
    {496, 1, u"B01RPLUSH", R::YesNo, u"0"},
    {497, 1, u"B01INTKON", R::Computed},
    {498, 1, u"B01KONKOP", R::Computed, u"0"},
    {499, 1, u"B01TAL", R::Computed},
    {500, 1, u"B01REFPD", R::Computed},
    {501, 11, u"B01BAKVQPC", R::Computed},
});

const RecordLayout kRecord02(QStringLiteral("02"), 130, {
    {1, 2, u"", R::Constant, u"02"},
    {3, 6, u"", R::SchoolNumber},
    {9, 1, u"B02Merkmal", R::Text},
    {10, 2, u"", R::Computed},  // B02RS of 8 characters: its first 2
    {12, 6, u"", R::Computed},  // and its last 6
    {18, 40, u"B02STR", R::Text},
    {58, 10, u"B02HNR", R::Text},
    {68, 5, u"B02PLZ", R::Text},
    {73, 35, u"B02ORT", R::Text},
    {108, 1, u"B02SITZ", R::Computed},
    {109, 2, u"B02STA", R::Text},
    {111, 1, u"B02Art", R::Text},
    {112, 1, u"B02QUAL", R::Text},
    {113, 6, u"B02KoRe", R::Text},
    {119, 7, u"B02KoHo", R::Text},
    {126, 1, u"B02VOR", R::Text},
    {127, 4, u"B02VORDAT", R::Text},
});

const RecordLayout kRecord03(QStringLiteral("03"), 270, {
    {1, 2, u"", R::Constant, u"03"},
    {3, 6, u"", R::SchoolNumber},
    {9, 4, u"B03LfdNr", R::WholeNumber, u"0000"},
    {13, 3, u"B03BELEG", R::Text},
    {16, 255, u"B03KOMMENTAR", R::Computed},
});

const RecordLayout kRecord04(QStringLiteral("04"), 13, {
    {1, 2, u"", R::Constant, u"04"},
    {3, 6, u"", R::SchoolNumber},
    {9, 3, u"B04GL", R::TrimmedText},
    {12, 2, u"B04FSP", R::TrimmedText},
});

const RecordLayout kRecord05(QStringLiteral("05"), 168, {
    {1, 2, u"", R::Constant, u"05"},
    {3, 6, u"", R::SchoolNumber},
    {9, 55, u"N05ANAME", R::TrimmedText},
    {64, 25, u"N05ATNR", R::TrimmedText},
    {89, 80, u"N05AEMAIL", R::TrimmedText},
});

const RecordLayout kRecord20(QStringLiteral("20"), 64, {
    {1, 2, u"", R::Constant, u"20"},
    {3, 6, u"", R::SchoolNumber},
    {9, 6, u"I20BELEG", R::Text},
    {15, 20, u"I20SVS", R::Text},
    {35, 20, u"I20SVSVR", R::Text},
    {55, 6, u"I20IDAT", R::Text},
    {61, 4, u"I20IUHR", R::Text},
});

bool SchoolFormIn(const core::App& app, std::initializer_list<const char16_t*> forms)
{
    for (const char16_t* form : forms)
        if (app.school.SchoolForm == QStringView(form))
            return true;
    return false;
}

// A one-character flag column: its trimmed value; an empty value gives "0".
void SetTrimmedFlag(RecordRow& row, int position, const QString& column, bool nullGivesZero)
{
    const QVariant v = row.value(column);
    if (platform::db::isNull(v)) {
        if (nullGivesZero)
            row.buffer.Set(position, QStringLiteral("0"));
        return;
    }
    const QString text = FieldText(v).trimmed();
    row.buffer.Set(position, text.isEmpty() ? QStringLiteral("0") : text);
}

// A text column written only where a condition holds; blank otherwise.
void SetTextWhen(RecordRow& row, int position, const QString& column, bool when)
{
    if (!when) {
        row.buffer.Set(position, QString());
        return;
    }
    const QVariant v = row.value(column);
    if (!platform::db::isNull(v))
        row.buffer.Set(position, FieldText(v));
}

bool FillRecord01(RecordRow& row)
{
    const core::App& app = row.run.app;
    const bool closing = app.school.SchoolIsClosing;
    SetTrimmedFlag(row, 20, QStringLiteral("B01GTS"), false);
    // The official address is made of the record's own school number.
    row.buffer.Set(327, row.buffer.Get(3) + u'@' + app.settings.SchoolMailDomain);
    const std::optional<bool> minutes = row.run.menus.IsMinuteOptionTicked();
    row.buffer.Set(487, minutes.value_or(true) ? QStringLiteral("01") : QStringLiteral("45"));
    SetTrimmedFlag(row, 491, QStringLiteral("B01OGTS"), true);
    SetTextWhen(row, 492, QStringLiteral("B01Betreuung"),
                !closing && SchoolFormIn(app, {u"G ", u"S ", u"FW", u"V ", u"PS"}));
    row.buffer.Set(493, app.school.IsVocationalCollege && platform::db::toBool(row.value(QStringLiteral("B01JVA")))
                            ? QStringLiteral("1")
                            : QStringLiteral("0"));
    SetTextWhen(row, 494, QStringLiteral("B01BILINGUAL"),
                !closing && SchoolFormIn(app, {u"G ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY", u"BK", u"SR", u"SG"}));
    SetTextWhen(row, 497, QStringLiteral("B01INTKON"), !closing);
    SetTextWhen(row, 498, QStringLiteral("B01KONKOP"), !closing);
    SetTextWhen(row, 499, QStringLiteral("B01TAL"), !closing);
    SetTextWhen(row, 500, QStringLiteral("B01REFPD"), !closing);
    SetTextWhen(row, 501, QStringLiteral("B01BAKVQPC"), app.DeliveryExport);
    return true;
}

bool FillRecord02(RecordRow& row)
{
    const QString rs = FieldText(row.value(QStringLiteral("B02RS")));
    if (rs.size() == 8) {
        row.buffer.Set(10, rs.left(2));
        row.buffer.Set(12, rs.right(6));
    }
    const QVariant seat = row.value(QStringLiteral("B02SITZ"));
    const QString seatText = FieldText(seat).trimmed();
    row.buffer.Set(108, !platform::db::isNull(seat) && seatText.size() == 1 ? seatText : QStringLiteral("0"));
    return true;
}

bool FillRecord03(RecordRow& row)
{
    QString comment = FieldText(row.value(QStringLiteral("B03KOMMENTAR")));
    comment.replace(u'\r', u' ').replace(u'\n', u' ');
    row.buffer.Set(16, comment);
    return true;
}

// A contact row blank in all three fields is no contact person.
bool FillRecord05(RecordRow& row)
{
    return !(row.buffer.Get(9).trimmed().isEmpty() && row.buffer.Get(64).trimmed().isEmpty()
             && row.buffer.Get(89).trimmed().isEmpty());
}

const RecordWriterDef kSchoolWriters[] = {
    {
        .layout = &kRecord01,
        .statusText = u" Exportiere Allgemeine Schuldaten...",
        .selection = u"SELECT * FROM Satz01 where zSNR = ?;",
        .errorText = u"Fehler beim Schreiben der Allg. Schuldaten : ",
        .policy = FailurePolicy::ReportAndGoOn,
        .maxRows = 1,
        .fillRow = FillRecord01,
    },
    {
        .layout = &kRecord02,
        .statusText = u" Exportiere Standorte...",
        .selection = u"SELECT * FROM Satz02 WHERE zSNR = ?",
        .offeredMenuItem = u"mnuBelegAdressen",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Standorte (Satzart 02): ",
        .fillRow = FillRecord02,
    },
    {
        .layout = &kRecord03,
        .statusText = u" Exportiere Kommentare...",
        .selection = u"SELECT * FROM Satz03 WHERE zSNR = ?",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Kommentare (Satzart 03): ",
        .fillRow = FillRecord03,
    },
    {
        .layout = &kRecord04,
        .statusText = u" Exportiere genehmigte Förderschwerpunkte...",
        .selection = u"SELECT * FROM Satz04 WHERE zSNR = ?",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der genehmigten Förderschwerpunkte (Satzart 04): ",
    },
    {
        .layout = &kRecord05,
        .statusText = u" Exportiere Ansprechpartner...",
        .selection = u"SELECT * FROM Satz05 WHERE zSNR = ?",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben des Ansprechpartners (Satzart 05): ",
        .fillRow = FillRecord05,
    },
    {
        .layout = &kRecord20,
        .statusText = u" Exportiere Importlog...",
        .selection = u"SELECT * FROM Satz20 WHERE zSNR = ?",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Schulverwaltungssoftware (Satzart 20): ",
    },
};

}  // namespace

std::span<const RecordWriterDef> SchoolRecordWriters()
{
    return kSchoolWriters;
}

}  // namespace transfer
