#pragma once

#include "imports/MunicipalityKeyLookup.h"

#include <QHash>
#include <QString>

namespace core {
class App;
}

// What the tallies of a pupil ask of the office's tables: the key tables for
// a place of residence and the school directory for a previous school. The
// tallies themselves are pure; tests answer these questions with a fake.
namespace imports {

class PupilTallyLookups {
public:
    virtual ~PupilTallyLookups() = default;

    // LookupMunicipalityKey of the place and postcode.
    virtual QString municipalityKey(const QString& place, const QString& postcode) = 0;
    // The Gauss-Krüger coordinates of a municipality key, "0" where none.
    virtual MunicipalityCoordinates coordinates(const QString& municipalityKey) = 0;
    // The school-form number SF of a school in the directory DBS; "" when
    // the directory does not know the school.
    virtual QString directoryFormNumber(const QString& schoolNumber) = 0;
};

// The lookups on the program's open databases, the values bound. Each
// question is asked of the database once per run: the same place, key or
// school again is answered from what the first question found.
class DatabasePupilTallyLookups : public PupilTallyLookups {
public:
    explicit DatabasePupilTallyLookups(core::App& app) : m_app(app) {}

    QString municipalityKey(const QString& place, const QString& postcode) override;
    MunicipalityCoordinates coordinates(const QString& municipalityKey) override;
    QString directoryFormNumber(const QString& schoolNumber) override;

private:
    core::App& m_app;
    QHash<std::pair<QString, QString>, QString> m_keys;
    QHash<QString, MunicipalityCoordinates> m_coordinates;
    QHash<QString, QString> m_directoryForms;
};

}  // namespace imports
