/*
 * Builds the pick lists for leaver rows and judges what is entered in their cells, for three
 * variants that draw on different rule tables. LeaverRowGateMessage tells whether the track holds
 * the keys a leaver row needs; neither the lists nor the checks test for them again.
 * LeavingKindList only assembles a statement with its parameters, while CheckLeaverCell runs its
 * queries through Finds. Values are matched to the question marks by position, so a condition
 * added to a statement must add its value at the same place in the order.
 */
#include "surveys/scd012/LeaverRowEntry.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"

namespace surveys::scd012 {

namespace {

bool Present(const QString& s)
{
    // A cell holding only blanks counts as missing.
    return !s.trimmed().isEmpty();
}

CellVerdict WrongKey(const QString& what)
{
    return {2, WrongKeyMessage(what, false), QStringLiteral("Eingabefehler")};
}

// The Waldorf (CH61A_Fehler) or general (CG61A_Fehler) rule rows of a track.
QString GeneralKindCriteria(const QString& table, const TrackCells& track, QVariantList& params)
{
    // The table name is joined into the text because a name cannot be bound. The year is bound
    // three times, in the order of the marks: for the two ends of the rule's range and for
    // Abgangsart.AbgangsJG. A rule from 05 to 10 thus covers year 07, but only kinds whose
    // AbgangsJG is 07 remain.
    QString s = u" Where " + table + u".Jg_Von <= ? And " + table + u".Jg_Bis >= ?";
    const QString jg = track.value(QStringLiteral("V51JG"));
    params << jg << jg;
    s += u" And " + table + u".Jg_Von <= Abgangsart.AbgangsJG And " + table
         + u".Jg_Bis >= Abgangsart.AbgangsJG And Abgangsart.AbgangsJG = ?";
    params << jg;
    // A blank cell asks for rules that leave the field null; it does not drop the condition. With
    // V51SGL filled and V51FSP blank the text gains "SGL = ?" and "IsNull(FSP)", and only one
    // value is added.
    for (const char* f : {"SGL", "FSP"}) {
        const QString field = QLatin1String(f);
        const QString value = track.value(u"V51" + field);
        if (Present(value)) {
            s += u" And " + table + u'.' + field + u" = ?";
            params << value;
        } else {
            s += u" And IsNull(" + table + u'.' + field + u')';
        }
    }
    return s;
}

}  // namespace

QString LeaverRowGateMessage(LeaverVariant variant, const TrackCells& track)
{
    const QString jg = track.value(QStringLiteral("V51JG"));
    // BK also demands V51FKNEU, although the list and check here use only V51SGL and V51JG. For
    // WB, V51SFZ counts as given as soon as it is not empty, even if it holds just blanks.
    switch (variant) {
    case LeaverVariant::A:
        return Present(jg) ? QString() : QStringLiteral("Bitte zuerst Jahrgang eingeben.");
    case LeaverVariant::BK:
        return Present(jg) && Present(track.value(QStringLiteral("V51SGL")))
                       && Present(track.value(QStringLiteral("V51FKNEU")))
                   ? QString()
                   : QStringLiteral("Bitte zuerst Schulgliederung, Fachklasse und Jahrgang eingeben.");
    case LeaverVariant::WB:
        return Present(jg) && !track.value(QStringLiteral("V51SFZ")).isEmpty()
                   ? QString()
                   : QStringLiteral("Bitte zuerst Semesternummer und Bildungsgangkennzeichen eingeben.");
    }
    return {};
}

TrackPickList LeavingKindList(const core::App& app, LeaverVariant variant, const TrackCells& track)
{
    TrackPickList l;
    const QString& sf = app.school.SchoolForm;
    switch (variant) {
    case LeaverVariant::A: {
        const bool waldorf = app.school.IsWaldorfSchool;
        const QString table = waldorf ? QStringLiteral("CH61A_Fehler") : QStringLiteral("CG61A_Fehler");
        // GeneralKindCriteria adds its values while the text is being joined, and its marks stand
        // first. The school form follows twice, once for the rule table and once for Abgangsart,
        // and a school number comes last.
        l.statement = u"Select DISTINCT " + table + u".AArt, Abgangsart.Beschreibung From " + table + u", Abgangsart"
                      + GeneralKindCriteria(table, track, l.params) + u" And " + table + u".AArt = Abgangsart.Art And "
                      + table + u".SF = ? And Abgangsart.SF = ?";
        l.params << sf << sf;
        if (waldorf) {
            // A school with its own rules sees only the rows under its number, and other Waldorf
            // schools only the rows without a number. The two sets are never mixed.
            if (core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber)) {
                l.statement += QStringLiteral(" And CH61A_Fehler.SNR = ?");
                l.params << app.school.CurrentSchoolNumber;
            } else {
                l.statement += QStringLiteral(" And IsNull(CH61A_Fehler.SNR)");
            }
        }
        l.listWidthTwips = 11000;
        // The column widths add up to the list width: 500 + 10500 = 11000. The other two variants
        // keep to this as well, so a change to one number needs a change to another.
        l.columnWidthsTwips = {500, 10500};
        break;
    }
    case LeaverVariant::BK:
        // Abgangsart holds no SGL or year of its own for this purpose; its two range keys lead to
        // Bereiche_BK for the SGL and to Bereiche_Jahrgang for the year. Only kinds flagged 1 or 2
        // are offered.
        l.statement = QStringLiteral(
            "Select Art, Beschreibung From (Abgangsart INNER JOIN Bereiche_BK ON "
            "Abgangsart.KZ_Bereich=Bereiche_BK.ID_Bereich) INNER JOIN Bereiche_Jahrgang ON "
            "Abgangsart.KZ_Bereich_JG=Bereiche_Jahrgang.ID_Bereich where((Abgangsart.KZ_Bereich = "
            "bereiche_bk.ID_Bereich And Abgangsart.KZ_Bereich_JG = Bereiche_Jahrgang.ID_Bereich)) And Abgangsart.SF = "
            "? And (Flag = '1' Or Flag = '2') And SGL = ? And JG = ? order by Art");
        l.params = {sf, track.value(QStringLiteral("V51SGL")), track.value(QStringLiteral("V51JG"))};
        l.listWidthTwips = 11300;
        l.columnWidthsTwips = {300, 11000};
        break;
    case LeaverVariant::WB: {
        const QString jg = track.value(QStringLiteral("V51JG")).trimmed();
        l.statement = QStringLiteral(
            "Select DISTINCT CI61A_Fehler.AArt, Abgangsart.Beschreibung From CI61A_Fehler, Abgangsart Where "
            "CI61A_Fehler.Jg_Von <= ? And CI61A_Fehler.Jg_Bis >= ? And CI61A_Fehler.BKZ = ? And Abgangsart.Art = "
            "CI61A_Fehler.AArt And Abgangsart.SF = ?");
        // The year is bound twice, for the lower and the upper end: 3 fits a rule from 1 to 4.
        // CheckLeaverCell trims the same two cells, so list and check look up equal values.
        l.params = {jg, jg, track.value(QStringLiteral("V51SFZ")).trimmed(), sf};
        l.listWidthTwips = 9000;
        l.columnWidthsTwips = {300, 8700};
        break;
    }
    }
    return l;
}

