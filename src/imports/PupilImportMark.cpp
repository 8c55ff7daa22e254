#include "imports/PupilImportMark.h"

#include "core/App.h"
#include "platform/db/Database.h"

#include <QStringList>

namespace imports {

namespace {

// One property of KVQVW.MDB: "<school>\t<kind>\t<form>\t<begun>", or empty.
const QString kMarkProperty = QStringLiteral("SchuelerImportBegonnen");

platform::Result<platform::db::Database*> adminOf(core::App& app)
{
    if (!app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("KVQVW.MDB ist nicht geöffnet.")};
    return app.db.AdminDb.get();
}

}  // namespace

platform::Status MarkPupilImportBegun(core::App& app, PupilImportKind kind, const QString& form)
{
    auto admin = adminOf(app);
    if (!admin.ok())
        return admin.error();
    const QString text = QStringList{app.school.CurrentSchoolNumber, QString::number(static_cast<int>(kind)), form,
                                     app.now().toString(QStringLiteral("dd.MM.yyyy hh:mm"))}
                             .join(u'\t');
    platform::db::Transaction tx(*admin.value());
    if (!tx.started().ok())
        return tx.started();
    if (platform::Status s = admin.value()->setProperty(kMarkProperty, text); !s.ok())
        return s;
    return tx.commitToDisk();
}

platform::Status MarkPupilImportEnded(core::App& app)
{
    auto admin = adminOf(app);
    if (!admin.ok())
        return admin.error();
    const std::optional<QVariant> stored = admin.value()->property(kMarkProperty);
    if (!stored || stored->toString().isEmpty())
        return {};
    return admin.value()->setProperty(kMarkProperty, QString());
}

platform::Result<std::optional<PupilImportMark>> CutOffPupilImport(core::App& app)
{
    auto admin = adminOf(app);
    if (!admin.ok())
        return admin.error();
    const std::optional<QVariant> stored = admin.value()->property(kMarkProperty);
    if (!stored || stored->toString().isEmpty())
        return std::optional<PupilImportMark>();
    const QStringList fields = stored->toString().split(u'\t');
    bool kindOk = false;
    const int kind = fields.size() == 4 ? fields.at(1).toInt(&kindOk) : -1;
    if (!kindOk || kind < 0 || kind > static_cast<int>(PupilImportKind::TakeOver))
        return platform::Error{3021, u"Unlesbare Markierung eines Schülerdatenimports: " + stored->toString()};
    if (fields.at(0) != app.school.CurrentSchoolNumber)
        return std::optional<PupilImportMark>();
    return std::optional<PupilImportMark>(
        PupilImportMark{fields.at(0), static_cast<PupilImportKind>(kind), fields.at(2), fields.at(3)});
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
