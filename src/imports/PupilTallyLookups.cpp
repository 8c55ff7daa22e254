/*
 * Puts a memory in front of three database lookups: each method searches its own hash first, asks
 * the database only on a miss and keeps what came back. Nothing here empties the hashes, so an
 * answer lasts as long as the object does.
 */
#include "imports/PupilTallyLookups.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/ui/MessageService.h"

namespace imports {

QString DatabasePupilTallyLookups::municipalityKey(const QString& place, const QString& postcode)
{
    // Both parts form the key, so the same place name with another postcode is a question of its
    // own.
    const std::pair<QString, QString> asked{place, postcode};
    auto known = m_keys.constFind(asked);
    if (known == m_keys.cend())
        known = m_keys.insert(asked, LookupMunicipalityKey(m_app, place, postcode));
    return *known;
}

MunicipalityCoordinates DatabasePupilTallyLookups::coordinates(const QString& municipalityKey)
{
    auto known = m_coordinates.constFind(municipalityKey);
    if (known == m_coordinates.cend())
        known = m_coordinates.insert(municipalityKey, LookupMunicipalityCoordinates(m_app, municipalityKey));
    return *known;
}

QString DatabasePupilTallyLookups::directoryFormNumber(const QString& schoolNumber)
{
    auto known = m_directoryForms.constFind(schoolNumber);
    if (known != m_directoryForms.cend())
        return *known;
    QString form;
    platform::db::Database* directory = m_app.db.SchoolDirectoryDb.get();
    if (!directory) {
        m_app.ui.show({QStringLiteral("Fehler bei DLookup: Das Schulverzeichnis ist nicht geöffnet."), {},
                       platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
    } else if (auto found = directory->scalar(QStringLiteral("SELECT SF FROM DBS WHERE Schulnr = ?;"), {schoolNumber});
               !found.ok()) {
        // Reported as the domain lookup reports it; the form stays unknown.
        m_app.ui.show({QStringLiteral("Fehler bei DLookup: ") + found.error().description, {},
                       platform::ui::Icon::None, platform::ui::Buttons::Ok, 0, {}});
    } else {
        form = platform::db::toText(found.value());
    }
    // Reached on every path, also with the directory closed or the query failed. The empty form is
    // then remembered too, so the message for a school appears once and not again for each of its
    // pupils.
    m_directoryForms.insert(schoolNumber, form);
    return form;
}

}  // namespace imports
