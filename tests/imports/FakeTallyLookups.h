#pragma once

#include "imports/PupilTallyLookups.h"

#include <QHash>
#include <QStringList>

namespace testing_support {

// The key tables and the school directory as a test sets them; every
// question is written down.
class FakeTallyLookups : public imports::PupilTallyLookups {
public:
    QString municipalityKey(const QString& place, const QString& postcode) override
    {
        asked << u"key:" + place + u'/' + postcode;
        return keys.value(place + u'/' + postcode, keys.value(place));
    }
    imports::MunicipalityCoordinates coordinates(const QString& municipalityKey) override
    {
        asked << u"coordinates:" + municipalityKey;
        return coordinatesOfKey.value(municipalityKey);
    }
    QString directoryFormNumber(const QString& schoolNumber) override
    {
        asked << u"directory:" + schoolNumber;
        return directoryForms.value(schoolNumber);
    }

    // "place/postcode" or "place" -> key; key -> coordinates; school -> SF.
    QHash<QString, QString> keys;
    QHash<QString, imports::MunicipalityCoordinates> coordinatesOfKey;
    QHash<QString, QString> directoryForms;
    QStringList asked;
};

}  // namespace testing_support
