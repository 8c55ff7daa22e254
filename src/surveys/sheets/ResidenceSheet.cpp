/*
 * Finds, checks and lists places and postcodes by querying the key tables database, and turns the
 * results into field values keyed by column name. A new row goes through LookUpResidenceLocation
 * and ResidenceLocationValues, then gets its class and school fields added on top. Validation asks
 * the same two tables that the place list unites. The postcode list and the selected places both
 * read app.ResidencePostcodeList, where an empty statement means that no selection is made.
 */
#include "surveys/sheets/ResidenceSheet.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/DomainQuestions.h"
#include "school/OriginFilters.h"
#include "surveys/common/SurveyTexts.h"

namespace surveys::sheets {

namespace {

QString lookUp(core::App& app, plausi::DomainQuestions& domain, const QString& expression, const QString& table,
               const QString& criteria, const QVariantList& params)
{
    return domain.lookup(app, app.db.KeyTablesDb.get(), expression, table, criteria, params);
}

// Tries an integer first, so large values keep their full precision, then a double whose fraction
// is cut off: "5678.9" gives 5678. Empty or unreadable text gives 0, which a caller cannot tell
// from a real zero.
qint64 number(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        return n;
    const double d = text.trimmed().toDouble(&ok);
    return ok ? static_cast<qint64>(d) : 0;
}

// A refused place or postcode says where the right one is found: the list
// of the cell, which a postcode typed first or "Wohnorte auswählen" narrows.
platform::ui::Message withWhereToChoose(platform::ui::Message message, const QString& lineBreak)
{
    message.text += lineBreak + lineBreak
                    + u"Die Auswahlbox öffnet sich mit F4 oder Alt+Pfeil nach unten in der Zelle; "
                      u"\u201EWohnorte auswählen\u201C grenzt sie auf einen Regierungsbezirk oder Kreis ein.";
    return message;
}

}  // namespace

ResidenceLocation LookUpResidenceLocation(core::App& app, const QString& place)
{
    plausi::DomainQuestions domain;
    const QString keyA =
        lookUp(app, domain, QStringLiteral("REGSCHL"), QStringLiteral("zlt_plz_ort"), QStringLiteral("Ort = ?"), {place});
    ResidenceLocation l;
    // The fallback fills only municipalityKey, while keyA stays blank. The two coordinate lookups
    // must keep using keyA: with l.municipalityKey they would ask Gauss_Krüger for a key taken
    // from Bundesländer.
    l.municipalityKey = keyA.trimmed().isEmpty()
                            ? lookUp(app, domain, QStringLiteral("REGSCHL"), QStringLiteral("Bundesländer"),
                                     QStringLiteral("Ort = ?"), {place})
                            : keyA;
    l.northing = number(lookUp(app, domain, QStringLiteral("Hochwert"), QStringLiteral("Gauss_Krüger"),
                               QStringLiteral("GemKZ = ?"), {keyA}));
    l.easting = number(lookUp(app, domain, QStringLiteral("Rechtswert"), QStringLiteral("Gauss_Krüger"),
                              QStringLiteral("GemKZ = ?"), {keyA}));
    return l;
}

// Column names are compared without regard to case, and a column that has no branch here is
// accepted unchecked.
std::optional<platform::ui::Message> ValidateResidenceCell(core::App& app, const QString& column,
                                                           const QString& text)
{
    plausi::DomainQuestions domain;
    // The field name becomes part of the SQL text, so pass only fixed column names; the typed text
    // is bound. The lookup asks for the very field it searches by, so a non-empty answer means the
    // value exists. Bundesländer is asked only when zlt_plz_ort has no match.
    auto known = [&](const QString& field) {
        const QString criteria = field + u" = ?";
        return !lookUp(app, domain, field, QStringLiteral("zlt_plz_ort"), criteria, {text}).isEmpty()
               || !lookUp(app, domain, field, QStringLiteral("Bundesländer"), criteria, {text}).isEmpty();
    };
    if (column.compare(u"X94WO", Qt::CaseInsensitive) == 0) {
        if (!known(QStringLiteral("Ort")))
            return withWhereToChoose(common::EntryListMessage(QStringLiteral("Falscher Wohnort."), app.LineBreak),
                                     app.LineBreak);
    } else if (column.compare(u"X94PLZ", Qt::CaseInsensitive) == 0) {
        if (!known(QStringLiteral("PLZ")))
            return withWhereToChoose(common::EntryListMessage(QStringLiteral("Falsche Postleitzahl."), app.LineBreak),
                                     app.LineBreak);
    } else if (column.compare(u"X94S", Qt::CaseInsensitive) == 0) {
        if (!IsPupilCount(text))
            return PupilCountRefused();
    }
    return std::nullopt;
}

ResidenceList ResidencePlaceList(const QString& postcode)
{
    if (postcode.isEmpty())
        return {QStringLiteral("Select Distinct Ort, Sortierung From zlt_plz_ort Order By Sortierung, Ort Union "
                               "Select Ort, Sortierung From Bundesländer Order By Sortierung, Ort"),
                {}};
    // Each half of the Union has its own placeholder, so the same postcode is bound twice.
    return {QStringLiteral("Select Distinct Ort, Sortierung From zlt_plz_ort Where PLZ = ? Order By Sortierung, Ort "
                           "Union Select Ort, Sortierung From Bundesländer Where PLZ = ? Order By Sortierung, Ort"),
            {postcode, postcode}};
}

ResidenceList ResidencePostcodeList(const core::App& app)
{
    if (!app.ResidencePostcodeList.statement.isEmpty())
        return app.ResidencePostcodeList;
    return {school::AllResidencePostcodesSql(), {}};
}

platform::Result<QStringList> SelectedResidencePlaces(core::App& app)
{
    // An unopened key tables database also gives an empty list instead of an error, so callers see
    // it as if no selection were made.
    if (app.ResidencePostcodeList.statement.isEmpty() || !app.db.KeyTablesDb)
        return QStringList();
    // The postcode list's rows are postcode, place and sort order.
    auto rows = app.db.KeyTablesDb->openRecordset(app.ResidencePostcodeList.statement,
                                                  app.ResidencePostcodeList.params);
    if (!rows.ok())
        return rows.error();
    QStringList places;
    if (platform::Status walked = platform::db::ForEachRow(*rows.value(), [&](platform::db::Recordset& r) {
            // Several postcodes can share a place. Only its first appearance is kept, so rows with
            // the places A, B, A give A, B.
            const QString place = r.value(1).toString();
            if (!places.contains(place))
                places.append(place);
        });
        !walked.ok())
        return walked.error();
    return places;
}

// An empty result, whether from None or from an empty postcode, makes ResidencePlaceList return
// its full list.
QString PlaceListPostcode(SheetEditState state, const QString& typedPostcode, const QString& rowPostcode)
{
    switch (state) {
    case SheetEditState::Adding:
        return typedPostcode;
    case SheetEditState::Editing:
        return rowPostcode;
    case SheetEditState::None:
        break;
    }
    return QString();
}

QHash<QString, QVariant> ResidenceLocationValues(const ResidenceLocation& location)
{
    return {{QStringLiteral("X94GMKZ"), location.municipalityKey},
            {QStringLiteral("X94KoHo"), location.northing},
            {QStringLiteral("X94KoRe"), location.easting}};
}

QHash<QString, QVariant> NewResidenceRowValues(core::App& app, const SheetClass& cls, bool vocational,
                                               const QString& place)
{
    QHash<QString, QVariant> v = ResidenceLocationValues(LookUpResidenceLocation(app, place));
    v.insert(QStringLiteral("X94Satz81ID"), cls.id);
    v.insert(QStringLiteral("zSNR"), app.school.CurrentSchoolNumber);
    // The class is stored in the form that sheetColumns of ResidenceWindowParameters expects: two
    // separate fields for a vocational college, one joined field otherwise. K81JG "05", K81P "a"
    // and an empty K81TK give "05a".
    if (vocational) {
        v.insert(QStringLiteral("X94XYKL"), cls.K81XYKL);
        v.insert(QStringLiteral("X94TK"), cls.K81TK);
    } else {
        v.insert(QStringLiteral("X94KLAKX"), QString(cls.K81JG + cls.K81P + cls.K81TK));
    }
    return v;
}

}  // namespace surveys::sheets
