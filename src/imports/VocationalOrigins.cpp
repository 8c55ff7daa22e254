/*
 * Works out where a vocational pupil came from and counts that pupil into a class's origin rows.
 * DeriveVocationalOrigin is a decision list with early returns: first the pupils whose Versetzung
 * is not Null, then those from another school, where mappedSchoolForm may supply the track. Both
 * halves use promotionKind when subject class and track stay the same. CountVocationalOrigin takes
 * such an origin and keeps two parallel lists of the class in step, the entries and their training
 * times. Certificate ranks and directory forms come through the lookups object.
 */
#include "imports/VocationalOrigins.h"

#include "imports/CodeLists.h"
#include "imports/PupilTallies.h"
#include "imports/PupilValueRules.h"

namespace imports {

namespace {

using C = VocationalPupil;

// "W" or "V" of a pupil who stays in the same subject class and track. The
// numeric variant reads the code as a whole; the letter variant takes the
// first digit of the code at the previous school, or the letter itself, "V"
// winning over "W".
QString promotionKind(const QString& code, const QString& lsVersetz, bool numeric)
{
    if (numeric) {
        // lsVersetz plays no part in this variant. A code in neither list gives an empty kind, and
        // the caller returns it that way.
        if (IsOneOfCodes(code, u"1|2|4"))
            return QStringLiteral("W");
        if (IsOneOfCodes(code, u"0|5"))
            return QStringLiteral("V");
        return {};
    }
    const QString first = lsVersetz.left(1);
    QString kind;
    if (IsOneOfCodes(first, u"1|2|4") || code == u"W")
        kind = QStringLiteral("W");
    // Runs after the "W" test and overwrites it: with lsVersetz "2" and code "V" the kind is first
    // "W", then "V".
    if (IsOneOfCodes(first, u"0|5") || code == u"V")
        kind = QStringLiteral("V");
    return kind;
}

bool beginsWithThreeOrFive(const QString& code)
{
    return code.startsWith(u'3') || code.startsWith(u'5');
}

// The school form of the previous school, as the directory's form number
// maps it; each rule works on the result of the one before.
QString mappedSchoolForm(QString track, const QString& directoryForm, bool numeric)
{
    const bool special = IsOneOfCodes(track.toUpper(), u"SO|LB|GB");
    if (directoryForm == u"08" && special)
        track = QStringLiteral("S");
    // Form "18" counts in the numeric variant alone: "LB" with "18" becomes "FW" there and stays
    // "LB" in the letter variant.
    const bool waldorf = numeric ? IsOneOfCodes(directoryForm, u"17|18|19") : IsOneOfCodes(directoryForm, u"17|19");
    if (waldorf && IsOneOfCodes(track.toUpper(), u"LB|SO|GB"))
        track = QStringLiteral("FW");
    // Unlike the rules above, this one and the next replace whatever form came in, an empty one
    // too.
    if (directoryForm == u"14")
        track = QStringLiteral("SE");
    if (IsOneOfCodes(directoryForm, u"85|87"))
        track = QStringLiteral("S");
    return track;
}

}  // namespace

VocationalOrigin DeriveVocationalOrigin(const VocationalPupil& p, const QString& schoolNumber,
                                        bool promotionCodesNumeric, VocationalLookups& lookups)
{
    const PupilRecord& r = p.row;
    const bool numeric = promotionCodesNumeric;
    // A single character is padded, so "3" becomes "03": its last character is still "3", but
    // beginsWithThreeOrFive no longer matches it.
    QString q = r.lsQual;
    if (q.size() == 1)
        q.prepend(u'0');
    const QString gliederung = r.gliederung.toUpper();
    const QString fachklasse3 = r.fachklasse.left(3);
    const bool vocationalQualification = r.berufsabschluss == u"Y";

    VocationalOrigin o;
    // Holds o by reference, so each return upper-cases the values as they stand at that moment.
    const auto upperCased = [&o]() {
        o.schoolNumber = o.schoolNumber.toUpper();
        o.track = o.track.toUpper();
        o.kind = o.kind.toUpper();
        return o;
    };
    if (!p.isNull(C::Versetzung)) {
        // At this school last year.
        o.schoolNumber = schoolNumber.trimmed();
        const QString before = r.voGliederung.toUpper();
        // Without a track last year there is nothing to compare, so the origin ends with the
        // school number.
        if (before.isEmpty())
            return upperCased();
        o.track = before;
        const QString& z = r.zeugnis;
        // Three characters of the subject class decide: "10100" and "10199" count as the same
        // class. The return below comes even when promotionKind finds no kind, so certificates are
        // not consulted then.
        if (fachklasse3 == r.voFachklasse.toUpper().left(3) && gliederung == before) {
            o.kind = promotionKind(r.versetzung, r.lsVersetz, numeric);
            return upperCased();
        }
        if (before == u"C05" && gliederung == u"C06") {
            o.kind = QStringLiteral("P");
            return upperCased();
        }
        // With at least one code filled, the ranks decide and a tie goes to the certificate (>=).
        // The last character of the winner becomes the kind.
        if (q.isEmpty() && z.isEmpty())
            o.kind = QStringLiteral("A");
        else
            o.kind = lookups.certificateRank(z, QStringLiteral("Zeugnis"))
                             >= lookups.certificateRank(q, QStringLiteral("LSQual"))
                         ? z.right(1)
                         : q.right(1);
        // Either code can bring the "Y", not just the one that won the ranking: a winning "52"
        // gives "2Y", and so does a winning "02" beside a losing "31".
        if (vocationalQualification || beginsWithThreeOrFive(q) || beginsWithThreeOrFive(z))
            o.kind += u'Y';
        return upperCased();
    }

    // From another school.
    o.schoolNumber = r.lsSchulnummer.trimmed();
    // The bounds compare as text, so "1500" is looked up too, while "100000" itself is not.
    const QString directoryForm = o.schoolNumber > u"100000" && o.schoolNumber < u"200000"
                                      ? lookups.directoryFormNumber(o.schoolNumber)
                                      : QString();
    // A track of blanks counts as not given, and the school form stands in for it.
    const bool trackGiven = !p.isNull(C::LSGliederung) && !r.lsGliederung.trimmed().isEmpty();
    if (trackGiven)
        o.track = r.lsGliederung;
    else if (!p.isNull(C::LSSchulform))
        o.track = mappedSchoolForm(r.lsSchulform, directoryForm, numeric);
    const QString trackBefore = r.lsGliederung.toUpper();
    // The Null test keeps an absent previous track from passing as the same track. lsVersetz
    // serves as both arguments: "20" gives "W" by its first digit in the letter variant and no
    // kind in the numeric one.
    if (fachklasse3 == r.lsFachklasse.left(3) && !p.isNull(C::LSGliederung) && trackBefore == gliederung) {
        o.kind = promotionKind(r.lsVersetz, r.lsVersetz, numeric);
        return upperCased();
    }
    if (trackBefore == u"C05" && gliederung == u"C06") {
        o.kind = QStringLiteral("P");
        return upperCased();
    }
    // The letter variant leaves "UN" and "AS" without the default "A": they take the last
    // character of lsVersetz, or stay without a kind when it is Null.
    if (!q.isEmpty())
        o.kind = q.right(1);
    else if (numeric || !IsOneOfCodes(o.track.toUpper(), u"UN|AS"))
        o.kind = QStringLiteral("A");
    else if (!p.isNull(C::LSVersetz))
        o.kind = r.lsVersetz.right(1);
    // Appended to an empty kind as well, so "Y" can stand alone.
    if (vocationalQualification || beginsWithThreeOrFive(q))
        o.kind += u'Y';
    return upperCased();
}

bool IsDurationTrack(const QString& track)
{
    return IsOneOfCodes(track, u"B06|B07|B08|B09|B10|C01|C03|C12|C13|D01|D02");
}

void CountVocationalOrigin(VocationalClassAccumulator& cls, const VocationalOrigin& origin,
                           const VocationalPupil& pupil, const QString& nationalityCode)
{
    if (origin.isEmpty())
        return;
    const bool foreign = IsForeignNationality(nationalityCode);
    const bool female = IsFemalePupil(pupil.row);
    const QString school = origin.schoolNumber.toUpper();
    const QString track = origin.track.toUpper();
    const QString kind = origin.kind.toUpper();
    // Ends equal to the list's size when no entry matches, which is the sign to append below.
    qsizetype index = 0;
    while (index < cls.origins.size()) {
        const OriginEntry& e = cls.origins.at(index);
        if (e.schoolNumber == school && e.originForm == track && e.kind == kind)
            break;
        ++index;
    }
    if (index == cls.origins.size()) {
        OriginEntry e;
        e.schoolNumber = school;
        e.originForm = track;
        e.kind = kind;
        cls.origins.append(e);
        // Appended together with the entry, because one index addresses both lists.
        cls.originDurations.append(OriginDurations());
    }
    // Taken after the append, which may move the list's elements and invalidate an earlier
    // reference.
    OriginEntry& e = cls.origins[index];
    ++e.pupils;
    if (foreign)
        ++e.foreignPupils;
    if (female) {
        ++e.femalePupils;
        if (foreign)
            ++e.foreignFemalePupils;
    }
    // The pupil is already counted in the entry; leaving here skips just the training times.
    if (!IsDurationTrack(track) || pupil.isNull(VocationalPupil::BKAZVO))
        return;
    OriginDurations& d = cls.originDurations[index];
    const QString& months = pupil.bkazvo;
    // Any other text raises none of the four counters, so their sum can be lower than the entry's
    // pupils.
    if (months == u"0")
        ++d.withoutReduction;
    else if (months == u"6")
        ++d.sixMonths;
    else if (months == u"12")
        ++d.twelveMonths;
    else if (months == u"18")
        ++d.eighteenMonths;
}

}  // namespace imports
