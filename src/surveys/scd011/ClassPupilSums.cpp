#include "surveys/scd011/ClassPupilSums.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/PlausiState.h"
#include "surveys/scd011/ReligionRows.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <optional>

namespace surveys::scd011 {

namespace {

// The key columns of a religion row that one class asks for.
struct ClassKey {
    QString level;    // S42SL
    QString focus;    // S42FSP
    QString section;  // S42SGL
};

// The religion-row key columns of a class, by the school's kind; none for a
// class that has no religion row (the vocational level "Z01").
std::optional<ClassKey> KeyOfClass(const core::SchoolContext& school, const platform::db::Recordset& r)
{
    auto text = [&](const char* column) { return platform::db::toText(r.value(QLatin1String(column))).trimmed(); };
    ClassKey k;
    if (school.IsVocationalCollege) {
        k.level = text("K81SGL");
        if (k.level == u"Z01")
            return std::nullopt;
        k.focus = text("K81FSP");
    } else if (school.IsSpecialNeedsSchool) {
        k.focus = text("K81FSP");
    } else if (school.IsWaldorfSchool) {
        k.focus = text("K81BB");
        k.section = QStringLiteral("   ");
    } else {
        const QString grade = text("K81JG");
        const bool gradeText = !text("K81TK").isEmpty() || grade == u"JU" || grade == u"1E" || grade == u"2E";
        k.level = gradeText ? text("K81JGT") : grade;
        if (school.SchoolForm == u"G " && school.IsCompoundSchool)
            k.section = text("K81SGL");
    }
    return k;
}

QString KeyText(const core::SchoolContext& school, const ClassKey& k)
{
    return ReligionRowKey(school, k.level, k.focus, k.section);
}

void ShowFailure(core::App& app, const platform::Error& e)
{
    app.ui.show({.text = e.description, .title = QStringLiteral("Fehler"), .icon = platform::ui::Icon::Critical});
}

}  // namespace

platform::Status CheckSCD011AgainstClasses(core::App& app)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const core::SchoolContext& school = app.school;
    const QString number = school.CurrentSchoolNumber;
    auto run = [&]() -> platform::Status {
        platform::db::Transaction tx(*db);
        if (!tx.started().ok())
            return tx.started();
        QSet<QString> present;
        {
            auto rows = db->openRecordset(QStringLiteral("SELECT S42SL, S42FSP, S42SGL FROM Satz42 WHERE zSNR = ?"),
                                          {number});
            if (!rows.ok())
                return rows.error();
            for (platform::db::Recordset& r = *rows.value(); !r.eof(); (void)r.moveNext())
                present.insert(ReligionRowKey(school, platform::db::toText(r.value(0)), platform::db::toText(r.value(1)),
                                              platform::db::toText(r.value(2))));
        }
        QList<ClassKey> missing;
        {
            auto classes = db->openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"), {number});
            if (!classes.ok())
                return classes.error();
            for (platform::db::Recordset& r = *classes.value(); !r.eof(); (void)r.moveNext()) {
                const auto k = KeyOfClass(school, r);
                if (!k)
                    continue;
                const QString key = KeyText(school, *k);
                if (present.contains(key))
                    continue;
                present.insert(key);
                missing.append(*k);
            }
        }
        const QDateTime now = app.now();
        for (const ClassKey& k : std::as_const(missing)) {
            auto r = db->execute(
                QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42FSP, S42SGL, aktiv, erstellt) "
                               "VALUES (?, ?, ?, ?, True, ?)"),
                {number, k.level, k.focus, k.section, now});
            if (!r.ok())
                return r.error();
        }
        for (const QString& statement : ReligionSortStatements(school))
            if (auto r = db->execute(statement); !r.ok())
                return r.error();
        return tx.commit();
    };
    const platform::Status s = run();
    if (!s.ok())
        ShowFailure(app, s.error());
    return s;
}

platform::Status FillClassPupilSums(core::App& app)
{
    QVector<plausi::ClassPupilSum>& sums = plausi::State(app).ClassPupilSums;
    sums.clear();
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    const core::SchoolContext& school = app.school;
    auto classes = db->openRecordset(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"),
                                     {school.CurrentSchoolNumber});
    if (!classes.ok())
        return classes.error();
    QHash<QString, qsizetype> index;
    for (platform::db::Recordset& r = *classes.value(); !r.eof(); (void)r.moveNext()) {
        const auto k = KeyOfClass(school, r);
        if (!k)
            continue;
        const QString key = KeyText(school, *k);
        auto it = index.find(key);
        if (it == index.end()) {
            it = index.insert(key, sums.size());
            sums.append({key, 0, 0});
        }
        plausi::ClassPupilSum& s = sums[*it];
        s.pupils += static_cast<int>(platform::db::toLong(r.value(QStringLiteral("K81S"))));
        s.girls += static_cast<int>(platform::db::toLong(r.value(QStringLiteral("K81SW"))));
    }
    return {};
}

platform::Status SumPupilsForSCD011(core::App& app)
{
    if (platform::Status s = FillClassPupilSums(app); !s.ok())
        return s;
    return sumSchueler(app);
}

}  // namespace surveys::scd011
