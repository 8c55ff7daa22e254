/*
 * Keeps one text property per school in the admin database, filled before an import's first change
 * and emptied when the import ends, so a value still found later means an import that was cut off.
 * Begin joins four fields with tabs. markOf splits them again for the cut-off query and for the
 * clearing of the shared mark, so the writer and markOf have to agree on number and order of the
 * fields. The mark that is found then goes to the text function, which words it for the user.
 */
#include "imports/PupilImportMark.h"

#include "core/App.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace imports {

namespace {

// A property of KVQVW.MDB per school: "<school>\t<kind>\t<form>\t<begun>",
// or empty. Each school has its own: an import of one school in an
// installation that holds many never clears another school's mark.
const QString kMarkProperty = QStringLiteral("SchuelerImportBegonnen_");
// The one mark of all schools earlier versions kept, of the same form: read
// for the school it names until that school's import ends.
const QString kSharedMarkProperty = QStringLiteral("SchuelerImportBegonnen");

// The pointer is borrowed: app.db keeps ownership. A closed database becomes error 3420 here, so
// the callers need no null check of their own.
platform::Result<platform::db::Database*> adminOf(core::App& app)
{
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("KVQVW.MDB ist nicht geöffnet.")};
    return app.db.AdminDb.get();
}

QString markProperty(const core::App& app)
{
    return kMarkProperty + app.school.CurrentSchoolNumber;
}

// A property never set and one set to empty text both read as "", which is why an ended mark can
// be emptied instead of deleted.
QString storedText(platform::db::Database& admin, const QString& property)
{
    const std::optional<QVariant> stored = admin.property(property);
    return stored ? stored->toString() : QString();
}

// A stored mark read: nothing when empty or another school's.
platform::Result<std::optional<PupilImportMark>> markOf(const QString& stored, const QString& school)
{
    if (stored.isEmpty())
        return std::optional<PupilImportMark>();
    const QStringList fields = stored.split(u'\t');
    bool kindOk = false;
    // Four fields are required, and an empty form still counts as one, because split keeps empty
    // parts. A tab inside the form would make five fields and the mark unreadable.
    const int kind = fields.size() == 4 ? fields.at(1).toInt(&kindOk) : -1;
    // TakeOver is the upper bound because it is the last kind; a kind added after it is refused
    // until this bound moves.
    if (!kindOk || kind < 0 || kind > static_cast<int>(PupilImportKind::TakeOver))
        return platform::Error{3021, u"Unlesbare Markierung eines Schülerdatenimports: " + stored};
    if (fields.at(0) != school)
        return std::optional<PupilImportMark>();
    return std::optional<PupilImportMark>(
        PupilImportMark{fields.at(0), static_cast<PupilImportKind>(kind), fields.at(2), fields.at(3)});
}

}  // namespace

platform::Status MarkPupilImportBegun(core::App& app, PupilImportKind kind, const QString& form)
{
    auto admin = adminOf(app);
    if (!admin.ok())
        return admin.error();
    // The kind is stored as its number, so reordering the enumerators changes the meaning of marks
    // already on disk.
    const QString text = QStringList{app.school.CurrentSchoolNumber, QString::number(static_cast<int>(kind)), form,
                                     app.now().toString(QStringLiteral("dd.MM.yyyy hh:mm"))}
                             .join(u'\t');
    platform::db::Transaction tx(*admin.value());
    if (!tx.started().ok())
        return tx.started();
    if (platform::Status s = admin.value()->setProperty(markProperty(app), text); !s.ok())
        return s;
    return tx.commitToDisk();
}

platform::Status MarkPupilImportEnded(core::App& app)
{
    auto admin = adminOf(app);
    if (!admin.ok())
        return admin.error();
    platform::db::Database& db = *admin.value();
    // The school's own mark is emptied first, so an unreadable shared mark, returned as an error
    // below, does not keep it alive.
    if (!storedText(db, markProperty(app)).isEmpty())
        if (platform::Status s = db.setProperty(markProperty(app), QString()); !s.ok())
            return s;
    // The shared mark goes only with the school it names.
    const auto shared = markOf(storedText(db, kSharedMarkProperty), app.school.CurrentSchoolNumber);
    if (!shared.ok() || !shared.value())
        return shared.ok() ? platform::Status() : platform::Status(shared.error());
    return db.setProperty(kSharedMarkProperty, QString());
}

platform::Result<std::optional<PupilImportMark>> CutOffPupilImport(core::App& app)
{
    auto admin = adminOf(app);
    if (!admin.ok())
        return admin.error();
    platform::db::Database& db = *admin.value();
    const QString own = storedText(db, markProperty(app));
    // The shared mark is consulted only when the school has none of its own.
    return markOf(own.isEmpty() ? storedText(db, kSharedMarkProperty) : own, app.school.CurrentSchoolNumber);
}

QString CutOffPupilImportText(const PupilImportMark& mark)
{
    QString where;
    switch (mark.kind) {
    case PupilImportKind::SurveyLevel: where = QStringLiteral("SIM.TXT über die Belegübersicht"); break;
    case PupilImportKind::SurveyWindow: where = u"SIM.TXT im Fenster " + mark.form; break;
    case PupilImportKind::TakeOver: where = QStringLiteral("Übernehmen der Importtabelle"); break;
    }
    QString text = u"Der Import der Schülerdaten (" + where + u"), begonnen am " + mark.begun
                   + u", wurde nicht beendet. Die Daten der Schule sind möglicherweise nur zum Teil übernommen.";
    if (mark.kind == PupilImportKind::SurveyLevel)
        return text + u"\r\n\r\nSoll der Import jetzt wiederholt werden?";
    return text + u"\r\n\r\nBitte wiederholen Sie den Import dort.";
}

}  // namespace imports
