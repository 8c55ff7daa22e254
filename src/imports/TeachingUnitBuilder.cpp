/*
 * Turns staged lines of teaching files into rows of teaching units, one line per call, for general
 * schools and for vocational colleges. LineKindOf first decides whether a line opens a unit, adds
 * a teacher or adds pupils; the builder then fills the row by the rules of a variant, a table of
 * column names and switches for each file kind. The UnitRunState passed in carries the unit
 * number, the position and the unit's hours from a main line to its follow lines. Lines must
 * therefore come in file order with the same state, or follow lines join the wrong unit. The
 * vocational builder also adds to the caller's lists of known and faulty classes.
 */
#include "imports/TeachingUnitBuilder.h"

#include "core/TextHelpers.h"
#include "imports/ImportHelpers.h"
#include "platform/base/Result.h"

#include <QDate>
#include <QVariant>

#include <algorithm>
#include <initializer_list>

namespace imports {

using platform::Error;

namespace {

// Goes into the column geprüft of each main row, and at general schools of the follow rows too;
// vocational follow rows leave that column out.
const QDate kUncheckedDate(1953, 3, 31);

// Accepts ASCII digits alone, where QChar::isDigit would also take the decimal digits of other
// scripts.
bool isDigit(QChar ch)
{
    return ch >= u'0' && ch <= u'9';
}

// Compares exactly, case and trailing space included: the one-letter school forms are listed as "H
// " and "R " and match only with their space. It also serves for grades and class codes.
bool inForms(const QString& schoolForm, std::initializer_list<const char16_t*> forms)
{
    for (const char16_t* form : forms)
        if (schoolForm == QStringView(form))
            return true;
    return false;
}

// The pupils of a line: the leading number of the trimmed text, a whole
// count in the field.
QVariant pupilsOf(const QVariant& value)
{
    // Null in gives null out, and the callers then leave the column out instead of writing a count
    // of 0.
    if (value.isNull())
        return {};
    return RoundHalfEven(LeadingNumber(TrimmedText(value)));
}

// The leading number of a Dummy text: of its first character when it is one
// character long, of its first two when longer.
QVariant dummyOf(const QVariant& dummy)
{
    const QString text = textOf(dummy);
    if (text.isEmpty())
        return {};
    // Characters after the second are ignored: "123" is read from "12".
    return RoundHalfEven(LeadingNumber(text.left(text.size() == 1 ? 1 : 2)));
}

bool isUpperGrade(const QString& grade)
{
    return inForms(grade, {u"11", u"12", u"13", u"EF", u"Q1", u"Q2"});
}

// A foreign-language follow line names its language in Fach: one letter, or
// a letter and a digit other than 3 and 4.
bool isForeignLanguageSubject(const QString& fach)
{
    // The first letter is compared in upper case, the digit rule applies only to two-character
    // names: "F" and "f7" pass, "F3" fails for its digit, "E" for its letter, and "F10" for its
    // length.
    static const QString letters = QStringLiteral("CFGHIKLNORSTZ");
    if (fach.isEmpty() || !letters.contains(fach.at(0).toUpper()))
        return false;
    if (fach.size() == 1)
        return true;
    return fach.size() == 2 && isDigit(fach.at(1)) && fach.at(1) != u'3' && fach.at(1) != u'4';
}

// "A" followed by a digit names one of several general subjects: it counts
// as "A".
QString reducedSubject(const QString& trimmed)
{
    // The digit is looked for at the end of the text, so "A1" and "A12" both become "A", while a
    // plain "A" or "AB" stays as it is. The test is for a capital A.
    if (trimmed.startsWith(u'A') && !trimmed.isEmpty() && isDigit(trimmed.back()))
        return QStringLiteral("A");
    return trimmed;
}

// Expects the subject already cut to two characters and in upper case. Main lines in these
// subjects get 0 pupils whatever the file counts.
bool isWholeClassSubject(const QString& firstTwoUpper)
{
    return firstTwoUpper == u"HU" || firstTwoUpper == u"BT";
}

// Reads the unit number from the state, so a main line must raise the counter before this call,
// and a follow line, which leaves the counter alone, gets the number of the unit it belongs to.
void startRow(UnitRow& row, const UnitSchool& school, const UnitRunState& state, const char* kind,
              const char* code)
{
    row.insert(QStringLiteral("zSNR"), school.number);
    row.insert(QStringLiteral("U71UENR"), UnitNumberText(state.unitCounter));
    row.insert(QStringLiteral("U71ZM"), QString::fromLatin1(kind));
    row.insert(QStringLiteral("U71UEFZ"), QString::fromLatin1(code));
}

// The sending software of the first line that names one: the file's line
// that carries it, not whichever came last.
void rememberProduct(UnitRunState& state, const StagedRow& staged)
{
    // Name and version are taken from the same line, and both stay fixed once a name that is not
    // blank has been found.
    const QString name = textOf(col(staged, "Produktname"));
    if (!state.productName.trimmed().isEmpty() || name.trimmed().isEmpty())
        return;
    state.productName = name;
    state.productVersion = textOf(col(staged, "Produktversion"));
}

// Hours as written: the staged value as a number, times the factor (45
// where a variant brings hours into a school's minute model, else 1), kept
// to hundredths as the models hold them. Null or blank: no value.
platform::Result<std::optional<double>> hoursOf(const QVariant& staged, int factor)
{
    // An unreadable number and a missing one both return here, the first as an error, the second
    // as an empty value; callers must tell them apart.
    auto number = StagedNumber(staged);
    if (!number.ok() || !number.value())
        return number;
    // The factor is expressed as a target model: factor 1 gives 45 / 1 = 45, the model the value
    // is already in, and factor 45 gives 45 / 45 = 1. The lower bound of 1 keeps the whole-number
    // division from dividing by zero.
    return std::optional<double>(core::TimeValueInModel(*number.value(), 45, 45 / std::max(1, factor)));
}

// A main line opens the next unit: its number, the first position and the
// columns every main line starts with.
void startMainRow(UnitRow& row, const UnitSchool& school, UnitRunState& state)
{
    // Both steps come before the row is started: startRow writes the new number, and position 1
    // belongs to the main line itself, so the first follow line gets 2.
    ++state.unitCounter;
    state.position = 1;
    startRow(row, school, state, "H", "1");
    row.insert(QStringLiteral("geprüft"), kUncheckedDate);
}

// The hours of a main line go into both hour columns; its team-teaching
// lines without hours of their own count the unit's hours as they are (a
// half hour is a teacher's half hour). A count that is no number is the
// line's error and leaves the unit without hours.
void mainLineHours(BuiltLine& out, UnitRunState& state, const StagedRow& staged, const QString& column, int factor)
{
    const auto hours = hoursOf(col(staged, column), factor);
    // Cleared before the value is looked at: without this, a main line with blank or unreadable
    // hours would hand the hours of the unit before to its own follow lines.
    state.unitHours = 0;
    if (!hours.ok()) {
        out.error = hours.error();
    } else if (hours.value()) {
        out.row.insert(QStringLiteral("U71WST"), *hours.value());
        out.row.insert(QStringLiteral("U71ZSTD"), *hours.value());
        state.unitHours = *hours.value();
    }
}

// A line of pupils counts the unit's hours as a whole number (a half to the
// even one), as the teaching window counts them.
double pupilLineHours(const UnitRunState& state)
{
    // With unit hours of 2.5 a pupil line counts 2, with 3.5 it counts 4. The state keeps the
    // unrounded value for team-teaching lines.
    return double(RoundHalfEven(state.unitHours));
}

// A team-teaching line: its own hours where the variant reads them (and
// then also as written hours), else the unit's hours.
void teamLineHours(BuiltLine& out, const UnitRunState& state, bool ownHours, const StagedRow& staged,
                   const QString& column, int factor)
{
    // Stays empty for blank hours and for an unreadable number, so both fall back to the unit's
    // hours; the unreadable one also sets the line's error. In a unit of 4 hours, a line with 1.5
    // gets 1.5 in both columns and a blank one gets 4 in both. Without ownHours, U71WST is not
    // written at all.
    std::optional<double> own;
    if (ownHours) {
        const auto hours = hoursOf(col(staged, column), factor);
        if (!hours.ok())
            out.error = hours.error();
        else
            own = hours.value();
        out.row.insert(QStringLiteral("U71WST"), own ? *own : state.unitHours);
    }
    out.row.insert(QStringLiteral("U71ZSTD"), own ? *own : state.unitHours);
}

}  // namespace

// The teacher matters only for the main line. A line with class and subject but no teacher is a
// pupil line, and one with class and subject blank is a team-teaching line even if its teacher is
// blank too.
LineKind LineKindOf(const QVariant& klasse, const QVariant& fach, const QVariant& lehrer)
{
    if (!IsBlank(klasse) && !IsBlank(fach) && !IsBlank(lehrer))
        return LineKind::Main;
    if (IsBlank(klasse) && IsBlank(fach))
        return LineKind::TeamTeachingFollow;
    return LineKind::PupilFollow;
}

// Brings a class code to a two-character grade followed by the part class, so that the builder can
// cut it by position. The steps build on each other: "5" becomes "05", "5a" becomes "05a", "5 ab"
// becomes "05ab", and "10a" stays. The listed codes, such as "Q1", "EF" or "1E" with a letter
// behind it, are exempt from the padding that would shift them.
QString NormaliseImportedClassCode(const QString& klasse, bool adultEducation)
{
    QString code = klasse;
    code.remove(u' ');
    if (code.size() == 1)
        code.prepend(u'0');
    if (code.size() == 2 && !inForms(code, {u"E1", u"E2", u"E3", u"JU", u"EF", u"Q1", u"Q2"}) &&
        isLetter(code.at(1)))
        code.prepend(u'0');
    if (code.size() == 3 && !inForms(code.left(2), {u"1E", u"2E", u"3E", u"JU"}) && isLetter(code.at(1)) &&
        isLetter(code.at(2)))
        code.prepend(u'0');
    // Adult education keeps one character of part class: "05ab" ends as "05a".
    if (adultEducation && code.size() == 4)
        code.truncate(3);
    return code;
}

QString UnitNumberText(int counter)
{
    // Four is the least width, not the greatest: 7 gives "0007", 12345 keeps its five digits.
    return QStringLiteral("%1").arg(counter, 4, 10, QLatin1Char('0'));
}

// --- general schools ---------------------------------------------------------

const GeneralUnitVariant& UvdFileVariant()
{
    // Built once on the first call and kept until the program ends, so callers may hold the
    // reference.
    static const GeneralUnitVariant v{
        .table = StagingTable::Uvd,
        .recodeSource = QStringLiteral("UVD.txt"),
        .startStatus = true,
        .emptyText = QStringLiteral("Keine UVD-Daten zum Einlesen vorhanden."),
        .emptyTitle = QStringLiteral("Fehler"),
        .reducesSubjectFirst = false,
        .trimsGrade = true,
        .partClassFromThirdOn = false,
        .femaleFromDummy = false,
        .groupColumn = QStringLiteral("Kursart"),
        .groupEmptyWhenBlank = false,
        .hoursColumn = QStringLiteral("WoStd"),
        .teacherTrimmed = false,
        .pupilsColumn = QStringLiteral("SchGes"),
        .writesLanguage = true,
        .courseWhenNotBlank = false,
        .teamHoursOwn = true,
        .removesPlaceholderUnits = true,
        .endsOnError = true,
    };
    return v;
}

// Differs from the UVD variant mainly in reading: subject and teacher are trimmed first, the girls
// come from Dummy, the part class is everything after the grade, and team-teaching lines take the
// unit's hours instead of their own.
const GeneralUnitVariant& ExternDatVariant()
{
    static const GeneralUnitVariant v{
        .table = StagingTable::ExternDat,
        .recodeSource = QStringLiteral("Extern_Dat"),
        .startStatus = false,
        .emptyText = QStringLiteral("Keine UVD-Daten in der externen Tabelle vorhanden"),
        .emptyTitle = QStringLiteral("Achtung"),
        .reducesSubjectFirst = true,
        .trimsGrade = false,
        .partClassFromThirdOn = true,
        .femaleFromDummy = true,
        .groupColumn = QStringLiteral("Gruppe"),
        .groupEmptyWhenBlank = true,
        .hoursColumn = QStringLiteral("Wstd"),
        .teacherTrimmed = true,
        .pupilsColumn = QStringLiteral("Schueler"),
        .writesLanguage = false,
        .courseWhenNotBlank = true,
        .teamHoursOwn = false,
        .removesPlaceholderUnits = false,
        .endsOnError = false,
    };
    return v;
}

// Fills the row even when the hours are unreadable and reports that in the result's error, so the
// caller has to look at the error before using the row. The state is advanced in that case as
// well.
BuiltLine BuildGeneralLine(const GeneralUnitVariant& v, const StagedRow& staged, const UnitSchool& school,
                           UnitRunState& state)
{
    BuiltLine out;
    UnitRow& row = out.row;
    const QVariant klasse = col(staged, "Klasse");
    const QVariant fach = col(staged, "Fach");
    const QVariant lehrer = col(staged, "Lehrer");
    const LineKind kind = LineKindOf(klasse, fach, lehrer);
    const QString classCode = klasse.isNull() ? QString() : NormaliseImportedClassCode(klasse.toString(),
                                                                                        school.isAdultEducation);
    const QString grade = v.trimsGrade ? classCode.left(2).trimmed() : classCode.left(2);
    // The subject as the variant reads it: Extern.dat trims and reduces it
    // before anything else looks at it.
    const QString subject = v.reducesSubjectFirst ? reducedSubject(TrimmedText(fach)) : textOf(fach);

    // Writes U71P in upper case. Extern.dat takes all from the third character on, or null if that
    // is blank. A UVD main line takes at most two characters, so "05ab" gives "AB" and "05a" gives
    // "A"; a UVD follow line writes it only in adult education. Codes of two characters or fewer
    // leave the column out.
    auto partClassColumn = [&](bool mainLine) {
        if (v.partClassFromThirdOn) {
            if (classCode.size() > 2) {
                const QString rest = classCode.mid(2).toUpper();
                row.insert(QStringLiteral("U71P"), rest.trimmed().isEmpty() ? QVariant() : QVariant(rest));
            }
            return;
        }
        if (mainLine) {
            if (classCode.size() >= 4)
                row.insert(QStringLiteral("U71P"), classCode.mid(2, 2).trimmed().toUpper());
            else if (classCode.size() == 3)
                row.insert(QStringLiteral("U71P"), classCode.mid(2, 1).toUpper());
        } else if (school.isAdultEducation && classCode.size() >= 3) {
            row.insert(QStringLiteral("U71P"), classCode.mid(2, 1).trimmed().toUpper());
        }
    };
    // The variants differ on a missing group: Extern.dat writes an empty text for null or blank,
    // UVD keeps null as null.
    auto groupColumn = [&]() {
        const QVariant group = col(staged, v.groupColumn);
        if (v.groupEmptyWhenBlank)
            row.insert(QStringLiteral("U71AG"), IsBlank(group) ? QStringLiteral("") : TrimmedText(group));
        else
            row.insert(QStringLiteral("U71AG"), group.isNull() ? QVariant() : QVariant(TrimmedText(group)));
    };
    // For UVD, the count from SchWeibl is used only in the upper grades; other grades, and lines
    // without a class, get 0. For Extern.dat the column is written only when the line has a class
    // and Dummy holds something.
    auto femaleColumn = [&]() {
        if (v.femaleFromDummy) {
            if (!klasse.isNull() && classCode.size() >= 2) {
                const QVariant girls = dummyOf(col(staged, "Dummy"));
                if (!girls.isNull())
                    row.insert(QStringLiteral("U71SW"), girls);
            }
            return;
        }
        if (!isUpperGrade(classCode.left(2)))
            row.insert(QStringLiteral("U71SW"), 0);
        else if (const QVariant girls = pupilsOf(col(staged, "SchWeibl")); !girls.isNull())
            row.insert(QStringLiteral("U71SW"), girls);
    };
    auto foreignAndCourse = [&]() {
        row.insert(QStringLiteral("U71FREMD"), textOf(col(staged, "Fremde")) == u"1");
        const QVariant course = col(staged, "Bildungsgang");
        // A blank but non-null course is written as an empty text for UVD and left out for
        // Extern.dat.
        if (v.courseWhenNotBlank ? !IsBlank(course) : !course.isNull())
            row.insert(QStringLiteral("U71BG"), TrimmedText(course).toUpper());
    };
    // The UVD branch keeps surrounding spaces of the teacher's code and changes only its case.
    auto teacherColumn = [&]() {
        if (v.teacherTrimmed) {
            if (!IsBlank(lehrer))
                row.insert(QStringLiteral("U71LEHK"), TrimmedText(lehrer).toUpper());
        } else if (!lehrer.isNull()) {
            row.insert(QStringLiteral("U71LEHK"), lehrer.toString().toUpper());
        }
    };
    auto pupilsColumn = [&]() {
        if (const QVariant pupils = pupilsOf(col(staged, v.pupilsColumn)); !pupils.isNull())
            row.insert(QStringLiteral("U71S"), pupils);
    };

    switch (kind) {
    case LineKind::Main: {
        startMainRow(row, school, state);
        row.insert(QStringLiteral("U71JG"), grade);
        partClassColumn(true);
        groupColumn();
        mainLineHours(out, state, staged, v.hoursColumn, 1);
        teacherColumn();
        pupilsColumn();
        femaleColumn();
        QString code = v.reducesSubjectFirst ? subject.left(2).toUpper() : TrimmedText(fach).left(2).toUpper();
        // Extern.dat had its subject reduced at the start; here the UVD subject gets the same
        // treatment after trimming and cutting, so "a1" becomes "A1" and then "A".
        if (!v.reducesSubjectFirst && code.size() == 2 && code.at(0) == u'A' && isDigit(code.at(1)))
            code = QStringLiteral("A");
        row.insert(QStringLiteral("U71FACH"), code);
        // Has to follow pupilsColumn and femaleColumn, whose counts it replaces by 0.
        if (isWholeClassSubject(subject.left(2).toUpper())) {
            row.insert(QStringLiteral("U71S"), 0);
            row.insert(QStringLiteral("U71SW"), 0);
        }
        if (v.writesLanguage) {
            const QVariant language = col(staged, "USprache");
            // School kinds that drop the language still get the column, as null, just as a line
            // without a language does.
            const bool dropped = PassSchool{school.schoolForm, school.isWaldorf, school.isAdultEducation}
                                     .dropsLanguage();
            row.insert(QStringLiteral("U71BU"),
                       dropped || language.isNull() ? QVariant() : QVariant(TrimmedText(language)));
        }
        foreignAndCourse();
        break;
    }
    case LineKind::TeamTeachingFollow: {
        startRow(row, school, state, "T", "6");
        row.insert(QStringLiteral("U71AG"), QStringLiteral(""));
        // Team-teaching and pupil lines share one running position: a main line followed by a
        // teacher and then a class gives them "2" and "3".
        row.insert(QStringLiteral("U71KOPN"), QString::number(++state.position));
        row.insert(QStringLiteral("geprüft"), kUncheckedDate);
        teacherColumn();
        teamLineHours(out, state, v.teamHoursOwn, staged, v.hoursColumn, 1);
        break;
    }
    case LineKind::PupilFollow: {
        startRow(row, school, state, "F", "3");
        row.insert(QStringLiteral("U71KOPN"), QString::number(++state.position));
        row.insert(QStringLiteral("geprüft"), kUncheckedDate);
        // A follow line without a usable class leaves the grade out instead of writing an empty
        // one.
        if (!klasse.isNull() && classCode.size() >= 2)
            row.insert(QStringLiteral("U71JG"), grade);
        partClassColumn(false);
        if (inForms(school.schoolForm, {u"GE", u"GM", u"H ", u"R ", u"SK", u"WB"}))
            groupColumn();
        row.insert(QStringLiteral("U71ZSTD"), pupilLineHours(state));
        // A pupil line normally carries no subject of its own; only at these school forms, and
        // only for a foreign language, is one written, so other subjects in a follow line are
        // passed over.
        if (inForms(school.schoolForm, {u"GE", u"GY", u"SG", u"GM", u"PS", u"SK", u"R ", u"SR"}) &&
            !fach.isNull() && isForeignLanguageSubject(subject))
            row.insert(QStringLiteral("U71FACH"), subject.left(2).toUpper());
        pupilsColumn();
        // UVD lines of adult education get no count of girls here, while their main lines do.
        if (v.femaleFromDummy || !school.isAdultEducation)
            femaleColumn();
        foreignAndCourse();
        break;
    }
    }
    rememberProduct(state, staged);
    return out;
}

// --- vocational colleges -----------------------------------------------------

namespace {

// The first three lines are common to both files, the last two name how to start again. The
// literals hold umlauts or ß, hence the reading as UTF-8.
QStringList missingClassDataText(const char* startLine, const char* lastLine)
{
    return {QStringLiteral("Keine Klassendaten vorhanden."), QStringLiteral("Bitte importieren Sie zuerst Ihre Klassendaten"),
            QStringLiteral("oder geben Sie sie manuell ein."), QString::fromUtf8(startLine), QString::fromUtf8(lastLine)};
}

}  // namespace

// Hours are brought into the school's minute model here and team-teaching lines may have their
// own, unlike in the Extern.dat variant, which takes hours as they stand and trims the line's
// values instead.
const VocationalUnitVariant& UvdFileVocationalVariant()
{
    static const VocationalUnitVariant v{
        .table = StagingTable::Uvd,
        .missingClassDataText = missingClassDataText("Anschließend starten Sie den Import aus", " UVD.TXT erneut."),
        .startStatus = true,
        .clearsFaultyOnlyOnYes = false,
        .trimsLineValues = false,
        .partClassTrimmedUpper = false,
        .writesEmptyCourse = false,
        .groupColumn = QStringLiteral("Kursart"),
        .hoursColumn = QStringLiteral("WoStd"),
        .appliesUnitFactor = true,
        .teamHoursOwn = true,
        .teacherUpper = true,
        .pupilsColumn = QStringLiteral("SchGes"),
        .writesLanguage = true,
        .classlessFollowHasHours = false,
        .endsOnError = true,
    };
    return v;
}

const VocationalUnitVariant& ExternDatVocationalVariant()
{
    static const VocationalUnitVariant v{
        .table = StagingTable::ExternDat,
        .missingClassDataText = missingClassDataText("Anschließend starten Sie den Import", "erneut."),
        .startStatus = false,
        .clearsFaultyOnlyOnYes = true,
        .trimsLineValues = true,
        .partClassTrimmedUpper = true,
        .writesEmptyCourse = true,
        .groupColumn = QStringLiteral("Gruppe"),
        .hoursColumn = QStringLiteral("Wstd"),
        .appliesUnitFactor = false,
        .teamHoursOwn = false,
        .teacherUpper = false,
        .pupilsColumn = QStringLiteral("Schueler"),
        .writesLanguage = false,
        .classlessFollowHasHours = true,
        .endsOnError = false,
    };
    return v;
}

// An empty part class matches any entry of the class. With only "AB1"/"X" known, "AB1" alone is
// known but "AB1"/"Y" is not.
bool KnowsClass(const QList<ClassKey>& keys, const QString& classCode, const QString& partClass)
{
    for (const ClassKey& key : keys)
        if (key.classCode == classCode && (partClass.isEmpty() || key.partClass == partClass))
            return true;
    return false;
}

// Keys and faulty belong to the caller and must be kept over the whole run: a class missing from
// keys is added to both, so it is reported once, with the number of the unit where it first
// appears.
BuiltLine BuildVocationalLine(const VocationalUnitVariant& v, const StagedRow& staged, const UnitSchool& school,
                              UnitRunState& state, QList<ClassKey>& keys, QList<FaultyCombination>& faulty)
{
    BuiltLine out;
    UnitRow& row = out.row;
    // Trimming applies to class, subject and teacher; TKM is read untrimmed below, because each
    // variant has its own rule for it.
    auto lineValue = [&](const char* name) {
        const QVariant value = col(staged, name);
        return v.trimsLineValues ? QVariant(TrimmedText(value)) : value;
    };
    const QVariant klasse = lineValue("Klasse");
    const QVariant fach = lineValue("Fach");
    const QVariant lehrer = lineValue("Lehrer");
    const QVariant tkm = col(staged, "TKM");
    const LineKind kind = LineKindOf(klasse, fach, lehrer);
    // A school setting of zero or less falls back to 1, which leaves the hours as written.
    const int factor = v.appliesUnitFactor && school.unitsPerLessonHour > 0 ? school.unitsPerLessonHour : 1;

    // For UVD, only a TKM of exactly one space counts as no part class; any other text is used
    // unchanged, case included.
    QString partClass;
    if (v.partClassTrimmedUpper)
        partClass = TrimmedText(tkm).toUpper();
    else if (!tkm.isNull() && tkm.toString() != u" ")
        partClass = tkm.toString();

    // Reads the unit counter for the faulty entry, so a main line must call startMainRow first, or
    // the entry would name the unit before.
    auto classColumns = [&]() {
        const QString classCode = textOf(klasse).toUpper();
        row.insert(QStringLiteral("U71XYKL"), classCode);
        if (!KnowsClass(keys, classCode, partClass)) {
            keys.append({classCode, partClass});
            QVariant faultyKey;
            if (v.partClassTrimmedUpper) {
                if (!partClass.isEmpty())
                    faultyKey = partClass;
            } else if (!tkm.isNull()) {
                // The faulty entry keeps a single space as the file has it, although the row below
                // gets null for it.
                faultyKey = tkm.toString();
            }
            faulty.append({UnitNumberText(state.unitCounter), classCode, faultyKey});
        }
        if (v.partClassTrimmedUpper) {
            if (!partClass.isEmpty())
                row.insert(QStringLiteral("U71TK"), partClass);
        } else if (!tkm.isNull()) {
            row.insert(QStringLiteral("U71TK"), tkm.toString() == u" " ? QVariant() : QVariant(tkm.toString()));
        }
    };
    auto emptyCourse = [&]() {
        if (v.writesEmptyCourse)
            row.insert(QStringLiteral("U71BG"), QStringLiteral(""));
    };
    auto teacherColumn = [&]() {
        if (v.teacherUpper) {
            if (!lehrer.isNull())
                row.insert(QStringLiteral("U71LEHK"), lehrer.toString().toUpper());
        } else if (!textOf(lehrer).isEmpty()) {
            // Extern.dat codes keep their case here, unlike those of UVD.
            row.insert(QStringLiteral("U71LEHK"), textOf(lehrer));
        }
    };
    auto pupilsColumn = [&]() {
        if (const QVariant pupils = pupilsOf(col(staged, v.pupilsColumn)); !pupils.isNull())
            row.insert(QStringLiteral("U71S"), pupils);
    };

    switch (kind) {
    case LineKind::Main: {
        startMainRow(row, school, state);
        classColumns();
        emptyCourse();
        const QVariant group = col(staged, v.groupColumn);
        if (v.trimsLineValues ? !IsBlank(group) : !group.isNull())
            row.insert(QStringLiteral("U71AG"), group.toString());
        mainLineHours(out, state, staged, v.hoursColumn, factor);
        teacherColumn();
        pupilsColumn();
        const QString subject = textOf(fach).left(2).toUpper();
        if (!textOf(fach).isEmpty())
            row.insert(QStringLiteral("U71FACH"), subject);
        // Comes after pupilsColumn, whose count it replaces. No count of girls is written for
        // vocational rows.
        if (isWholeClassSubject(subject))
            row.insert(QStringLiteral("U71S"), 0);
        if (v.writesLanguage) {
            const QVariant language = col(staged, "USprache");
            row.insert(QStringLiteral("U71BU"), school.schoolForm == u"SB" || language.isNull()
                                                    ? QVariant()
                                                    : QVariant(TrimmedText(language)));
        }
        break;
    }
    case LineKind::TeamTeachingFollow: {
        startRow(row, school, state, "T", "6");
        row.insert(QStringLiteral("U71KOPN"), QString::number(++state.position));
        teacherColumn();
        teamLineHours(out, state, v.teamHoursOwn, staged, v.hoursColumn, factor);
        break;
    }
    case LineKind::PupilFollow: {
        startRow(row, school, state, "F", "3");
        row.insert(QStringLiteral("U71KOPN"), QString::number(++state.position));
        // A pupil line may have a subject but no class. It then gets no class columns, and hours
        // only where the variant says so: Extern.dat counts the unit's hours, UVD leaves U71ZSTD
        // out.
        if (!TrimmedText(klasse).isEmpty()) {
            classColumns();
            row.insert(QStringLiteral("U71ZSTD"), pupilLineHours(state));
        } else if (v.classlessFollowHasHours) {
            row.insert(QStringLiteral("U71ZSTD"), pupilLineHours(state));
        }
        emptyCourse();
        pupilsColumn();
        break;
    }
    }
    rememberProduct(state, staged);
    return out;
}

}  // namespace imports
