/*
 * Builds the SELECT statements behind the origin-school and residence lists and turns texts typed
 * in the filter dialogs into keys. The search, take and reset functions leave their result in app,
 * in OriginSchoolList or in the pair ResidencePlaceFilter and ResidencePostcodeList. Values are
 * bound to "?" marks by position, so a condition and its parameter have to be added together and
 * in the same order. Searches receive each typed text beside its key and look up no key
 * themselves; ResolveListEntry supplies keys. Origin schools are counted in AdminDb, while places
 * and keys are read from KeyTablesDb.
 */
#include "school/OriginFilters.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "platform/db/Database.h"
#include "platform/db/JetTranslator.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"

#include <algorithm>
#include <optional>
#include <QStringList>

namespace school {

using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// Ends in "Where ", so a condition has to follow directly. The five columns and their order are
// repeated in the Union halves and in the favourites statement, and must stay the same there. The
// inner join drops schools whose form has no row in Schulformen.
const QString kSelectDirectory = QStringLiteral(
    "Select DBS.Schulnr As SNR1, Schulformen.SF, DBS.ABez1, DBS.Strasse, DBS.Ort FROM DBS INNER JOIN Schulformen "
    "ON DBS.SF = Schulformen.Schulform Where ");

// The operating-status part of V(d) and VL(d), from " And (SchbetrSchl = 0"
// on, appended with its three dates.
void appendVocationalStatusPart(BoundStatement& s, const OriginDates& dates, const QString& d)
{
    // Status 1 or 3 counts only when dated before d, status 4 only inside the window, both ends
    // included. With d = 20230801, a school of status 1 dated 20230731 is kept and one dated
    // 20230801 is not.
    s.statement += QStringLiteral(
        " And (SchbetrSchl = 0 or SchbetrSchl = 2 or SchbetrSchl = 9 or (DBS.Schbetrschldatum < ? And (SchBetrSchl "
        "= 1 or SchBetrSchl = 3)) or (DBS.SchBetrSchldatum >= ? And DBS.SchBetrSchldatum <= ? And SchbetrSchl = 4))");
    s.params << d << dates.PrevAugStart << dates.JulEnd;
}

// The leading number of a text, as VBA's Val reads it ("20230801 x" gives
// 20230801, "" gives 0).
QString numericValue(const QString& text)
{
    // An optional sign and the digits after it are taken: " -12a" gives "-12". No digits, or more
    // than a 64-bit number can hold, make the conversion fail and give "0".
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t.at(end) == u'-' || t.at(end) == u'+'))
        ++end;
    while (end < t.size() && t.at(end).isDigit())
        ++end;
    bool ok = false;
    const qlonglong n = t.left(end).toLongLong(&ok);
    return QString::number(ok ? n : 0);
}

// The text of a list entry or name as it is matched: trimmed, in upper
// case. Apostrophes and quotes stay: the text is bound, so a place such as
// "Up'n Down" is found as it is written.
QString matchText(const QString& text)
{
    // The upper case is the counterpart of UCase(...) in the statements; a value compared there
    // without this step would miss its row.
    return text.trimmed().toUpper();
}

void attention(core::App& app, const QStringList& lines)
{
    app.ui.show({lines.join(app.LineBreak), QStringLiteral("Achtung"), Icon::Critical, Buttons::Ok});
}

void chooseFirst(core::App& app, const QString& text)
{
    app.ui.show({text, QStringLiteral("Bitte auswählen"), Icon::Critical, Buttons::Ok});
}

// Rows of a statement. A count that cannot be read is said and gives none:
// taken for no rows it would tell the user that nothing matches.
std::optional<qint64> rowCountOf(core::App& app, platform::db::Database* db, const BoundStatement& s)
{
    // A database that is not open counts as zero rows; only a count that fails gives nullopt, and
    // callers have to tell the two apart.
    if (!db)
        return 0;
    auto n = db->countRows(s.statement, s.params);
    if (!core::ShowReadFailureOf(app, n))
        return std::nullopt;
    return n.value();
}