TrackPickList NationalityList(LeaverVariant variant)
{
    TrackPickList l;
    // Sorted by the plain text for reading, but the key in the first column is what
    // CheckLeaverCell looks up for V54NAT.
    l.statement = QStringLiteral("Select Schlüssel, Klartext From Nationalitäten order by Klartext");
    l.listWidthTwips = variant == LeaverVariant::A ? 5500 : 4200;
    l.columnWidthsTwips = variant == LeaverVariant::A ? QVector<int>{500, 4700}
                          : variant == LeaverVariant::BK ? QVector<int>{500, 3500}
                                                         : QVector<int>{500, 3400};
    return l;
}

QString LeavingKindListEmptyMessage()
{
    return QStringLiteral("Für diesen Bildungsgang sind keine Abgangsarten verfügbar.");
}

CellVerdict CheckLeaverCell(core::App& app, LeaverVariant variant, const TrackCells& track, const QString& column,
                            QString& entry)
{
    const QString& sf = app.school.SchoolForm;
    // An empty verdict accepts the entry. The length is tested as well as the number, since "09"
    // would convert too; "2009" passes, while "09", "20a9" and an empty entry are refused.
    if (column == u"V54JAHRG") {
        bool number = false;
        (void)entry.toInt(&number);
        if (entry.size() != 4 || !number)
            return {2, QStringLiteral("Bitte Geburtsjahrgang 4-stellig eingeben"), QStringLiteral("Fehleingabe")};
        return {};
    }
    if (column == u"V54NAT") {
        // The nationality may stay empty, unlike the birth year; anything else must exist as a
        // key.
        if (entry.isEmpty())
            return {};
        if (!Finds(app, QStringLiteral("SELECT Schlüssel FROM Nationalitäten WHERE Schlüssel = ?"), {entry}))
            return WrongKey(QStringLiteral("Falsche Staatsangehörigkeit."));
        return {};
    }
    // Columns without a rule pass here, so the rest deals with the leaving kind alone.
    if (column != u"V54AART")
        return {};
    const QString jg = track.value(QStringLiteral("V51JG"));
    bool found = false;
    switch (variant) {
    case LeaverVariant::A:
        if (app.school.IsWaldorfSchool) {
            // These are the list's conditions on year, SGL, FSP and SNR, asked of CH61A_Fehler
            // alone. A change to the rules has to be made in LeavingKindList too.
            QVariantList params{jg, jg};
            QString s = QStringLiteral("SELECT AArt FROM CH61A_Fehler WHERE Jg_Von <= ? And Jg_Bis >= ?");
            for (const char* f : {"SGL", "FSP"}) {
                const QString field = QLatin1String(f);
                const QString value = track.value(u"V51" + field);
                if (Present(value)) {
                    s += u" And " + field + u" = ?";
                    params << value;
                } else {
                    s += u" And IsNull(CH61A_Fehler." + field + u')';
                }
            }
            s += QStringLiteral(" And SF = ? And AArt = ?");
            // With V51SGL filled, V51FSP blank and a school with its own rules, six values meet
            // six marks: year, year, SGL, school form, entry, school number.
            params << sf << entry;
            if (core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber)) {
                s += QStringLiteral(" And SNR = ?");
                params << app.school.CurrentSchoolNumber;
            } else {
                s += QStringLiteral(" And IsNull(SNR)");
            }
            found = Finds(app, s, params);
        } else {
            // Capitals are set before the query, so the text looked up is the one the cell keeps:
            // "a1" is checked and kept as "A1". Only the school form and the kind are compared
            // here; the track's cells play no part.
            entry = entry.toUpper();
            found = Finds(app,
                          QStringLiteral("SELECT AArt FROM BF61A_Fehler WHERE BF61A_Fehler.SF = ? And "
                                         "IsNull(BF61A_Fehler.SNR) And BF61A_Fehler.AART = ?"),
                          {sf.trimmed(), entry});
        }
        break;
    case LeaverVariant::BK:
        // The kind must belong to the track's SGL and carry flag 1 or 2, as in the list; the year
        // is not part of this query.
        found = Finds(app,
                      QStringLiteral("SELECT Abgangsart.Art FROM Abgangsart Inner Join Bereiche_BK On "
                                     "Abgangsart.KZ_Bereich = Bereiche_BK.ID_Bereich WHERE Abgangsart.SF = ? And "
                                     "(Abgangsart.Flag = '1' Or Abgangsart.Flag = '2') And Bereiche_BK.SGL = ? And "
                                     "Abgangsart.Art = ?"),
                      {sf, track.value(QStringLiteral("V51SGL")), entry});
        break;
    case LeaverVariant::WB:
        found = Finds(app,
                      QStringLiteral("SELECT AArt FROM CI61A_Fehler WHERE CI61A_Fehler.Jg_Von <= ? And "
                                     "CI61A_Fehler.Jg_Bis >= ? And CI61A_Fehler.BKZ = ? And CI61A_Fehler.AArt = ?"),
                      {jg.trimmed(), jg.trimmed(), track.value(QStringLiteral("V51SFZ")).trimmed(), entry});
        break;
    }
    // found starts as false, so a kind is refused unless a query confirmed it.
    if (!found)
        return WrongKey(QStringLiteral("Falsche Abgangsart."));
    return {};
}

}  // namespace surveys::scd012
