/*
 * Fills the current school's Satz97 row in three stages: the boarders are counted in SIM and the
 * boarding kind is read from DBS, then the row is added or edited, then X97Major is set by an
 * UPDATE of its own. The reads come first, so a failing one leaves Satz97 untouched. No
 * transaction is opened here; the first failing step's error goes back to the caller.
 */
#include "imports/BoardingImport.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <optional>

namespace imports {

namespace {

platform::Status NotOpen()
{
    return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
}

// The counts overlap: genders "5" and "6" are in both male and female. Pupils with "3", "4" and
// "5" give male 2, female 2, all 3, so male plus female is not all.
struct Boarders {
    qint64 male = 0;
    qint64 female = 0;
    qint64 all = 0;
};

platform::Result<Boarders> CountBoarders(platform::db::Database& admin)
{
    // A Null Internat is no boarder: the condition is not true for it.
    const QString boarder = QStringLiteral("SELECT * FROM SIM WHERE Not Internat = '0'");
    Boarders b;
    // Each pair ties a field of b to the text appended to the shared condition; the first count
    // that fails ends the loop and no counts are returned.
    for (auto [target, condition] :
         {std::pair{&b.male, QStringLiteral(" AND (Geschlecht = '3' OR Geschlecht = '5' OR Geschlecht = '6')")},
          std::pair{&b.female, QStringLiteral(" AND (Geschlecht = '4' OR Geschlecht = '5' OR Geschlecht = '6')")},
          std::pair{&b.all, QString()}}) {
        auto n = admin.countRows(boarder + condition);
        if (!n.ok())
            return n.error();
        *target = n.value();
    }
    return b;
}

}  // namespace

platform::Status BuildBoardingFromPupils(core::App& app)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    platform::db::Database* directory = app.db.SchoolDirectoryDb.get();
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!admin || !directory || !survey)
        return NotOpen();
    const QString school = app.school.CurrentSchoolNumber;

    auto boarders = CountBoarders(*admin);
    if (!boarders.ok())
        return boarders.error();
    auto kindValue = directory->scalar(QStringLiteral("SELECT Internat FROM DBS WHERE Schulnr = ?"), {school});
    if (!kindValue.ok())
        return kindValue.error();
    const QString kind = platform::db::toText(kindValue.value());

    auto opened = survey->openRecordset(QStringLiteral("SELECT * FROM Satz97 WHERE zSNR = ?"), {school});
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& row = *opened.value();
    // No row yet for this school means a new one; zSNR and the zeros for possible places are
    // written only then.
    const bool added = row.eof();
    platform::Status s = added ? row.addNew() : row.edit();
    // Keeps the first error in s: after a failure the later calls do nothing, so one test before
    // the update is enough.
    auto set = [&](const char* column, const QVariant& value) {
        if (s.ok())
            s = row.setValue(QString::fromUtf8(column), value);
    };
    if (added)
        set("zSNR", school);
    set("X97INT", kind);
    const Boarders& b = boarders.value();
    // With kind "2" and counts 40, 35 and 70, the columns get 0, 35 and 0.
    if (kind == u"1" || kind == u"2" || kind == u"3") {
        set("X97INTMB", kind == u"1" ? b.male : 0);
        set("X97INTWB", kind == u"2" ? b.female : 0);
        set("X97INTNB", kind == u"3" ? b.all : 0);
    }
    // The pupil file knows no possible places: what the school typed stays.
    if (added)
        for (const char* column : {"X97INTM", "X97INTW", "X97INTN"})
            set(column, 0);
    for (const char* column : {"HFehler", "MFehler", "Hinweis"})
        set(column, 0);
    set("aktiv", true);
    set("erstellt", app.today());
    // The "not yet checked" mark is the date of MinBirthDateText; a text that gives no date stores
    // Null.
    const std::optional<QDateTime> notChecked = platform::db::toDateTime(app.MinBirthDateText);
    set("geprüft", notChecked ? QVariant(notChecked->date()) : QVariant());
    if (s.ok())
        s = row.update();
    // Also reached when addNew or edit failed; the pending change is dropped.
    if (!s.ok()) {
        row.cancelUpdate();
        return s;
    }

    // Must follow the update, as a row just added is found by zSNR only once it is stored.
    auto major = survey->execute(QStringLiteral("UPDATE Satz97 SET X97Major = ? WHERE zSNR = ?"),
                                 {app.SchoolYearText.right(2), school});
    if (!major.ok())
        return major.error();
    return {};
}

}  // namespace imports
