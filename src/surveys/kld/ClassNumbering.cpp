#include "surveys/kld/ClassNumbering.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementRow.h"
#include "platform/ui/MessageService.h"

namespace surveys::kld {

using platform::Status;

namespace {

platform::Error notOpen()
{
    return {3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")};
}

// A child table whose rows name their class by designation and part class.
struct ChildKey {
    const char16_t* table;
    const char16_t* key;
    const char16_t* designation;
    const char16_t* partClass;
};

// In the order the numbering walks them.
const ChildKey kChildKeys[] = {
    {u"Satz82", u"K82KLAKX", u"K82XYKL", u"K82TK"}, {u"Satz83", u"K83KLAKX", u"K83XYKL", u"K83TK"},
    {u"Satz94", u"X94KLAKX", u"X94XYKL", u"X94TK"}, {u"Satz95", u"X95KLAKX", u"X95XYKL", u"X95TK"},
    {u"Satz96", u"X96KLAKX", u"X96XYKL", u"X96TK"}, {u"Satz98", u"X98KLAKX", u"X98XYKL", u"X98TK"},
    {u"Satz85", u"K85KLAKX", u"K85XYKL", u"K85TK"},
};

// The running numbers start after this base: the first class name is 0001.
constexpr int kRunningNumberBase = 0;

}  // namespace

platform::Result<ClassTotals> ComputeClassTotals(core::App& app)
{
    using T = ClassTotals;
    ClassTotals totals;
    if (!app.db.SurveyDb)
        return notOpen();
    const core::SchoolContext& school = app.school;
    const bool vocational = school.IsVocationalCollege;
    const bool adultEducation = school.IsAdultEducationCollege;
    const bool other = !vocational && !adultEducation;
    const bool countsSupportFocus = other && !school.IsSpecialNeedsSchool;
    static const QStringList entryForms = {QStringLiteral("G "), QStringLiteral("V "), QStringLiteral("S "),
                                           QStringLiteral("FW"), QStringLiteral("PS")};
    const bool countsSchoolEntry = other && entryForms.contains(school.SchoolForm);

    auto rows = app.db.SurveyDb->openRecordset(
        QStringLiteral("SELECT K81S, K81SW, K81AL, K81ALW, K81SBH, K81FSP, K81KART, K81SGL, K81OF, K81JG, K81TK, "
                       "K81JGT FROM Satz81 WHERE zSNR = ?"),
        {school.CurrentSchoolNumber});
    if (!rows.ok())
        return rows.error();
    platform::db::Recordset& r = *rows.value();
    // A blank text counts as empty, as the windows store it.
    const auto textOf = [&r](int i) { return platform::db::toText(r.value(i)).trimmed(); };
    const auto add = [&totals](int index, const QVariant& v) {
        if (!platform::db::isNull(v))
            totals.sums[index] += v.toInt();
    };
    if (platform::Status walked = platform::db::ForEachRow(r, [&] {
        const QVariant pupils = r.value(0), female = r.value(1), foreigners = r.value(2), femaleForeigners = r.value(3);
        const bool intensive = platform::db::toBool(r.value(4));
        const QString focus = textOf(5), kind = textOf(6), section = textOf(7), organisation = textOf(8);
        const QString grade = textOf(9), partClass = textOf(10), partGrade = textOf(11);
        const bool sectionCounts = !section.isEmpty() && section != u"Z01";

        if (!vocational || sectionCounts) {
            add(T::kPupils, pupils);
            add(T::kFemalePupils, female);
            add(T::kForeigners, foreigners);
            add(T::kFemaleForeigners, femaleForeigners);
        }
        if (adultEducation) {
            if (organisation == u"V") {
                add(T::kEveningPupils, pupils);
                add(T::kEveningFemalePupils, female);
            } else if (organisation == u"T") {
                add(10, pupils);
                add(11, female);
            }
        }
        if (other) {
            if (intensive) {
                add(T::kIntensiveSupport, pupils);
                add(T::kFemaleIntensiveSupport, female);
            }
            if (countsSupportFocus && !focus.isEmpty()) {
                add(T::kPupilsWithSupportFocus, pupils);
                if (!kind.isEmpty() && kind != u"FG")
                    add(T::kFemalePupilsWithSupportFocus, female);
            }
            if (countsSchoolEntry) {
                static const QStringList entryGrades = {QStringLiteral("01"), QStringLiteral("71"), QStringLiteral("1E"),
                                                        QStringLiteral("2E"), QStringLiteral("81"), QStringLiteral("82")};
                static const QStringList entryPartGrades = {QStringLiteral("01"), QStringLiteral("71"),
                                                            QStringLiteral("E1"), QStringLiteral("E2"),
                                                            QStringLiteral("E3"), QStringLiteral("81"),
                                                            QStringLiteral("82")};
                const bool entryClass = partClass.isEmpty() ? entryGrades.contains(grade)
                                                            : entryPartGrades.contains(partGrade);
                if (entryClass) {
                    add(T::kSchoolEntryPupils, pupils);
                    add(T::kFemaleSchoolEntryPupils, female);
                }
            }
        }
        if (vocational) {
            if (sectionCounts && intensive) {
                add(T::kIntensiveSupport, pupils);
                add(T::kFemaleIntensiveSupport, female);
            }
            if (section == u"A01" || section == u"A02" || section == u"A03" || section == u"A04" || section == u"A13") {
                add(14, foreigners);
                add(15, femaleForeigners);
            }
            if (section == u"A12") {
                add(26, foreigners);
                add(27, femaleForeigners);
                add(32, pupils);
                add(33, female);
            }
            if (section == u"A13") {
                add(34, pupils);
                add(35, female);
            }
        }
    }); !walked.ok())
        return walked.error();
    return totals;
}

platform::Status GenerateRunningNumbers(core::App& app)
{
    if (!app.db.SurveyDb)
        return notOpen();
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& number = app.school.CurrentSchoolNumber;
    // Every failure is shown here, once, with the same words: the callers
    // close a window or end a delivery after it and cannot tell the user
    // that the class keys were not numbered.
    const auto tell = [&app](const platform::Error& error) {
        app.ui.show({.text = u"Fehler beim Generieren der LfdNr." + app.LineBreak + u"Fehler = " + error.description
                             + app.LineBreak + u"Fehlercode = " + QString::number(error.number),
                     .title = QStringLiteral("Fehler"),
                     .icon = platform::ui::Icon::Critical});
    };
    auto names = db.firstColumn(QStringLiteral("Select K81XYKL From Satz81 WHERE zSNR = ? order By K81XYKL;"), {number});
    if (!names.ok()) {
        tell(names.error());
        return names.error();
    }
    if (names.value().isEmpty()) {
        core::SetStatusText(app.ui, QStringLiteral("Bereit"), false);
        return {};
    }
    const core::BusyScope busy(app.ui);
    core::SetStatusText(app.ui, QStringLiteral("Erzeuge lfd. Nummern"), true);

    // The distinct designations in order, a Null one as the empty text; the
    // k-th gets the number base + k.
    QStringList designations;
    for (const QVariant& name : names.value()) {
        const QString text = platform::db::toText(name);
        if (designations.isEmpty() || designations.last() != text)
            designations << text;
    }

    // The number a row's designation gets: that of the last entry of the
    // list the database finds the designation equal to (a statement per
    // entry, one after the other, would leave it so), by the key of the
    // database's comparison.
    QHash<QString, QString> numbers;
    for (qsizetype k = 0; k < designations.size(); ++k)
        numbers.insert(platform::db::jetTextKey(designations.at(k)),
                       QStringLiteral("%1").arg(kRunningNumberBase + k + 1, 4, 10, QLatin1Char('0')));

    // Every step runs and shows its own failure; one failed step undoes the
    // whole numbering, so the class rows and the key copies of their child
    // rows never disagree. Each table is read once; a row whose key is not
    // its number (followed by its part-class mark) gets it, the others are
    // left as they are.
    platform::Status first;
    {
        platform::db::Transaction unit(db);
        first = unit.started();
        if (!first.ok())
            tell(first.error());
        const auto step = [&](const QString& table, const QString& key, const QString& designation,
                              const QString& partClass) {
            if (!unit.started().ok())
                return;
            const Status done = [&]() -> Status {
                // Read in one walk straight from the statement, written
                // afterwards by one prepared statement: a row is found again
                // by its row key.
                QList<QVariantList> changes;
                if (platform::Status walked = db.forEachRow(
                        u"SELECT rowid, " + key + u", " + designation
                            + (partClass.isEmpty() ? QString() : u", " + partClass) + u" FROM " + table
                            + u" WHERE zSNR = ?",
                        {number},
                        [&](const platform::db::StatementRow& row) {
                            if (row.isNull(2))
                                return true;
                            const auto running = numbers.constFind(platform::db::jetTextKey(row.text(2)));
                            if (running == numbers.cend())
                                return true;
                            QString wanted = *running;
                            if (!partClass.isEmpty() && !row.isNull(3))
                                wanted += row.text(3);
                            if (!row.isNull(1) && row.text(1) == wanted)
                                return true;
                            changes.append({wanted, row.value(0)});
                            return true;
                        });
                    !walked.ok())
                    return walked;
                if (changes.isEmpty())
                    return {};
                const auto written =
                    db.executeMany(u"UPDATE " + table + u" SET " + key + u" = ? WHERE rowid = ?", changes);
                return written.ok() ? Status() : Status(written.error());
            }();
            if (!done.ok()) {
                tell(done.error());
                if (first.ok())
                    first = done.error();
            }
        };
        step(QStringLiteral("Satz81"), QStringLiteral("K81KLAK"), QStringLiteral("K81XYKL"), QString());
        for (const ChildKey& child : kChildKeys)
            step(QString::fromUtf16(child.table), QString::fromUtf16(child.key), QString::fromUtf16(child.designation),
                 QString::fromUtf16(child.partClass));
        if (first.ok()) {
            first = unit.commit();
            if (!first.ok())
                tell(first.error());
        }
    }
    core::SetStatusText(app.ui, QStringLiteral("Bereit"), false);
    return first;
}

}  // namespace surveys::kld
