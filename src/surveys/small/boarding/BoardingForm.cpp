/*
 * Reads, stores and resets the school's Satz97 row and derives from it what the boarding window
 * shows. EnsureBoardingRow has to come before a save, because StoreBoardingRow only updates and
 * reports an error when no row was hit. The row lies in the survey database, the findings in the
 * admin database. Without the survey database the row functions return error 3420, while without
 * the admin database the deletion of findings is skipped and the colour is white. All access goes
 * by the current school number.
 */
#include "surveys/small/boarding/BoardingForm.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetTranslator.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "surveys/small/boarding/checks/BoardingCheckRun.h"

#include <QRegularExpression>

namespace surveys::small::boarding {

namespace {

// Null while the database is not open, so callers test it before use. The pointer is only borrowed
// from the app.
platform::db::Database* Survey(core::App& app)
{
    return app.db.SurveyDb.get();
}

platform::Status NotOpen()
{
    return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
}

}  // namespace

// The list is built once and lives until the program ends, so the reference stays valid. Its texts
// do not begin with the stored digit; StoreBoardingRow therefore needs the digit itself, such as
// "2", and not a text from here.
const QStringList& BoardingKindTexts()
{
    static const QStringList kTexts = {QStringLiteral("kein Internat"), QStringLiteral("NUR für Jungen"),
                                       QStringLiteral("NUR für Mädchen"), QStringLiteral("für Jungen und Mädchen")};
    return kTexts;
}

platform::Status EnsureBoardingRow(core::App& app)
{
    platform::db::Database* db = Survey(app);
    if (!db)
        return NotOpen();
    // Counting first makes a repeated call harmless: an existing row keeps its numbers. A failed
    // count is returned and not taken for zero, which could add a second row.
    auto count = db->countRows(QStringLiteral("SELECT * FROM Satz97 WHERE zSNR = ?"), {app.school.CurrentSchoolNumber});
    if (!count.ok())
        return count.error();
    if (count.value() > 0)
        return {};
    auto done = db->execute(QStringLiteral("INSERT INTO Satz97 (zSNR, X97Major, aktiv) VALUES (?, ?, ?)"),
                            {app.school.CurrentSchoolNumber, app.SchoolYearText.right(2), true});
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

// A missing row is no error: the result then has found = false and empty values. Callers must look
// at found as well as at the status.
platform::Result<BoardingRowValues> ReadBoardingRow(core::App& app)
{
    platform::db::Database* db = Survey(app);
    if (!db)
        return NotOpen().error();
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM Satz97 WHERE zSNR = ?;"), {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return rs.error();
    platform::db::Recordset& r = *rs.value();
    BoardingRowValues row;
    if (r.eof())
        return row;
    row.found = true;
    auto kind = r.field(QStringLiteral("X97INT"));
    if (!kind.ok())
        return kind.error();
    row.kind = kind.value();
    // The index ties each number to its column, so numbers[0] is X97INTM and numbers[3] is
    // X97INTMB. One unreadable field fails the whole read.
    for (size_t i = 0; i < kBoardingColumns.size(); ++i) {
        auto v = r.field(QString::fromLatin1(kBoardingColumns[i]));
        if (!v.ok())
            return v.error();
        row.numbers[i] = v.value();
    }
    return row;
}

// The empty text passes, while a sign, a blank or a fifth digit does not: "120" is accepted, "-5"
// and "12345" are refused. The largest value is 9999, so the later conversion to int cannot
// overflow.
bool IsBoardingNumberText(const QString& text)
{
    static const QRegularExpression kNumber(QStringLiteral("^[0-9]{0,4}$"));
    return kNumber.match(text).hasMatch();
}

// The SET list and its parameters are completed before anything is executed, so a bad text in the
// sixth box leaves the row as it was. Only the first character of kind is stored.
platform::Status StoreBoardingRow(core::App& app, const QString& kind, const std::array<QString, 6>& numbers)
{
    platform::db::Database* db = Survey(app);
    if (!db)
        return NotOpen();
    QStringList sets = {QStringLiteral("X97INT = ?")};
    QVariantList params = {kind.left(1)};
    for (size_t i = 0; i < numbers.size(); ++i) {
        const QString text = numbers[i].trimmed();
        if (!IsBoardingNumberText(text))
            return platform::Error{13, u"Keine Anzahl: " + numbers[i]};
        sets.append(QString::fromLatin1(kBoardingColumns[i]) + u" = ?");
        params.append(text.isEmpty() ? 0 : text.toInt());
    }
    // Parameters are bound by position. The school number must come last, after the kind and the
    // six numbers, because its placeholder stands behind the SET list; that makes eight in all.
    params.append(app.school.CurrentSchoolNumber);
    auto done = db->execute(u"UPDATE Satz97 SET " + sets.join(u", ") + u" WHERE zSNR = ?", params);
    if (!done.ok())
        return done.error();
    // The survey's start gives every school its row; without one the typed
    // numbers would be dropped while the window reported them stored.
    if (done.value() == 0)
        return platform::Error{platform::db::errors::NoCurrentRecord,
                               QStringLiteral("Die Schule hat keine Datenzeile der Internatsplätze; "
                                              "die Angaben wurden nicht gespeichert.")};
    return {};
}

// The positions are those of kBoardingColumns. Kind 1 enables 0 and 3, which are X97INTM and
// X97INTMB; kind 2 enables 1 and 4. The -1 of KindPosition ends in the default branch.
std::optional<std::array<bool, 6>> EnabledBoxesOf(int kind)
{
    switch (kind) {
    case 0:
        return std::array<bool, 6>{false, false, false, false, false, false};
    case 1:
        return std::array<bool, 6>{true, false, false, true, false, false};
    case 2:
        return std::array<bool, 6>{false, true, false, false, true, false};
    case 3:
        return std::array<bool, 6>{true, true, true, true, true, true};
    default:
        return std::nullopt;
    }
}

// Only a single digit from 0 to 3 counts after trimming: " 2 " gives 2, while "4", "12" and an
// empty text give -1.
int KindPosition(const QString& storedKind)
{
    const QString k = storedKind.trimmed();
    if (k.size() == 1 && k.at(0) >= u'0' && k.at(0) <= u'3')
        return k.at(0).unicode() - u'0';
    return -1;
}

// The findings go first, then the row's counters. These are separate statements on two databases,
// so the deletion stays in force when the update fails.
platform::Status ResetBoardingChecks(core::App& app)
{
    const QString school = app.school.CurrentSchoolNumber;
    if (platform::db::Database* admin = app.db.AdminDb.get()) {
        auto done = admin->execute(QStringLiteral("DELETE * FROM PlausiTabelle WHERE zSNR = ? And Id = 'Internat';"),
                                   {school});
        if (!done.ok())
            return done.error();
    }
    platform::db::Database* db = Survey(app);
    if (!db)
        return NotOpen();
    auto done = db->execute(
        QStringLiteral("UPDATE Satz97 SET HFehler = 0, MFehler = 0,Hinweis = 0, geprüft = ? WHERE zSNR = ?;"),
        {QDate(1953, 3, 31), school});
    // The fixed date is the mark for "not checked"; StoreCounters in the check run replaces it
    // with the current day.
    return done.ok() ? platform::Status() : platform::Status(done.error());
}

void BoardingChanged(core::App& app)
{
    // A flag that cannot be cleared leaves the entry as it is and is told.
    plausi::MarkFormEdited(app, checks::kBoardingBeleg);
}

// Collects the classes of all findings first and then picks the worst, so the order of the rows
// does not matter: classes 3 and 2 together give the colour of class 2. A failed read gives the
// same white as no findings.
quint32 BoardingBoxColour(core::App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return 16777215u;
    auto rs = admin->openRecordset(
        QStringLiteral("SELECT ART FROM PlausiTabelle WHERE zSNR = ? And Left(Symbol,1) = 'M' And Beleg = 17"),
        {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return 16777215u;
    bool any = false, hard = false, must = false, hint = false;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        any = true;
        const QString art = platform::db::toText(r.value(0)).trimmed();
        hard = hard || art == u"1";
        must = must || art == u"2";
        hint = hint || art == u"3";
    }); !walked.ok())
        return 16777215u;
    if (hard)
        return app.options.RedWeaknessColours ? 16744703u : 255u;
    if (must)
        return 33023u;
    if (hint)
        return 65535u;
    return any ? 0u : 16777215u;
}

int BoardingHelpTopic(core::App& app, int fallback)
{
    const core::BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("Schulnr"));
    const QVariant kind = core::DLookup(app, QStringLiteral("SF"), QStringLiteral("DBS"), school.criteria, school.values,
                                        app.paths.SchoolDirectoryDbPath);
    const QString sf = platform::db::toText(kind).trimmed();
    const core::SchoolContext& s = app.school;
    // This test comes before the vocational one, so a vocational college with directory kind 85
    // still gets 3001.
    if (s.IsGeneralSchool || s.IsAdultEducationCollege || sf == u"85" || sf == u"87")
        return 3001;
    if (s.IsVocationalCollege)
        return 323100002;
    return fallback;
}

}  // namespace surveys::small::boarding
