/*
 * Turns pupil rows in building order into class records. GroupVocationalPupils compares each row's
 * key with that of the row before, lets CollectClassFields and the tally fill one accumulator, and
 * hands it over when the key changes. It relies on the order of the rows: a key that comes back
 * after another one starts a second record.
 */
#include "imports/VocationalClassGrouping.h"

namespace imports {

void VocationalPupil::nullWhereEmpty()
{
    const std::pair<Column, const QString*> columns[] = {
        {Klasse, &row.klasse},
        {Gliederung, &row.gliederung},
        {Fachklasse, &row.fachklasse},
        {OrgForm, &row.orgForm},
        {AktJahrgang, &row.aktJahrgang},
        {Foerderschwerp, &row.foerderschwerp},
        {Foerderschwerp2, &row.foerderschwerp2},
        {Schwerstbeh, &row.schwerstbeh},
        {JVA, &jva},
        {LAbk, &row.lAbk},
        {Adressmerkmal, &row.adressmerkmal},
        {Versetzung, &row.versetzung},
        {LSGliederung, &row.lsGliederung},
        {LSSchulform, &row.lsSchulform},
        {LSVersetz, &row.lsVersetz},
        {Massnahmentraeger, &massnahmentraeger},
        {Betriebsort, &betriebsort},
        {BKAZVO, &bkazvo},
    };
    // Bits are only added, so a column already marked stays Null. The test does not trim: a text
    // of one blank is not Null.
    for (const auto& [column, text] : columns)
        if (text->isEmpty())
            nulls |= column;
}

bool TrainsInCompanies(const QString& track)
{
    // As text, "A02X" lies inside the range, while "A04B", "A05" and an empty track lie outside.
    return track >= u"A01" && track <= u"A04";
}

bool VocationalClassAccumulator::trainsInCompanies() const
{
    return TrainsInCompanies(track);
}

bool VocationalClassAccumulator::isZ01() const
{
    return track == u"Z01";
}

QString VocationalClassNameOf(const QString& klasse)
{
    return klasse.trimmed().toUpper();
}

QString FlagText(const QString& value)
{
    // The flags are stored as numbers (True is -1) or, from a text column,
    // as the words of a yes/no field.
    return SevereDisabilityText(value);
}

QString VocationalGroupingKeyOf(const VocationalPupil& p)
{
    const PupilRecord& r = p.row;
    // Class " bk1 " in "a01", year "01", with the other columns empty, gives "BK1A010100", the
    // last two zeros being the flags. Fachklasse alone is neither upper-cased nor converted, so a
    // difference in its case separates classes. A Null and an empty text give the same key.
    return VocationalClassNameOf(r.klasse) + r.gliederung.toUpper() + r.fachklasse + r.orgForm.toUpper()
           + r.aktJahrgang.toUpper() + r.foerderschwerp.toUpper() + r.foerderschwerp2.toUpper()
           + FlagText(r.schwerstbeh) + FlagText(p.jva) + r.adressmerkmal.toUpper();
}

QString PartClassLetterOf(int code)
{
    return QString(QChar(static_cast<char16_t>(code)));
}

void CollectClassFields(VocationalClassAccumulator& cls, const VocationalPupil& p,
                        const VocationalGroupingSettings& settings)
{
    using C = VocationalPupil;
    const PupilRecord& r = p.row;
    if (settings.singleAddressMarker && !p.isNull(C::Adressmerkmal))
        cls.addressMarker = r.adressmerkmal.toUpper();
    // A later row replaces the value of an earlier one unless its column is Null. This matters for
    // LAbk, which is not in the key: "AB", Null, "CD" ends as "CD".
    const auto take = [&p](QString& field, C::Column column, const QString& value) {
        if (!p.isNull(column))
            field = value;
    };
    take(cls.name, C::Klasse, VocationalClassNameOf(r.klasse));
    take(cls.track, C::Gliederung, r.gliederung.toUpper());
    take(cls.subjectClass, C::Fachklasse, r.fachklasse);
    take(cls.organisationForm, C::OrgForm, r.orgForm.toUpper());
    take(cls.grade, C::AktJahrgang, r.aktJahrgang.toUpper());
    // Only a Null leads to "XX"; an empty text that is not Null is taken over as it is.
    if (!p.isNull(C::Foerderschwerp))
        cls.supportFocus = r.foerderschwerp.toUpper();
    else if (settings.supportFocusRequired)
        cls.supportFocus = QStringLiteral("XX");
    take(cls.secondSupportFocus, C::Foerderschwerp2, r.foerderschwerp2.toUpper());
    // Unlike the texts, the flags are set anew by each row, so a Null resets them to 0 instead of
    // keeping the earlier value.
    cls.severeDisability = !p.isNull(C::Schwerstbeh) && FlagText(r.schwerstbeh) == u"1" ? -1 : 0;
    take(cls.teacherCode, C::LAbk, r.lAbk.trimmed().toUpper());
    cls.prisonClass = !p.isNull(C::JVA) && FlagText(p.jva) == u"1" ? -1 : 0;
}

qsizetype FirstNamedPupil(const QList<VocationalPupil>& pupils)
{
    qsizetype first = 0;
    // Only the rows at the front are passed over, which suits an order by Klasse; a name of blanks
    // counts as empty.
    while (first < pupils.size() && pupils.at(first).row.klasse.trimmed().isEmpty())
        ++first;
    return first;
}

bool GroupVocationalPupils(const QList<VocationalPupil>& pupils, const VocationalGroupingSettings& settings,
                           const VocationalTally& tally, const FinishedClass& finished)
{
    const qsizetype first = FirstNamedPupil(pupils);
    if (first == pupils.size())
        return true;
    // The letter code is raised before each record is written and goes back
    // to 64 ("A" next) when the class name changes.
    int letterCode = 64;
    // Starting with the first row's own key keeps the loop from handing over an empty record at
    // its first pass.
    QString currentKey = VocationalGroupingKeyOf(pupils.at(first));
    QString currentName = VocationalClassNameOf(pupils.at(first).row.klasse);
    VocationalClassAccumulator current;
    // Gives the record its letter, hands it over and starts an empty one, so no field or count
    // passes into the next class.
    const auto finish = [&]() -> bool {
        current.letter = PartClassLetterOf(++letterCode);
        const bool goOn = finished(current);
        current = VocationalClassAccumulator();
        return goOn;
    };
    for (qsizetype i = first; i < pupils.size(); ++i) {
        const VocationalPupil& p = pupils.at(i);
        const QString key = VocationalGroupingKeyOf(p);
        // The old record is finished before the name is compared, so it still gets a letter of its
        // own name's series. Two records of "BK1" and one of "BK2" get 65 "A", 66 "B" and, after
        // the reset to 64, "A" again.
        if (key != currentKey) {
            currentKey = key;
            if (!finish())
                return false;
        }
        if (const QString name = VocationalClassNameOf(p.row.klasse); name != currentName) {
            currentName = name;
            letterCode = 64;
        }
        CollectClassFields(current, p, settings);
        // The tally may be left empty, for grouping alone; finished is called without such a test
        // and must be set.
        if (tally)
            tally(current, p);
    }
    // The loop closes a record only at a change of key, so the last one is closed here.
    return finish();
}

}  // namespace imports
