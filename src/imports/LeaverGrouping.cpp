/*
 * Turns an ordered list of staged pupils into leaver groups with tallied rows, using no database
 * and no clock. GroupLeavers drives it: for each pupil it forms the key, breaks the group where
 * the key changes, tests whether the pupil counts and tallies certificate kind, birth year and
 * nationality. Keys, date limits and certificate kinds follow the variant in LeaverRules, and
 * dates are compared as yyyymmdd integers. Only neighbouring pupils are compared, so equal keys
 * that lie apart in the list give separate groups. TotalsOf sums the rows of a group.
 */
#include "imports/LeaverGrouping.h"

#include "core/TextHelpers.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"

namespace imports {

namespace {

// Null and the empty text are alike after this; rules that must tell them apart test the optional
// itself.
QString stagedTextOf(const StagedText& value)
{
    return value.value_or(QString());
}

QString trimmedOf(const StagedText& value)
{
    return value.value_or(QString()).trimmed();
}

// Digits read as one number, as the import files' dates are spelt; a text
// that holds no number gives 0.
int numberOf(const QString& digits)
{
    return static_cast<int>(platform::db::vbaVal(digits));
}

// The century of a two-digit year of a birth date and of a general school's
// leaving date: below "29" (compared as text) 20xx, else 19xx.
QString fourDigitYear(const QString& twoDigits)
{
    // "28" gives "2028", "29" gives "1929".
    return (twoDigits < QStringLiteral("29") ? QStringLiteral("20") : QStringLiteral("19")) + twoDigits;
}

// yymmdd of "dd.mm.yy" with the vocational colleges' century: above 290100
// 19xx, else 20xx.
int sixDigitDateWithCentury(const QString& text)
{
    const int yymmdd = numberOf(text.mid(6, 2) + text.mid(3, 2) + text.left(2));
    // "31.12.28" becomes 281231 and so 20281231; "01.01.29" becomes 290101 and so 19290101.
    return yymmdd + (yymmdd > 290100 ? 19000000 : 20000000);
}

int tenCharacterDate(const QString& text)
{
    return numberOf(text.mid(6, 4) + text.mid(3, 2) + text.left(2));
}

bool isLeft(int status)
{
    return status == 8 || status == 9;
}

// A vocational college's pupil still at school who moved to another track
// or to a subject class of another family (its first three characters).
bool changedTrackOrFamily(const LeaverPupil& pupil)
{
    // A track on one side only is a change too, whereas the subject classes below must both be
    // filled before they are compared.
    if (trimmedOf(pupil.previousTrack) != trimmedOf(pupil.track))
        return true;
    const QString before = trimmedOf(pupil.previousSubjectClass);
    const QString now = trimmedOf(pupil.subjectClass);
    return !before.isEmpty() && !now.isEmpty() && before.left(3) != now.left(3);
}

}  // namespace

// Keeping Null apart from false matters for grouping: the flag is part of the key, so "" and "0"
// fall into different groups.
QString SevereDisabilityFlag(const QVariant& stored)
{
    if (platform::db::isNull(stored))
        return {};
    return platform::db::toBool(stored) ? QStringLiteral("1") : QStringLiteral("0");
}

QString LeaverNationality(const StagedText& staatsang)
{
    if (!staatsang)
        return QStringLiteral("000");
    // Padding comes before the quotes are removed, so quotes count towards the three characters
    // and the result can be shorter than three.
    QString code = core::PadLeft(*staatsang, QStringLiteral("0"), 3);
    const auto isQuote = [](QChar c) { return c == u'"' || c == u'\''; };
    if (!code.isEmpty() && isQuote(code.front()))
        code.remove(0, 1);
    if (!code.isEmpty() && isQuote(code.back()))
        code.chop(1);
    return code;
}

QString LeaverBirthYear(const StagedText& gebDat)
{
    const QString text = stagedTextOf(gebDat);
    if (text.size() == 8)
        return fourDigitYear(text.right(2));
    if (text.size() == 10)
        return text.right(4);
    return {};
}

int LeavingDateNumber(LeaverVariant variant, const StagedText& entldatum)
{
    const QString text = stagedTextOf(entldatum);
    if (text.size() == 10)
        return tenCharacterDate(text);
    if (text.size() != 8)
        return 0;
    switch (variant) {
    case LeaverVariant::A: {
        const int date = numberOf(fourDigitYear(text.right(2)) + text.mid(3, 2) + text.left(2));
        // fourDigitYear has put 29 to 68 into 19xx; adding 1000000 moves them on by a century.
        // "15.08.35" is read as 19350815 and becomes 20350815, while "15.08.69" stays 19690815.
        return date < 19690000 ? date + 1000000 : date;
    }
    case LeaverVariant::BK:
        return sixDigitDateWithCentury(text);
    // 0 lies below the cut-off, so an adult-education pupil with an eight-character leaving date
    // is not counted.
    case LeaverVariant::WB:
        return 0;
    }
    return 0;
}

int AdmissionDateNumber(const StagedText& aufnahmedatum)
{
    const QString text = stagedTextOf(aufnahmedatum);
    if (text.size() == 10)
        return tenCharacterDate(text);
    if (text.size() == 8)
        return sixDigitDateWithCentury(text);
    return 0;
}

QString NormalisedPreviousClass(const StagedText& voKlasse)
{
    const QString name = stagedTextOf(voKlasse);
    // "5a" and "05a" both end as "05A", so the two spellings share a group and the first two
    // characters can serve as the grade.
    if (name.size() == 2 && name.at(0).isDigit() && name.at(1).isLetter())
        return u'0' + name.toUpper();
    return name.toUpper();
}

std::optional<LeaverGroupKey> LeaverGroupKeyOf(const LeaverPupil& pupil, const LeaverRules& rules)
{
    LeaverGroupKey key;
    switch (rules.variant) {
    case LeaverVariant::A:
        // Only Null leaves the pupil out; an empty grade still forms a key. One-digit grades are
        // padded, "9" to "09", the form LeaverCertificateKind compares with.
        if (!pupil.previousGrade)
            return std::nullopt;
        key.grade = pupil.previousGrade->size() == 1 ? u'0' + *pupil.previousGrade : *pupil.previousGrade;
        key.track = stagedTextOf(pupil.previousTrack);
        key.subjectClass = stagedTextOf(pupil.previousSubjectClass);
        key.supportFocus = stagedTextOf(pupil.previousSupportFocus);
        key.secondSupportFocus = stagedTextOf(pupil.previousSecondSupportFocus);
        key.severeDisability = pupil.previousSevereDisability;
        return key;
    case LeaverVariant::BK:
        key.track = trimmedOf(pupil.previousTrack);
        key.subjectClass = trimmedOf(pupil.previousSubjectClass);
        key.grade = trimmedOf(pupil.previousGrade);
        if (key.track.isEmpty() || key.subjectClass.isEmpty() || key.grade.isEmpty())
            return std::nullopt;
        // "XX" replaces Null only; a stored empty focus stays empty and so forms a different key.
        key.supportFocus = pupil.previousSupportFocus
                               ? pupil.previousSupportFocus->trimmed()
                               : (rules.specialNeedsVocationalCollege ? QStringLiteral("XX") : QString());
        key.secondSupportFocus = trimmedOf(pupil.previousSecondSupportFocus);
        key.severeDisability = pupil.previousSevereDisability;
        return key;
    case LeaverVariant::WB:
        key.previousClass = NormalisedPreviousClass(pupil.previousClass);
        // "05A" splits into grade "05" and marker "A". No pupil is left out here: a Null class
        // gives empty parts.
        key.grade = key.previousClass.left(2);
        key.marker = key.previousClass.right(1);
        key.subjectClass = stagedTextOf(pupil.previousSubjectClass);
        return key;
    }
    return std::nullopt;
}

bool IsCountedLeaver(const LeaverPupil& pupil, const LeaverRules& rules)
{
    const int cutOff = rules.leavingCutOff();
    switch (rules.variant) {
    case LeaverVariant::A:
        if (!pupil.compulsorySchoolingDone || !isLeft(pupil.status))
            return false;
        // A certificate is enough whatever the leaving date, even when its text is empty. Without
        // one, status 8 never counts, and status 9 needs a date from the cut-off on, 20220901 for
        // reference year 2023.
        return pupil.certificate.has_value()
               || (pupil.status == 9 && LeavingDateNumber(rules.variant, pupil.leavingDate) >= cutOff);
    case LeaverVariant::BK: {
        if (!isLeft(pupil.status) && !(pupil.status == 2 && changedTrackOrFamily(pupil)))
            return false;
        const int left = LeavingDateNumber(rules.variant, pupil.leavingDate);
        // Both limits are exclusive: for reference year 2023, admission on 20230401 or leaving on
        // 20220901 rules the pupil out. A missing admission date is 0 and passes the first test; a
        // missing leaving date needs the explicit test for 0.
        return AdmissionDateNumber(pupil.admissionDate) < rules.admissionLimit() && (left > cutOff || left == 0);
    }
    case LeaverVariant::WB:
        return isLeft(pupil.status) && pupil.certificate.has_value()
               && LeavingDateNumber(rules.variant, pupil.leavingDate) >= cutOff;
    }
    return false;
}

QString LeaverCertificateKind(const LeaverPupil& pupil, const QString& grade, const LeaverRules& rules)
{
    switch (rules.variant) {
    case LeaverVariant::A: {
        // An empty certificate that is not Null gives an empty kind, so the pupil is counted but
        // gets no row.
        if (pupil.certificate)
            return pupil.certificate->toUpper();
        const QString promotion = stagedTextOf(pupil.promotion);
        const bool notPromoted = rules.oneDigitPromotionCodes
                                     ? promotion == u"0"
                                     : (promotion == u"11" || promotion == u"12");
        return notPromoted && grade == u"09" ? QStringLiteral("B") : QStringLiteral("A");
    }
    case LeaverVariant::BK: {
        const QString certificate = stagedTextOf(pupil.certificate);
        if (certificate.size() >= 2)
            return certificate.left(2).toUpper();
        if (certificate.size() == 1) {
            const QChar c = certificate.at(0);
            // "7" gives "7A" and "b" gives "0B"; any other single character falls through to the
            // empty kind.
            if (c.isDigit())
                return certificate + u'A';
            if (c.isLetter())
                return u'0' + certificate.toUpper();
        }
        return {};
    }
    case LeaverVariant::WB:
        return stagedTextOf(pupil.certificate);
    }
    return {};
}

void LeaverCountList::add(const QString& certificateKind, const QString& birthYear, const QString& nationality,
                          bool female)
{
    // The pupil then appears in no row and so in no total either, though its group stays counted.
    if (certificateKind.isEmpty())
        return;
    // Each combination has at most one entry, which keeps the place of its first pupil; the female
    // count is part of the count, not added to it.
    for (LeaverCountEntry& e : m_entries)
        if (e.certificateKind == certificateKind && e.birthYear == birthYear && e.nationality == nationality) {
            ++e.count;
            e.femaleCount += female ? 1 : 0;
            return;
        }
    m_entries.append({certificateKind, birthYear, nationality, 1, female ? 1 : 0});
}

LeaverTotals& LeaverTotals::operator+=(const LeaverTotals& other)
{
    leavers += other.leavers;
    femaleLeavers += other.femaleLeavers;
    foreignLeavers += other.foreignLeavers;
    foreignFemaleLeavers += other.foreignFemaleLeavers;
    return *this;
}

LeaverTotals TotalsOf(const QList<LeaverCountEntry>& entries)
{
    LeaverTotals totals;
    for (const LeaverCountEntry& e : entries) {
        totals.leavers += e.count;
        totals.femaleLeavers += e.femaleCount;
        // "000" is what a Null nationality becomes; every other code counts as foreign. Rows of 3
        // pupils with "000" and 2 with "123" give 5 leavers, 2 of them foreign.
        if (e.nationality != u"000") {
            totals.foreignLeavers += e.count;
            totals.foreignFemaleLeavers += e.femaleCount;
        }
    }
    return totals;
}

QList<LeaverGroup> GroupLeavers(const QList<LeaverPupil>& pupils, const LeaverRules& rules)
{
    QList<LeaverGroup> groups;
    LeaverGroup current;
    bool open = false;
    for (const LeaverPupil& pupil : pupils) {
        const std::optional<LeaverGroupKey> key = LeaverGroupKeyOf(pupil, rules);
        // Skipping before the key comparison lets the pupils on either side of a left-out one stay
        // in the same group.
        if (!key)
            continue;
        // The open flag is needed for the first pupil: an adult-education key can be all empty and
        // would equal that of the initial group, which would then never be marked open.
        if (!open || !(current.key == *key)) {
            if (open && current.counted)
                groups.append(current);
            current = LeaverGroup{*key, {}, false};
            open = true;
        }
        if (!IsCountedLeaver(pupil, rules))
            continue;
        // Set before the tally, because add may drop the pupil for lack of a certificate kind and
        // the group must be returned all the same.
        current.counted = true;
        current.counts.add(LeaverCertificateKind(pupil, current.key.grade, rules), LeaverBirthYear(pupil.birthDate),
                           LeaverNationality(pupil.nationality), pupil.gender == u"4");
    }
    // The loop stores a group only when the next key arrives, so the last one is stored here.
    if (open && current.counted)
        groups.append(current);
    return groups;
}

}  // namespace imports
