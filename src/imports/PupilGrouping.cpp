/*
 * Splits an ordered list of pupil rows into class records in one pass. GroupPupils compares each
 * row's key with that of the record in progress, closes that record when they differ, and only
 * then lets takeRow and the tally add the row. Rows are not sorted here, so the caller's order
 * decides how many records arise. The text helpers feed both the key and the record's fields, and
 * nothing is kept between calls.
 */
#include "imports/ImportHelpers.h"
#include "imports/PupilGrouping.h"

namespace imports {

namespace {

bool isDigitBetween(QChar c, char16_t low, char16_t high)
{
    return c.unicode() >= low && c.unicode() <= high;
}

QString withoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u' ')
            out.append(c);
    return out;
}

}  // namespace

QString ClassNameOf(const QString& klasse, bool adultEducationCollege)
{
    QString name = klasse;
    if (name.size() == 2 && isDigitBetween(name.at(0), u'0', u'9') && isLetter(name.at(1)))
        name.prepend(u'0');
    else if (name.size() == 3 && isDigitBetween(name.at(0), u'3', u'9') && isLetter(name.at(1)) && isLetter(name.at(2)))
        name.prepend(u'0');
    // Cut after the zero was added: 5AB becomes 05AB and then 05A.
    if (adultEducationCollege && name.size() == 4)
        name.truncate(3);
    return withoutBlanks(name.trimmed()).toUpper();
}

QString NormalisedGrade(const QString& grade)
{
    return grade.size() == 1 ? u'0' + grade : grade;
}

QString SevereDisabilityText(const QString& schwerstbeh)
{
    const QString t = schwerstbeh.trimmed();
    bool numeric = false;
    // An empty text is no number and falls through to the words below; "-1" gives "1", "0.0" gives
    // "0".
    const double value = t.toDouble(&numeric);
    if (numeric)
        return value != 0 ? QStringLiteral("1") : QStringLiteral("0");
    return t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(u"Wahr", Qt::CaseInsensitive) == 0
               ? QStringLiteral("1")
               : QStringLiteral("0");
}

QString GroupingKeyOf(const PupilRecord& pupil, const GroupingSettings& settings)
{
    // The teacher code is left out, so pupils with different teachers stay together. The grade
    // counts even at an adult-education college, although takeRow stores none there.
    const bool wb = settings.adultEducationCollege;
    return ClassNameOf(pupil.klasse, wb) + pupil.gliederung.toUpper() + pupil.fachklasse + pupil.klassenart.toUpper()
           + pupil.orgForm.toUpper() + NormalisedGrade(pupil.aktJahrgang) + pupil.foerderschwerp.toUpper()
           + (wb ? QString() : pupil.foerderschwerp2.toUpper()) + SevereDisabilityText(pupil.schwerstbeh)
           + pupil.reformpdg.toUpper() + pupil.adressmerkmal.toUpper();
}

QString GradePartOf(const QString& className)
{
    return className.left(2);
}

QString ParallelPartOf(const QString& className)
{
    // 05AB gives "AB" and 05A gives "A"; a name of two characters or fewer is all grade part.
    if (className.size() > 3)
        return className.right(2);
    if (className.size() == 3)
        return className.right(1);
    return {};
}

QString ClassKeyOf(const QString& className)
{
    return GradePartOf(className) + ParallelPartOf(className);
}

QString PartNumberText(int part)
{
    return part < 10 ? u'0' + QString::number(part) : QString::number(part);
}

namespace {

// The class's fields take a row's values: a value given in the row
// overwrites the field, so the last pupil that names a teacher gives the
// class its teacher.
void takeRow(ClassAccumulator& cls, const PupilRecord& p, const QString& name, const GroupingSettings& settings)
{
    if (!name.isEmpty()) {
        cls.name = name;
        cls.gradePart = GradePartOf(name);
        cls.parallelPart = ParallelPartOf(name);
    }
    const auto overwrite = [](QString& field, const QString& value) {
        if (!value.isEmpty())
            field = value;
    };
    overwrite(cls.track, p.gliederung.toUpper());
    overwrite(cls.courseKind, p.klassenart.toUpper());
    overwrite(cls.subjectClass, p.fachklasse.toUpper());
    overwrite(cls.organisationForm, p.orgForm.toUpper());
    if (!settings.adultEducationCollege)
        overwrite(cls.grade, NormalisedGrade(p.aktJahrgang));
    overwrite(cls.supportFocus, p.foerderschwerp.toUpper());
    if (!settings.adultEducationCollege)
        overwrite(cls.secondSupportFocus, p.foerderschwerp2.toUpper());
    // Needs no check for empty text, as the helper returns "0" or "1"; the value is part of the
    // grouping key and so equal for all rows of a record.
    cls.severeDisability = SevereDisabilityText(p.schwerstbeh) == u"1" ? 1 : 0;
    overwrite(cls.reformPedagogy, p.reformpdg.toUpper());
    overwrite(cls.teacherCode, p.lAbk.trimmed().toUpper());
    if (settings.singleAddressMarker)
        overwrite(cls.addressMarker, p.adressmerkmal.toUpper());
}

}  // namespace

QList<ClassAccumulator> GroupPupils(const QList<PupilRecord>& pupils, const GroupingSettings& settings,
                                    const PupilTally& tally)
{
    QList<ClassAccumulator> classes;
    if (pupils.isEmpty())
        return classes;
    QHash<QString, int> lastPartOfKey;  // class key -> its last part number
    const auto finish = [&](ClassAccumulator& cls) {
        // A key not seen before starts at 0 in the hash, so its first record gets "01". The key
        // has to be read before the record is moved away.
        cls.partNumber = PartNumberText(++lastPartOfKey[cls.classKey()]);
        classes.append(std::move(cls));
        // Moving leaves the plain counters as they were, so a new object is needed to start the
        // next record at zero.
        cls = ClassAccumulator();
    };
    ClassAccumulator current;
    // Taken from the first row, so that the loop does not close an empty record before it.
    QString currentKey = GroupingKeyOf(pupils.constFirst(), settings);
    for (const PupilRecord& p : pupils) {
        const QString name = ClassNameOf(p.klasse, settings.adultEducationCollege);
        const QString key = GroupingKeyOf(p, settings);
        if (key != currentKey) {
            finish(current);
            currentKey = key;
        }
        takeRow(current, p, name, settings);
        if (tally)
            tally(current, p);
    }
    // No key change follows the last row, so its record is closed here.
    finish(current);
    return classes;
}

}  // namespace imports
