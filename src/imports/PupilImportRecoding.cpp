/*
 * Rewrites codes in the staging table SIM with a sequence of UPDATE statements, so that later
 * steps read current codes only. RecodePupilImportCodes drives the work: it clears placeholders,
 * sets postcodes, then takes either the vocational or the general branch, and shows one message
 * for a failure in any of them. The small helpers build the statements and run them in order until
 * the first error. No transaction is opened here, so statements done before a failure stay done.
 * RecodePreviousGrade10AB is a separate step that the driver does not call.
 */
#include "imports/PupilImportRecoding.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "imports/PupilClassCompletion.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

namespace imports {

namespace {

using platform::db::Database;

// SIM lives in the admin database. The pointer is null while that database is closed, so the
// public functions check it before use.
Database* StagingDb(core::App& app)
{
    return app.db.AdminDb.get();
}

platform::Status AdminDbNotOpen()
{
    return platform::Error{3420, QStringLiteral("Die Verwaltungsdatenbank ist nicht geöffnet.")};
}

platform::Status Run(Database& db, const QString& statement)
{
    auto done = db.execute(statement);
    if (!done.ok())
        return done.error();
    return {};
}

// The order of the list is the order of execution, and the first failure skips the rest.
// Statements may therefore rely on what earlier ones in the same list have done.
platform::Status RunAll(Database& db, const QStringList& statements)
{
    for (const QString& statement : statements)
        if (platform::Status s = Run(db, statement); !s.ok())
            return s;
    return {};
}

// "'A', 'B', ..." of a list of codes (program constants).
QString CodeList(const QStringList& codes)
{
    // For PE and PF the result is 'PE', 'PF'. Codes go into the SQL text unescaped, so a quote
    // inside one would end the literal early; values read from data belong in bound parameters
    // instead.
    return u'\'' + codes.join(QStringLiteral("', '")) + u'\'';
}

QString SetNullWhereIn(const QString& column, const QStringList& codes)
{
    // Both arguments are filled in one pass and %1 is replaced in both places, so the column set
    // to Null is also the one tested.
    return QStringLiteral("UPDATE SIM SET %1 = Null WHERE %1 IN (%2)").arg(column, CodeList(codes));
}

// The placeholders of the export files, in the order they are cleared.
struct Placeholder {
    // The column name becomes part of the SQL text, while the values are bound as parameters.
    const char* column;
    QStringList values;
};

const QList<Placeholder>& Placeholders()
{
    static const QList<Placeholder> table{
        {"Gliederung", {QStringLiteral("***")}},
        {"Fachklasse", {QStringLiteral("*****")}},
        {"Klassenart", {QStringLiteral("**")}},
        {"Foerderschwerp", {QStringLiteral("**")}},
        {"Foerderschwerp2", {QStringLiteral("**")}},
        {"Reformpdg", {QStringLiteral("*"), QStringLiteral("-")}},
        {"VOGliederung", {QStringLiteral("***")}},
        {"VOFachklasse", {QStringLiteral("*****")}},
        {"VOKlassenart", {QStringLiteral("**")}},
        {"VOFoerderschwerp", {QStringLiteral("**")}},
        {"VOFoerderschwerp2", {QStringLiteral("**")}},
        {"VOReformpdg", {QStringLiteral("*"), QStringLiteral("-")}},
        {"LSGliederung", {QStringLiteral("***")}},
        {"LSFachklasse", {QStringLiteral("*****")}},
        {"LSKlassenart", {QStringLiteral("**")}},
        {"LSReformpdg", {QStringLiteral("*"), QStringLiteral("-")}},
        {"Grundschulempfehlung", {QStringLiteral("****")}},
    };
    return table;
}

// Second support foci no school but a special-needs one may use.
const QStringList kWithdrawnSecondFoci{QStringLiteral("EZ"), QStringLiteral("GH"), QStringLiteral("SG"),
                                       QStringLiteral("KB"), QStringLiteral("BL"), QStringLiteral("SH"),
                                       QStringLiteral("SB"), QStringLiteral("PE"), QStringLiteral("PF"),
                                       QStringLiteral("PL"), QStringLiteral("PS")};
// Shorter than the list for the second focus: codes such as EZ or KB are kept when they stand as a
// first support focus.
const QStringList kWithdrawnFirstFoci{QStringLiteral("PE"), QStringLiteral("PF"), QStringLiteral("PS")};

// The Gymnasium's sections among the school's further school forms.
struct GymnasiumSections {
    bool gy9 = false;
    bool g8a = false;
    bool gy8 = false;
    // GY9 alone is not enough. A school listed with GY9 and GY8 but without G8A falls through to
    // the gy8 case in TrackCompletion, where every empty track becomes GY8.
    bool fullScheme() const { return gy9 && g8a; }
};

// Each flag is collected over all rows, so their order and duplicates do not matter. A school
// without rows gets three false flags, and TrackCompletion then fills no empty track for it.
platform::Result<GymnasiumSections> SectionsOf(core::App& app)
{
    GymnasiumSections sections;
    Database* directory = app.db.SchoolDirectoryDb.get();
    if (!directory)
        return platform::Error{3420, QStringLiteral("Das Schulverzeichnis ist nicht geöffnet.")};
    auto tracks = directory->firstColumn(QStringLiteral("SELECT SGL FROM WeitereSF WHERE SNR = ?"),
                                         {app.school.CurrentSchoolNumber});
    if (!tracks.ok())
        return tracks.error();
    for (const QVariant& v : tracks.value()) {
        const QString track = platform::db::toText(v).toUpper();
        sections.gy9 = sections.gy9 || track == u"GY9";
        sections.g8a = sections.g8a || track == u"G8A";
        sections.gy8 = sections.gy8 || track == u"GY8";
    }
    return sections;
}

// A year's track and grade columns and the grades the Gymnasium's nine-year
// course completes in it.
struct TrackYear {
    QString track;
    QString grade;
    QStringList nineYearGrades;
    // The current year's EF is nine-year at the schools that say so; the
    // previous year's EF always counts with Q1 and Q2.
    bool efByBuenGy;
};

// Grade 10 belongs to the nine-year list of the current year only. A previous-year grade 10 is in
// neither list of the full scheme, so an empty VOGliederung stays empty there.
const TrackYear kCurrentTrackYear{QStringLiteral("Gliederung"), QStringLiteral("AktJahrgang"),
                                  {QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"),
                                   QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("10")},
                                  true};
const TrackYear kPreviousTrackYear{QStringLiteral("VOGliederung"), QStringLiteral("VOJahrgang"),
                                   {QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"),
                                    QStringLiteral("08"), QStringLiteral("09")},
                                   false};

// The statements that complete a year's Gymnasium track, by school.
QStringList TrackCompletion(const core::App& app, const TrackYear& year, const GymnasiumSections& sections)
{
    const QString& t = year.track;
    // Null and blanks both count as empty. The statements for Gymnasium schools below require this
    // condition, so they fill gaps and leave a delivered track as it is.
    const QString empty = QStringLiteral("(%1 IS NULL OR Trim(%1) = '')").arg(t);
    const QString nineYear = QStringLiteral("%1 IN (%2)").arg(year.grade, CodeList(year.nineYearGrades));
    QStringList statements;
    // At schools of form SG every delivered track is cleared. Rows that are already Null do not
    // match, since a comparison with Null is not true.
    if (app.school.SchoolForm == u"SG")
        statements << QStringLiteral("UPDATE SIM SET %1 = Null WHERE Trim(%1) <> ''").arg(t);
    // Replaces the plain track GY and does not depend on the school form: a pupil in grade 07 with
    // GY gets GY9, one in Q1 keeps GY. Empty tracks are not touched by it.
    if (core::IsSchoolWithStructuresOfFlag8(app.school.CurrentSchoolNumber))
        statements << QStringLiteral("UPDATE SIM SET %1 = 'GY9' WHERE %1 = 'GY' AND %2").arg(t, nineYear);
    if (app.school.SchoolForm == u"GY") {
        // With the full scheme, an empty current track becomes GY9 in grade 08 and GY8 in Q1; in
        // EF it becomes GY9 if IsBuenGy is set and otherwise stays empty. An empty previous-year
        // track in EF becomes GY8. The grade lists do not overlap, so no pupil is caught by two of
        // these statements.
        if (sections.fullScheme()) {
            statements << QStringLiteral("UPDATE SIM SET %1 = 'GY9' WHERE %2 AND %3").arg(t, empty, nineYear);
            QStringList eightYear{QStringLiteral("Q1"), QStringLiteral("Q2")};
            if (!year.efByBuenGy)
                eightYear.prepend(QStringLiteral("EF"));
            statements << QStringLiteral("UPDATE SIM SET %1 = 'GY8' WHERE %2 AND %3 IN (%4)")
                              .arg(t, empty, year.grade, CodeList(eightYear));
            if (year.efByBuenGy && app.school.IsBuenGy)
                statements << QStringLiteral("UPDATE SIM SET %1 = 'GY9' WHERE %2 AND %3 = 'EF'").arg(t, empty, year.grade);
        } else if (sections.gy8) {
            statements << QStringLiteral("UPDATE SIM SET %1 = 'GY8' WHERE %2").arg(t, empty);
        }
    }
    return statements;
}

platform::Status RecodeVocationalCollege(core::App& app, Database& db)
{
    // This branch serves every school flagged as a vocational college, but form BK withdraws more
    // codes than the others, hence the separate flag.
    const bool bk = app.school.SchoolForm == u"BK";
    QStringList second = kWithdrawnSecondFoci;
    if (bk)
        second << QStringLiteral("LB");
    // "9" becomes "09", while "10" and an empty grade stay as they are because their trimmed
    // length is not 1.
    QStringList statements{
        QStringLiteral("UPDATE SIM SET VOJahrgang = '0' & Trim(VOJahrgang) WHERE Len(Trim(VOJahrgang)) = 1")};
    if (bk)
        statements << SetNullWhereIn(QStringLiteral("Foerderschwerp"),
                                     {QStringLiteral("PE"), QStringLiteral("PF"), QStringLiteral("PS"),
                                      QStringLiteral("LB"), QStringLiteral("SB"), QStringLiteral("EZ")});
    // LB is withdrawn as a second focus in the current year only; the previous-year column is
    // cleared with the common list, even at form BK.
    statements << SetNullWhereIn(QStringLiteral("Foerderschwerp2"), second)
               << SetNullWhereIn(QStringLiteral("VOfoerderschwerp2"), kWithdrawnSecondFoci);
    return RunAll(db, statements);
}

platform::Status RecodeOtherSchool(core::App& app, Database& db)
{
    // Comes first so that the class and track statements below work on the completed values.
    if (app.school.IsAdultEducationCollege)
        if (platform::Status s = CompletePupilClassAndTrack(app); !s.ok())
            return s;
    // The order matters: OrgForm is taken from Betreuung "4" before that value is cleared. The
    // other way round no row would match and the form would be lost.
    if (platform::Status s = RunAll(db, {QStringLiteral("UPDATE SIM SET OrgForm = '4' WHERE Betreuung = '4'"),
                                         QStringLiteral("UPDATE SIM SET Betreuung = Null WHERE Betreuung = '4'")});
        !s.ok())
        return s;

    // "EP" classes are the former name of "JU": an import that already
    // names classes "JU" keeps its "EP" classes as they are.
    auto ju = db.countRows(QStringLiteral("SELECT * FROM SIM WHERE Left(Klasse, 2) = 'JU'"));
    if (!ju.ok())
        return ju.error();
    // Mid(Klasse, 3) keeps everything from the third character on, so "EPa" becomes "JUa". If the
    // import already had a "JUa", renaming would put the pupils of two classes into one.
    if (ju.value() == 0)
        if (platform::Status s =
                Run(db, QStringLiteral("UPDATE SIM SET Klasse = 'JU' & Mid(Klasse, 3) WHERE Left(Klasse, 2) = 'EP'"));
            !s.ok())
            return s;
    if (platform::Status s = Run(db, QStringLiteral("UPDATE SIM SET Klassenart = 'RK' WHERE Klassenart = 'BP'"));
        !s.ok())
        return s;

    // Stays all false for other school forms. TrackCompletion looks at the sections for form GY
    // only, so the school directory need not be open elsewhere.
    GymnasiumSections sections;
    if (app.school.SchoolForm == u"GY") {
        auto read = SectionsOf(app);
        if (!read.ok())
            return read.error();
        sections = read.value();
    }
    for (const TrackYear* year : {&kCurrentTrackYear, &kPreviousTrackYear})
        if (platform::Status s = RunAll(db, TrackCompletion(app, *year, sections)); !s.ok())
            return s;

    // These change the class kind, not the class name: a name beginning with "JU" stays. None of
    // the new values RK and SG is an old value of another statement, so the order among them is
    // free.
    QStringList statements{
        QStringLiteral("UPDATE SIM SET Klassenart = 'RK' WHERE Klassenart IN ('JB', 'JU')"),
        QStringLiteral("UPDATE SIM SET Klassenart = 'SG' WHERE Klassenart IN ('AK', 'VK')"),
        QStringLiteral("UPDATE SIM SET Klassenart = 'RK' WHERE Klassenart = 'IL'"),
    };
    if (app.school.IsAdultEducationCollege) {
        // Adult-education colleges record no support focus at all.
        for (const char* column : {"Foerderschwerp", "VOfoerderschwerp", "Foerderschwerp2", "VOfoerderschwerp2"})
            statements << QStringLiteral("UPDATE SIM SET %1 = Null WHERE %1 <> ''").arg(QLatin1String(column));
        // Reset to 0 rather than to Null, unlike the support focus columns.
        statements << QStringLiteral("UPDATE SIM SET Schwerstbeh = 0 WHERE Schwerstbeh <> 0");
    } else {
        statements << SetNullWhereIn(QStringLiteral("Foerderschwerp"), kWithdrawnFirstFoci)
                   << SetNullWhereIn(QStringLiteral("VOfoerderschwerp"), kWithdrawnFirstFoci)
                   << SetNullWhereIn(QStringLiteral("Foerderschwerp2"), kWithdrawnSecondFoci)
                   << SetNullWhereIn(QStringLiteral("VOfoerderschwerp2"), kWithdrawnSecondFoci);
    }
    statements << QStringLiteral("UPDATE SIM SET Religion = 'IR' WHERE Religion = 'IS'");
    return RunAll(db, statements);
}

}  // namespace

platform::Status ClearPupilPlaceholderCodes(core::App& app)
{
    Database* db = StagingDb(app);
    if (!db)
        return AdminDbNotOpen();
    for (const Placeholder& p : Placeholders()) {
        const QString column = QLatin1String(p.column);
        for (const QString& value : p.values) {
            // The comparison is for the whole value with =, so a star is an ordinary character;
            // with LIKE it could act as a wildcard. In Gliederung "***" is cleared and "**" is
            // kept.
            auto done = db->execute(QStringLiteral("UPDATE SIM SET %1 = Null WHERE %1 = ?").arg(column), {value});
            if (!done.ok())
                return done.error();
        }
    }
    return Run(*db, QStringLiteral("UPDATE SIM SET Verkehrssprache = '000' WHERE Verkehrssprache = 'de'"));
}

platform::Status SetOtherStatePostcodes(core::App& app)
{
    Database* db = StagingDb(app);
    Database* keys = app.db.KeyTablesDb.get();
    // A closed database is no error here, unlike in the other steps: the postcodes stay as
    // delivered and the recoding goes on.
    if (!db || !keys)
        return {};
    auto states = keys->openRecordset(QStringLiteral("SELECT PLZ, Ort FROM Bundesländer"));
    if (!states.ok())
        return states.error();
    QList<QVariantList> rows;
    if (platform::Status walked = platform::db::ForEachRow(*states.value(), [&](platform::db::Recordset& r) {
        // Postcode first, place second: the values are bound by position to the two question marks
        // of the UPDATE below.
        rows.append({r.value(QStringLiteral("PLZ")), r.value(QStringLiteral("Ort"))});
    }); !walked.ok())
        return walked;
    if (rows.isEmpty())
        return {};
    const auto done = db->executeMany(QStringLiteral("UPDATE SIM SET PLZ = ? WHERE Wohnort = ?"), rows);
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

platform::Status RecodePupilImportCodes(core::App& app)
{
    // The steps sit in a lambda so that each early return passes through the one message below.
    // The two public steps show nothing themselves, so whoever calls them directly has to report
    // their failures.
    auto work = [&]() -> platform::Status {
        Database* db = StagingDb(app);
        if (!db)
            return AdminDbNotOpen();
        if (platform::Status s = ClearPupilPlaceholderCodes(app); !s.ok())
            return s;
        if (platform::Status s = SetOtherStatePostcodes(app); !s.ok())
            return s;
        return app.school.IsVocationalCollege ? RecodeVocationalCollege(app, *db) : RecodeOtherSchool(app, *db);
    };
    platform::Status s = work();
    if (!s.ok())
        app.ui.show({QStringLiteral("Fehler beim Umschlüsseln der Klassendaten, Fehler = ") + s.error().description,
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
    return s;
}

platform::Status RecodePreviousGrade10AB(core::App& app)
{
    const QString& form = app.school.SchoolForm;
    // The one-letter forms are compared with their trailing blank; a trimmed "H" would not match
    // and the function would do nothing.
    if (form != u"H " && form != u"R " && form != u"V " && form != u"SK" && form != u"GM")
        return {};
    Database* db = StagingDb(app);
    if (!db)
        return AdminDbNotOpen();
    // The kind is bound twice, as new grade and as condition: grade "10" with kind "1A" becomes
    // grade "1A". A second run changes nothing, because the grade is then no longer "10".
    for (const char* kind : {"1A", "1B"}) {
        auto done = db->execute(QStringLiteral("UPDATE SIM SET VOJahrgang = ? WHERE VOJahrgang = '10' AND VOKlassenart = ?"),
                                {QLatin1String(kind), QLatin1String(kind)});
        if (!done.ok())
            return done.error();
    }
    return {};
}

}  // namespace imports
