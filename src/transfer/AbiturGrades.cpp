/*
 * Walks the current school's Satz93 rows once and rewrites just those X93NOTE values whose text
 * differs from their normal form. Each value is parsed as a German number, passed through
 * AbiturGradeText and compared as text, so a grade already in that form costs no write. Every exit
 * after the check for an open database goes through one lambda, which resets the pointer and the
 * status line.
 */
#include "transfer/AbiturGrades.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"

#include <QLocale>

namespace transfer {

QString AbiturGradeText(double grade)
{
    QLocale german(QLocale::German, QLocale::Germany);
    // Without this option 1234,5 would come out as "1.234,5".
    german.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = german.toString(core::RoundHalfUp(grade, 1), 'f', 1);
    if (!text.contains(u','))
        text += QStringLiteral(",0");
    return text;
}

platform::Status NormaliseAbiturGrades(core::App& app)
{
    // No survey database counts as success, and the status line is left alone.
    if (!app.db.SurveyDb)
        return {};
    const auto done = [&app](platform::Status s) {
        app.ui.setBusyCursor(false);
        core::SetStatusText(app.ui, QStringLiteral("Bereit"));
        return s;
    };
    auto opened = app.db.SurveyDb->openRecordset(
        QStringLiteral("SELECT X93SLN, X93NOTE FROM Satz93 WHERE zSNR = ?"), {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return done(opened.error());
    platform::db::Recordset& rows = *opened.value();
    const QLocale german(QLocale::German, QLocale::Germany);
    int running = 0;
    while (!rows.eof()) {
        core::SetStatusText(app.ui, u"Bearbeite Satz " + QString::number(++running), true);
        const QVariant stored = rows.value(QStringLiteral("X93NOTE"));
        std::optional<QString> normalised;
        if (platform::db::isNull(stored)) {
            normalised = QStringLiteral("0,0");
        } else {
            bool ok = false;
            const double grade = german.toDouble(platform::db::toText(stored).trimmed(), &ok);
            // Text that does not parse leaves normalised unset, so the row is skipped without an
            // edit.
            if (ok)
                normalised = AbiturGradeText(grade);
        }
        // "1,75" gives "1,8", which differs and is written; a stored "1,8" gives itself and is
        // not.
        if (normalised && *normalised != platform::db::toText(stored)) {
            // A grade left Null or unrounded would go into the file as it is.
            platform::Status stored = rows.edit();
            if (stored.ok())
                stored = rows.setValue(QStringLiteral("X93NOTE"), *normalised);
            if (stored.ok())
                stored = rows.update();
            if (!stored.ok()) {
                // Drops the half-done edit, so the failing row keeps its old grade.
                rows.cancelUpdate();
                return done(stored);
            }
        }
        if (platform::Status moved = rows.moveNext(); !moved.ok())
            return done(moved);
    }
    return done({});
}

}  // namespace transfer