ResolvedEntry uniqueOrNot(const QVariantList& keys, int lastCharacters)
{
    // The keys are counted, not compared, so two equal keys are ambiguous as well. With no key at
    // all, r stays as constructed.
    ResolvedEntry r;
    if (keys.size() > 1) {
        r.match = EntryMatch::Ambiguous;
    } else if (keys.size() == 1) {
        r.match = EntryMatch::Unique;
        r.key = keys.front().toString().right(lastCharacters);
    }
    return r;
}

// Expects exactly one "?" in the statement. A failed read gives an empty list, which callers treat
// like a text that matches nothing.
QVariantList keysOf(platform::db::Database* db, const QString& statement, const QString& value)
{
    if (!db)
        return {};
    auto keys = db->firstColumn(statement, {value});
    return keys.ok() ? keys.value() : QVariantList{};
}

}  // namespace

// For a SchoolYearText of "2023/24" the year is 2023, AugStart 20230801, PrevAugStart 20220801 and
// JulEnd 20230731. PrevAugStart to JulEnd are thus the twelve months before the school year.
// RefDate does not depend on the year: it comes from the check settings.
OriginDates OriginDatesOf(const core::App& app)
{
    OriginDates d;
    d.Year = app.SchoolYearText.left(4);
    d.AugStart = d.Year + u"0801";
    d.PrevAugStart = QString::number(d.Year.toInt() - 1) + u"0801";
    d.JulEnd = d.Year + u"0731";
    d.RefDate = numericValue(plausi::ReadCheckIni(app, QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum1")));
    return d;
}

BoundStatement GeneralSelection(const OriginDates& dates, const QString& d)
{
    // And binds before Or, which gives four ways in: status 0, 2 or 9 at any date; status 1 or 3
    // dated up to and including d for the seven listed forms; status 1 or 3 dated strictly before
    // d for other forms; status 4 between PrevAugStart and JulEnd. So with d = 20230801, a status
    // 1 school dated that very day stays in with form '02' and drops out with '04'. The three d
    // parameters serve the first two comparisons and the third.
    return {kSelectDirectory
                + u"(DBS.Schulnr > '100000' And DBS.Schulnr < '200000') And (((schbetrschl = 0 or schbetrschl = 2 or "
                  u"schbetrschl = 9) or ((dbs.sf = '02' or dbs.sf = '06' or dbs.sf = '08' or dbs.sf = '13' or dbs.sf = "
                  u"'17' or dbs.sf = '18' or dbs.sf = '19') and (schbetrschl = 1 or schbetrschl = 3)) and "
                  u"(dbs.schbetrschldatum < ? or dbs.schbetrschldatum = ?)) or ((not dbs.sf = '02' and not dbs.sf = "
                  u"'06' and not dbs.sf = '08' and not dbs.sf = '13' and not dbs.sf = '17' and not dbs.sf = '18' and "
                  u"not dbs.sf = '19') and (schbetrschl = 1 or schbetrschl = 3)) and (dbs.schbetrschldatum < ?) or "
                  u"schbetrschl = 4 and dbs.schbetrschldatum >= ? and dbs.schbetrschldatum <= ?)",
            {d, d, d, dates.PrevAugStart, dates.JulEnd}};
}

BoundStatement GeneralFullList(const OriginDates& dates, const QString& d)
{
    // The selection's conditions are closed in parentheses, so the added And narrows all of them.
    // The Union half has no "?" and leaves the five parameters as they are. It contributes the
    // rows of AndereGrundschulen that have no school form.
    BoundStatement s = GeneralSelection(dates, d);
    s.statement +=
        u" And Not IsNull(Schulformen.Schulform) Order By DBS.Ort, DBS.Strasse, DBS.ABez1 Union Select SNR As SNR1, "
        u"SF, ABez1, Strasse, Ort From AndereGrundschulen WHERE IsNull(AndereGrundschulen.SF) Order By Ort, Strasse, "
        u"ABez1";
    return s;
}

BoundStatement VocationalSelection(const OriginDates& dates, const QString& d)
{
    // Left without an Order By, so that OriginSearchStatement can still append conditions. The
    // parameters start empty; the status part adds its text and its three dates.
    BoundStatement s{kSelectDirectory
                         + u"(DBS.Schulnr > '100000' And DBS.Schulnr < '200000') And (SchBetrSchl < 5 Or SchBetrSchl "
                           u"= 9)",
                     {}};
    appendVocationalStatusPart(s, dates, d);
    return s;
}

BoundStatement VocationalFullList(const OriginDates& dates, const QString& d)
{
    // Unlike VocationalSelection this leaves out form '02' from the start and is already complete
    // with the tail. In a search the form is excluded only once a name or a place is given.
    BoundStatement s{kSelectDirectory
                         + u"DBS.Schulnr > '100000' And DBS.Schulnr < '200000' And (SchBetrSchl < 5 Or SchBetrSchl = "
                           u"9) AND DBS.SF <> '02'",
                     {}};
    appendVocationalStatusPart(s, dates, d);
    s.statement += VocationalTail();
    return s;
}

QString VocationalTail()
{
    // Starts with Order By, so it has to be the last part of a statement: a condition appended
    // after it would land in the Union half. Of AndereGrundschulen only the row 980500 without a
    // school form is left out.
    return QStringLiteral(
        " Order By DBS.Ort, DBS.Strasse, DBS.ABez1 Union Select SNR As SNR1, SF, ABez1, Strasse, Ort From "
        "AndereGrundschulen Where Not (AndereGrundschulen.SNR = '980500' And Isnull(AndereGrundschulen.SF)) Order By "
        "SNR1 DESC, Ort, Strasse");
}

// The SF column carries DBS.FSP here instead of the school form, under the same alias, so the
// columns still fit the Union tail.
BoundStatement SpecialSchoolSelection(const OriginDates& dates, const QString& d, bool vocational)
{
    BoundStatement s{
        QStringLiteral("Select DBS.Schulnr As SNR1, DBS.FSP As SF, DBS.ABez1, DBS.Strasse, DBS.Ort FROM DBS INNER JOIN "
                       "Schulformen ON DBS.SF = Schulformen.Schulform Where (DBS.Schulnr > '100000' And DBS.Schulnr < "
                       "'200000') And (SchBetrSchl < 5 Or SchBetrSchl = 9) And (SchbetrSchl = 0 or SchbetrSchl = 2 or "
                       "SchbetrSchl = 9 or (DBS.Schbetrschldatum < ? And (SchBetrSchl = 1 or SchBetrSchl = 3)) or"),
        {d, dates.PrevAugStart, dates.JulEnd}};
    // The first part stops at an open "or", and both endings close it. They differ in parentheses,
    // not in meaning, and each has two "?" for PrevAugStart and JulEnd, so one parameter list
    // serves both.
    s.statement += vocational ? QStringLiteral(" (DBS.SchBetrSchldatum >= ? And DBS.SchBetrSchldatum <= ? And "
                                               "SchbetrSchl = 4))")
                              : QStringLiteral(" schbetrschl = 4 and dbs.schbetrschldatum >= ? and "
                                               "dbs.schbetrschldatum <= ?)");
    return s;
}

QString OriginFavouritesSql()
{
    return QStringLiteral("Select SNR As SNR1, SF, ABez1, Strasse, Ort From Grundschulen_Sort Order By Ort, Strasse, "
                          "ABez1");
}

// --- list entries -------------------------------------------------------------

ResolvedEntry ResolveSchoolForm(core::App& app, const QString& text)
{
    // The typed text is a prefix; LIKE's own wildcards in it keep their
    // meaning, as the list always allowed.
    return uniqueOrNot(keysOf(app.db.KeyTablesDb.get(),
                              QStringLiteral("Select Schulform From Schulformen Where UCase(Bezeichnung) Like ?"),
                              matchText(text) + u'*'),
                       1000);
}

ResolvedEntry ResolvePlace(core::App& app, const QString& text)
{
    platform::db::Database* db = app.db.KeyTablesDb.get();
    const QString t = matchText(text);
    QVariantList keys;
    // Distinct makes a place with several rows in zlt_plz_ort count once; without it such a place
    // would look ambiguous.
    const QVariantList local =
        keysOf(db, QStringLiteral("Select Distinct Ort From zlt_plz_ort Where UCase(Ort) = ?"), t);
    const QVariantList states = keysOf(db, QStringLiteral("Select Ort From Bundesländer Where UCase(Ort) = ?"), t);
    ResolvedEntry r;
    // A name found in both tables counts twice and is therefore ambiguous, although each table
    // knows it only once.
    const qsizetype count = local.size() + states.size();
    if (count > 1) {
        r.match = EntryMatch::Ambiguous;
    } else if (count == 1) {
        r.match = EntryMatch::Unique;
        const QString table = local.isEmpty() ? QStringLiteral("Bundesländer") : QStringLiteral("zlt_plz_ort");
        // The table name is one of two constants and can be joined into the text; the typed place
        // stays bound. If several rows carry the name, the first one's key is used, cut to its
        // last six characters: 05111000 becomes 111000.
        const QVariantList key = keysOf(db, u"Select Regschl From " + table + u" Where UCase(Ort) = ?", t);
        r.key = key.isEmpty() ? QString() : key.front().toString().right(6);
    }
    return r;
}

ResolvedEntry ResolveDistrict(core::App& app, const QString& text)
{
    // The name has to match in full, unlike a school form, where a beginning is enough. The limit
    // of 1000 characters in effect keeps the whole key, which StartResidenceSearch needs from its
    // first digit on.
    return uniqueOrNot(
        keysOf(app.db.KeyTablesDb.get(), QStringLiteral("Select RBSchl From RBtabelle Where UCase(ABez1) = ?"),
               matchText(text)),
        1000);
}

ResolvedEntry ResolveCounty(core::App& app, const QString& text)
{
    return uniqueOrNot(
        keysOf(app.db.KeyTablesDb.get(), QStringLiteral("Select KreisSchl From Kreistabelle Where UCase(ABez1) = ?"),
               matchText(text)),
        1000);
}

// A list name other than the three tested gets the county text, the same fallback as in
// ResolveListEntry.
QString AmbiguousEntryText(const core::App& app, const QString& list)
{
    QString first;
    QString second;
    if (list == u"Schulform") {
        first = QStringLiteral("Schulform nicht eindeutig.");
        second = QStringLiteral("Bitte wählen Sie aus der Auswahlliste die eindeutige Schulform aus.");
    } else if (list == u"Ort") {
        first = QStringLiteral("Ort nicht eindeutig.");
        second = QStringLiteral("Bitte wählen Sie aus der Auswahlliste den eindeutigen Ortsnamen aus.");
    } else if (list == u"Regierungsbezirk") {
        first = QStringLiteral("Regierungsbezirk nicht eindeutig.");
        second = QStringLiteral("Bitte wählen Sie aus der Auswahlliste den eindeutigen Regierungsbezirk aus.");
    } else {
        first = QStringLiteral("Kreis nicht eindeutig.");
        second = QStringLiteral("Bitte wählen Sie aus der Auswahlliste den eindeutigen Kreisnamen aus.");
    }
    return first + app.LineBreak + second;
}

// Only an ambiguous text is reported, by message and through the optional flag. A text that
// matches nothing passes silently with no key found, so a caller that cares has to look at the
// returned key. The flag is reset first, so it needs no initial value.
QString ResolveListEntry(core::App& app, const QString& list, const QString& text, bool* ambiguous)
{
    if (ambiguous)
        *ambiguous = false;
    ResolvedEntry r;
    if (list == u"Schulform")
        r = ResolveSchoolForm(app, text);
    else if (list == u"Ort")
        r = ResolvePlace(app, text);
    else if (list == u"Regierungsbezirk")
        r = ResolveDistrict(app, text);
    else
        r = ResolveCounty(app, text);
    if (r.match == EntryMatch::Ambiguous) {
        app.ui.show({AmbiguousEntryText(app, list), QStringLiteral("Achtung"), Icon::Critical, Buttons::Ok});
        if (ambiguous)
            *ambiguous = true;
    }
    return r.key;
}

// --- origin dialogs -----------------------------------------------------------

BoundStatement OriginSearchStatement(const core::App& app, const OriginSearch& search, bool vocational)
{
    const OriginDates dates = OriginDatesOf(app);
    // The base statement comes without an Order By; the conditions below extend it and the
    // ordering is added last.
    BoundStatement s = vocational ? VocationalSelection(dates, dates.RefDate) : GeneralSelection(dates, dates.RefDate);
    // The typed text decides whether the condition is added, not the key: a text without a key
    // still restricts the search instead of being ignored. This block has to run before name and
    // place, because it may replace s together with its parameters.
    if (!search.schoolFormText.trimmed().isEmpty()) {
        const QString& k = search.schoolFormKey;
        // Key 81 is not searched as a form of its own: it means form '08' with FSP 'LB', both
        // written into the statement, so no parameter is added.
        if (k == u"81") {
            s = SpecialSchoolSelection(dates, dates.RefDate, vocational);
            s.statement += u" And DBS.SF  = '08' And DBS.FSP = 'LB'";
        } else {
            // This compares text, character by character: "82" and "9" are above "81", "10" is
            // not. Such keys and "08" use the selection that shows FSP in the SF column.
            if (k == u"08" || k > u"81")
                s = SpecialSchoolSelection(dates, dates.RefDate, vocational);
            s.statement += u" And DBS.SF  = ?";
            s.params << k;
        }
    }
    const QString name = matchText(search.name);
    if (!name.isEmpty()) {
        // The typed name is the middle of a Like pattern: its own wildcards
        // keep their meaning, as they always did.
        s.statement += u" And UCase(DBS.ABez1) Like ?";
        s.params << QString(u'*' + name + u'*');
        if (vocational)
            s.statement += u" And Not DBS.SF  = '02'";
    }
    // The place is compared by its key against RegSchl, not by name. ResolvePlace delivers that
    // key in six characters.
    if (!search.placeText.trimmed().isEmpty()) {
        s.statement += u" And DBS.RegSchl = ?";
        s.params << search.placeKey;
        if (vocational)
            s.statement += u" And Not DBS.SF  = '02'";
    }
    // Only the vocational search adds rows of AndereGrundschulen, through the tail's Union, and
    // the conditions above do not apply to them. Such rows can therefore appear, and be counted,
    // whatever was searched for.
    s.statement += vocational ? VocationalTail() : QStringLiteral(" Order By DBS.Ort, DBS.Strasse, DBS.ABez1");
    return s;
}

bool StartOriginSearch(core::App& app, const OriginSearch& search, bool vocational)
{
    // Blanks alone count as no entry, and this refusal leaves the current list untouched.
    if (search.schoolFormText.trimmed().isEmpty() && search.name.trimmed().isEmpty()
        && search.placeText.trimmed().isEmpty()) {
        chooseFirst(app, QStringLiteral("Bitte mindestens eine Auswahl treffen"));
        return false;
    }
    // The list is replaced before it is counted, so the new statement stands in app even when
    // false is returned afterwards.
    app.OriginSchoolList = OriginSearchStatement(app, search, vocational);
    const std::optional<qint64> found = rowCountOf(app, app.db.AdminDb.get(), app.OriginSchoolList);
    if (!found)
        return false;
    if (*found == 0) {
        attention(app, {QStringLiteral("Keine Herkunftsschulen mit den angegebenen Bedingungen vorhanden")});
        return false;
    }
    return true;
}

void TakeOriginFavourites(core::App& app, bool vocational)
{
    // The favourites are set first and stay if there is at least one; in the other cases the full
    // list replaces them below.
    app.OriginSchoolList = {OriginFavouritesSql(), {}};
    // Favourites that cannot be counted are said; the full list follows
    // without the advice to enter some.
    const std::optional<qint64> favourites = rowCountOf(app, app.db.AdminDb.get(), app.OriginSchoolList);
    if (favourites && *favourites > 0)
        return;
    if (favourites)
        attention(app, {QStringLiteral("Keine Auswahl vorhanden."), QStringLiteral("Bitte tragen Sie im Menüpunkt"),
                        QStringLiteral("'Hilfe/Häufig verwendete Herkunftsschulnummern'"),
                        QStringLiteral("Ihre Herkunftsschulen ein, die Sie am häufigsten verwenden.")});
    const OriginDates dates = OriginDatesOf(app);
    app.OriginSchoolList =
        vocational ? VocationalFullList(dates, dates.RefDate) : GeneralFullList(dates, dates.RefDate);
}

void ResetOriginList(core::App& app, bool vocational)
{
    // The general dialog resets to the survey year's August, the vocational
    // one to the comparison date of the checks.
    const OriginDates dates = OriginDatesOf(app);
    app.OriginSchoolList =
        vocational ? VocationalFullList(dates, dates.RefDate) : GeneralFullList(dates, dates.AugStart);
}

void ResetOriginListOfClassWindow(core::App& app, bool vocational)
{
    // Here both kinds use the start of the school year, whereas ResetOriginList takes the
    // comparison date for the vocational list.
    const OriginDates dates = OriginDatesOf(app);
    app.OriginSchoolList =
        vocational ? VocationalFullList(dates, dates.AugStart) : GeneralFullList(dates, dates.AugStart);
}

// --- residence dialog -----------------------------------------------------------

BoundStatement ResidencePostcodesOfPlaces(const QStringList& names)
{
    // One list of places, not one comparison per place joined by "Or": the
    // engine's parser gives up on a chain of some seventy of them.
    QStringList marks(names.size(), QStringLiteral("?"));
    // Needs at least one name, since an empty list would give "In ()"; TakeResidenceFavourites
    // checks this before the call.
    const QString c = u" Ort In (" + marks.join(u", ") + u')';
    BoundStatement s{u"Select PLZ, Ort, Sortierung From zlt_plz_ort Where" + c
                         + u" Order By Sortierung, PLZ, Ort Union Select PLZ, Ort, Sortierung From Bundesländer Where"
                         + c + u" Order By Sortierung, PLZ, Ort",
                     {}};
    // The condition stands in both halves of the Union, so the names are bound twice in full: for
    // A and B the parameters are A, B, A, B.
    for (int half = 0; half < 2; ++half)
        for (const QString& name : names)
            s.params.append(name);
    return s;
}

QString AllResidencePlacesSql(bool fromFavouritesDialog)
{
    return fromFavouritesDialog
               ? QStringLiteral("Select Distinct Ort, Sortierung FROM zlt_plz_ort Order By Sortierung, Ort Union "
                                "Select Ort, Sortierung FROM Bundesländer Order By Sortierung, Ort")
               : QStringLiteral("Select Distinct Ort, Sortierung From zlt_plz_ort Order By Sortierung, Ort Union "
                                "Select Ort, Sortierung From Bundesländer Order By Sortierung, Ort");
}

QString AllResidencePostcodesSql()
{
    // The postcode is part of the Distinct row, so a place with three postcodes appears three
    // times, unlike in the list of places.
    return QStringLiteral("Select Distinct PLZ, Ort, Sortierung From zlt_plz_ort Order By Sortierung, PLZ, Ort Union "
                          "Select PLZ, Ort, Sortierung From Bundesländer Order By Sortierung, PLZ, Ort");
}

bool StartResidenceSearch(core::App& app, const QString& districtText, const QString& districtKey,
                          const QString& countyText, const QString& countyKey)
{
    const bool district = !districtText.trimmed().isEmpty();
    const bool county = !countyText.trimmed().isEmpty();
    if (!district && !county) {
        chooseFirst(app, QStringLiteral("Bitte mindestens eine Auswahl treffen"));
        return false;
    }
    // A county chosen from the counties of the chosen region narrows the
    // region; a county of another region is a second choice.
    const bool countyInDistrict =
        district && county && !countyKey.isEmpty() && !districtKey.isEmpty() && countyKey.startsWith(districtKey);
    // With region key 071, county key 07111 begins with it and is accepted as a narrowing, while
    // 07211 is refused. If either key is empty, the relation cannot be shown and two entries are
    // refused too.
    if (district && county && !countyInDistrict) {
        chooseFirst(app, QStringLiteral("Bitte nur eine Auswahl treffen"));
        return false;
    }
    // A region's or county's key is the beginning of its municipalities'
    // keys, the state's digits included: the same digits after another
    // state's number ("07111", Koblenz) are another county.
    const QString& key = county ? countyKey : districtKey;
    // The compared length follows the key: 07111 gives Left(REGSCHL, 5) = ?. The minimum of 1
    // matters for an empty key, because Left(REGSCHL, 0) is empty for any filled key and would
    // match every such place.
    const QString condition = u"Left(REGSCHL, " + QString::number(std::max<qsizetype>(key.size(), 1)) + u") = ?";
    app.ResidencePlaceFilter = {u"Select Distinct Ort, Sortierung FROM zlt_plz_ort Where " + condition
                                    + u" Order By Sortierung, Ort Union Select Ort, Sortierung From Bundesländer "
                                      u"Where "
                                    + condition + u" Order By Sortierung, Ort",
                                {key, key}};
    // Uses the same condition as the place filter, so both lists cover the same places. The key is
    // bound twice, once for each half of the Union.
    app.ResidencePostcodeList = {u"Select Distinct PLZ, Ort, Sortierung FROM zlt_plz_ort Where " + condition
                                     + u" Order By Sortierung, PLZ, Ort Union Select PLZ, Ort, Sortierung From "
                                       u"Bundesländer Where "
                                     + condition + u" Order By Sortierung, PLZ, Ort",
                                 {key, key}};
    // Only the place filter is counted; both statements are already stored in app at this point
    // and remain there when the search is refused.
    const std::optional<qint64> places = rowCountOf(app, app.db.KeyTablesDb.get(), app.ResidencePlaceFilter);
    if (!places)
        return false;
    if (*places == 0) {
        attention(app, {QStringLiteral("Keine Wohnorte mit den angegebenen Bedingungen vorhanden")});
        return false;
    }
    return true;
}

void TakeResidenceFavourites(core::App& app)
{
    app.ResidencePlaceFilter = {
        QStringLiteral("Select Bezeichnung From Gemeinden_Sort Order By Sortierung, Bezeichnung"), {}};
    QStringList names;
    // The favourites stand in AdminDb and the postcodes in KeyTablesDb, so one statement cannot
    // join them: the names are read here and bound into the postcode statement.
    if (platform::db::Database* db = app.db.AdminDb.get()) {
        auto rows = db->firstColumn(app.ResidencePlaceFilter.statement);
        if (rows.ok())
            for (const QVariant& v : rows.value())
                names.append(v.toString());
    }
    if (!names.isEmpty()) {
        app.ResidencePostcodeList = ResidencePostcodesOfPlaces(names);
        return;
    }
    attention(app, {QStringLiteral("Keine Auswahl vorhanden."), QStringLiteral("Bitte tragen Sie im Menüpunkt"),
                    QStringLiteral("'Hilfe/Häufig verwendete Wohnorte'"),
                    QStringLiteral("Ihre Wohnorte ein, die Sie am häufigsten verwenden.")});
    // Both lists are replaced together, so that places and postcodes keep showing the same set.
    app.ResidencePlaceFilter = {AllResidencePlacesSql(false), {}};
    app.ResidencePostcodeList = {AllResidencePostcodesSql(), {}};
}

void ResetResidenceList(core::App& app)
{
    app.ResidencePlaceFilter = {};
    app.ResidencePostcodeList = {};
}

}  // namespace school
