// Records 01 to 05 and 20: the school's master data, sites, comments,
// approved support focuses, contact person and import log.
#include "transfer/records/RecordWriters.h"

#include "core/App.h"
#include "platform/db/JetValues.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordFileMenus.h"
#include "transfer/RecordWriter.h"
#include "transfer/layouts/RecordLayouts.h"

#include <span>

namespace transfer {

namespace {

// The comparison is exact, blanks included: the list entry "G " matches a form stored as "G " but
// not "G". One-letter forms in the lists therefore need their trailing blank.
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
    // A null column either gives "0" or leaves the position as it stands, as the caller chooses.
    // That choice covers null only: a column holding nothing but blanks is trimmed to an empty
    // text and gives "0" in both cases.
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
    // A failed condition actively clears the position, so a value already in the buffer does not
    // go out. With the condition met, a null column leaves the position untouched.
    if (!when) {
        row.buffer.Set(position, QString());
        return;
    }
    const QVariant v = row.value(column);
    if (!platform::db::isNull(v))
        row.buffer.Set(position, FieldText(v));
}

// Works over a buffer that already holds the school number at position 3, since the mail address
// is built from it. The remaining steps write separate positions and do not depend on each other.
bool FillRecord01(RecordRow& row)
{
    const core::App& app = row.run.app;
    const bool closing = app.school.SchoolIsClosing;
    SetTrimmedFlag(row, 20, QStringLiteral("B01GTS"), false);
    // The official address is made of the record's own school number.
    row.buffer.Set(327, row.buffer.Get(3) + u'@' + app.settings.SchoolMailDomain);
    // The menu answers with three states: ticked, not ticked, or no answer. No answer counts as
    // ticked and gives "01"; only an explicit false gives "45".
    const std::optional<bool> minutes = row.run.menus.IsMinuteOptionTicked();
    row.buffer.Set(487, minutes.value_or(true) ? QStringLiteral("01") : QStringLiteral("45"));
    SetTrimmedFlag(row, 491, QStringLiteral("B01OGTS"), true);
    SetTextWhen(row, 492, QStringLiteral("B01Betreuung"),
                !closing && SchoolFormIn(app, {u"G ", u"S ", u"FW", u"V ", u"PS"}));
    // The flag counts at vocational colleges alone; any other school sends "0" whatever the row
    // stores.
    row.buffer.Set(493, app.school.IsVocationalCollege && platform::db::toBool(row.value(QStringLiteral("B01JVA")))
                            ? QStringLiteral("1")
                            : QStringLiteral("0"));
    // The list of forms differs from the one for position 492, so a new school form has to be
    // considered for each list separately.
    SetTextWhen(row, 494, QStringLiteral("B01BILINGUAL"),
                !closing && SchoolFormIn(app, {u"G ", u"R ", u"PS", u"SK", u"GE", u"GM", u"GY", u"BK", u"SR", u"SG"}));
    // These four columns depend only on whether the school is closing, not on its form.
    SetTextWhen(row, 497, QStringLiteral("B01INTKON"), !closing);
    SetTextWhen(row, 498, QStringLiteral("B01KONKOP"), !closing);
    SetTextWhen(row, 499, QStringLiteral("B01TAL"), !closing);
    SetTextWhen(row, 500, QStringLiteral("B01REFPD"), !closing);
    // This column follows the kind of export and not the closing flag: outside a delivery export
    // it is blank, and in one it is written even for a closing school.
    SetTextWhen(row, 501, QStringLiteral("B01BAKVQPC"), app.DeliveryExport);
    return true;
}

bool FillRecord02(RecordRow& row)
{
    // A municipality key of any other length stays blank.
    const QString rs = FieldText(row.value(QStringLiteral("B02RS")));
    if (rs.size() == 8)
        row.buffer.Set(10, rs);
    const QVariant seat = row.value(QStringLiteral("B02SITZ"));
    const QString seatText = FieldText(seat).trimmed();
    // Exactly one character must remain after trimming: "2 " gives "2", while "12", a blank text
    // and null all give "0".
    row.buffer.Set(108, !platform::db::isNull(seat) && seatText.size() == 1 ? seatText : QStringLiteral("0"));
    return true;
}

bool FillRecord03(RecordRow& row)
{
    QString comment = FieldText(row.value(QStringLiteral("B03KOMMENTAR")));
    // A line break inside the comment would split the record's line in the file. Each character is
    // replaced by one blank, so a CR LF pair becomes two blanks and the text keeps its length:
    // "A", CR, LF, "B" stays four characters long.
    comment.replace(u'\r', u' ').replace(u'\n', u' ');
    row.buffer.Set(16, comment);
    return true;
}

// A contact row blank in all three fields is no contact person.
bool FillRecord05(RecordRow& row)
{
    // The test reads the buffer and not the row, so the three fields must have been filled before
    // this is called. One field with content is enough to keep the row; false holds it back.
    return !(row.buffer.Get(9).trimmed().isEmpty() && row.buffer.Get(64).trimmed().isEmpty()
             && row.buffer.Get(89).trimmed().isEmpty());
}

// Records 04 and 20 have no fill function, so nothing in this file adjusts their fields. Record 01
// is limited to one row and is the only entry here that sets a failure policy of its own.
const RecordWriterDef kSchoolWriters[] = {
    {
        .layout = &layouts::Record01(),
        .statusText = u" Exportiere Allgemeine Schuldaten...",
        .selection = u"SELECT * FROM Satz01 where zSNR = ?;",
        .errorText = u"Fehler beim Schreiben der Allg. Schuldaten : ",
        .policy = FailurePolicy::ReportAndGoOn,
        .maxRows = 1,
        .fillRow = FillRecord01,
    },
    {
        .layout = &layouts::Record02(),
        .statusText = u" Exportiere Standorte...",
        .selection = u"SELECT * FROM Satz02 WHERE zSNR = ?",
        .offeredMenuItem = u"mnuBelegAdressen",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Standorte (Satzart 02): ",
        .fillRow = FillRecord02,
    },
    {
        .layout = &layouts::Record03(),
        .statusText = u" Exportiere Kommentare...",
        .selection = u"SELECT * FROM Satz03 WHERE zSNR = ?",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der Kommentare (Satzart 03): ",
        .fillRow = FillRecord03,
    },
    {
        .layout = &layouts::Record04(),
        .statusText = u" Exportiere genehmigte Förderschwerpunkte...",
        .selection = u"SELECT * FROM Satz04 WHERE zSNR = ?",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben der genehmigten Förderschwerpunkte (Satzart 04): ",
    },
    {
        .layout = &layouts::Record05(),
        .statusText = u" Exportiere Ansprechpartner...",
        .selection = u"SELECT * FROM Satz05 WHERE zSNR = ?",
        .listingHeader = true,
        .errorText = u"Fehler beim Schreiben des Ansprechpartners (Satzart 05): ",
        .fillRow = FillRecord05,
    },
    {
        .layout = &layouts::Record20(),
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
