#include "surveys/uvd/TeachingSideLists.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "surveys/uvd/TeachingSideRows.h"
#include "surveys/uvd/TeachingTexts.h"
#include "surveys/uvd/TeachingVariants.h"

#include <QHash>

namespace surveys::uvd {

using side::Row;

namespace {

using platform::text::CrLf;

bool startsWithOneOf(const QString& text, std::initializer_list<const char16_t*> values)
{
    for (const char16_t* v : values)
        if (text.startsWith(QStringView(v)))
            return true;
    return false;
}

// VB's IsNumeric for a grade text: a number after trimming.
bool isNumeric(const QString& text)
{
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return ok;
}

// The classes of a grade and parallel that are split into part classes of
// the school-entry phase: more than one row, one of them with the part-class
// grade "E1", "E2" or "E3". Built from all class rows of the school, so the
// look-up costs no query per class.
class EntryPhaseLookup {
public:
    explicit EntryPhaseLookup(const QVector<Row>& classes)
    {
        for (const Row& c : classes) {
            Counts& n = m_counts[c.text(u"K81JG") + QChar(0) + c.text(u"K81P")];
            ++n.rows;
            if (oneOf(c.text(u"K81JGT"), {u"E1", u"E2", u"E3"}))
                n.entryPhase = true;
        }
    }
    bool split(const QString& grade, const QString& parallel) const
    {
        const auto it = m_counts.constFind(grade + QChar(0) + parallel);
        return it != m_counts.cend() && it->rows > 1 && it->entryPhase;
    }

private:
    struct Counts {
        int rows = 0;
        bool entryPhase = false;
    };
    QHash<QString, Counts> m_counts;
};

// Both tables of the school must hold rows; the message says which is empty.
// first: the table the message names first.
std::optional<QString> emptyTableMessage(core::App& app, bool teachingFirst, std::optional<platform::Error>& failure)
{
    const QString& school = app.school.CurrentSchoolNumber;
    auto classes = app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"), {school});
    auto lines = app.db.SurveyDb->countRows(QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ?"), {school});
    if (!classes.ok()) {
        failure = classes.error();
        return QString();
    }
    if (!lines.ok()) {
        failure = lines.error();
        return QString();
    }
    if (teachingFirst && lines.value() == 0)
        return QString::fromUtf16(kNoTeachingData);
    if (classes.value() == 0)
        return QString::fromUtf16(kNoClassData);
    if (lines.value() == 0)
        return QString::fromUtf16(kNoTeachingData);
    return std::nullopt;
}

struct ClassEntry {
    QString key;      // K
    QString partKey;  // P
    QString shortName;  // K81XYKL of a vocational class
};

struct TeachingEntry {
    QString kind;
    QString unit;
    QString key;   // T
    QString mark;  // U71TK of a vocational line
    QString shortName;  // U71XYKL of a vocational line
};

// The teaching lines both lists compare with: vocational "ANDERE" lines and
// elsewhere the grades "98" and "FF" left out; team-teaching lines too when
// asked.
QVector<TeachingEntry> teachingEntries(const core::SchoolContext& s, const QVector<Row>& lines, bool withoutTeamLines)
{
    QVector<TeachingEntry> entries;
    for (const Row& l : lines) {
        if (withoutTeamLines && l.text(u"U71ZM") == u"T")
            continue;
        if (s.IsVocationalCollege ? l.text(u"U71XYKL") == u"ANDERE" : oneOf(l.text(u"U71JG"), {u"98", u"FF"}))
            continue;
        TeachingEntry e{l.text(u"U71ZM"), l.text(u"U71UENR"), {}, {}, {}};
        if (s.IsVocationalCollege) {
            e.shortName = l.text(u"U71XYKL");
            e.key = e.shortName + l.text(u"U71TK");
            e.mark = l.text(u"U71TK");
        } else if (s.IsWaldorfSchool) {
            e.key = l.text(u"U71JG") + l.text(u"U71TK");
        } else {
            e.key = l.text(u"U71JG") + l.text(u"U71P");
        }
        entries.append(e);
    }
    return entries;
}

// A vocational line with a part-class mark stands for the class of its short
// name and mark; one without stands for the whole class of its short name,
// whether that class is split into part classes or not (a class without
// part-class mark is taught by the lines of its short name). A class without
// short name is matched by no line without mark.
bool vocationalMatch(const QString& classKey, const QString& classShortName, const TeachingEntry& line)
{
    if (!line.mark.isEmpty())
        return line.key == classKey;
    return !classShortName.isEmpty() && line.shortName == classShortName;
}

// A teaching key of 3 characters stands for the classes whose key has 3 or 5
// characters and begins with it, one of 4 for those of 4 or 6 characters.
bool prefixMatch(const QString& teachingKey, const QString& classKey)
{
    const qsizetype t = teachingKey.size();
    const qsizetype k = classKey.size();
    if (t == 3)
        return (k == 3 || k == 5) && classKey.left(3) == teachingKey;
    if (t == 4)
        return (k == 4 || k == 6) && classKey.left(4) == teachingKey;
    return false;
}

// The columns every statement of these lists reads.
const QStringList kLineFields = {QStringLiteral("U71ZM"), QStringLiteral("U71UENR"), QStringLiteral("U71JG"),
                                 QStringLiteral("U71P"),  QStringLiteral("U71XYKL"), QStringLiteral("U71TK")};
const QString kLineQuery = QStringLiteral(
    "Select U71ZM, U71UENR, U71JG, U71P, U71XYKL, U71TK From Satz71 WHERE zSNR = ? Order By U71UENR, U71UEFZ");

// The opening both reconciliations share: the missing database ends it with
// its failure; then the list gets its empty captions, an empty table ends it
// with its message (the teaching lines' first when teachingFirst), the open
// window is saved and the school's classes (by classQuery) and teaching
// lines are read. False where the reconciliation ends, the list saying why.
bool openReconciliation(core::App& app, qsizetype captions, bool teachingFirst, const QString& classQuery,
                        const std::function<void()>& saveOpenWindow, ReconciliationList& list, QVector<Row>& classes,
                        QVector<Row>& lines)
{
    if (!app.db.SurveyDb) {
        list.failure = platform::db::errors::make(platform::db::errors::ObjectInvalid);
        return false;
    }
    list.captions = QStringList(captions, QString());
    if (auto message = emptyTableMessage(app, teachingFirst, list.failure)) {
        if (!list.failure)
            list.message = *message;
        return false;
    }
    if (saveOpenWindow)
        saveOpenWindow();
    const QString& school = app.school.CurrentSchoolNumber;
    auto classRows = side::readRows(*app.db.SurveyDb, classQuery, {school});
    auto lineRows = side::readRows(*app.db.SurveyDb, kLineQuery, {school});
    if (!classRows.ok() || !lineRows.ok()) {
        list.failure = !classRows.ok() ? classRows.error() : lineRows.error();
        return false;
    }
    classes = std::move(classRows).value();
    lines = std::move(lineRows).value();
    return true;
}

}  // namespace

QString ClassWindowFormOf(const core::SchoolContext& school)
{
    return school.SchoolForm == u"BK" || school.SchoolForm == u"SB" ? QStringLiteral("frmKLD323BK")
                                                                     : QStringLiteral("frmKLD323");
}

QString TeachingWindowFormOf(const core::SchoolContext& school)
{
    if (school.IsVocationalCollege)
        return TeachingFormNameOf(TeachingVariant::Vocational);
    if (school.IsAdultEducationCollege)
        return TeachingFormNameOf(TeachingVariant::AdultEducation);
    if (school.IsWaldorfSchool)
        return TeachingFormNameOf(TeachingVariant::Waldorf);
    return TeachingFormNameOf(TeachingVariant::General);
}

namespace {

// The classes the reconciliation of classes to teaching compares, each with
// its key and part-class key, in the order read.
QVector<ClassEntry> reconciledClasses(const core::SchoolContext& s, const QVector<Row>& classes, bool plain)
{
    const bool vocational = s.IsVocationalCollege;
    const bool adult = s.IsAdultEducationCollege;
    const bool waldorf = s.IsWaldorfSchool;
    const EntryPhaseLookup entryPhase(classes);
    QVector<ClassEntry> entries;
    for (const Row& c : classes) {
        const QString jg = c.text(u"K81JG");
        const QString jgt = c.text(u"K81JGT");
        // The engine compares as the filter of the class query would.
        if (waldorf && c.text(u"K81FSP").trimmed().compare(u"GB", Qt::CaseInsensitive) == 0)
            continue;
        if ((s.IsGeneralSchool || s.IsSpecialNeedsSchool || waldorf) && plain && isNumeric(jgt) && jgt >= u"81"
            && !c.isNull(u"K81JG") && !oneOf(jg, {u"EF", u"Q1", u"Q2"}))
            continue;
        if (waldorf && c.text(u"K81SGL") == u"612")
            continue;
        if (vocational && oneOf(c.text(u"K81OF"), {u"P", u"F", u"E"}))
            continue;
        ClassEntry e;
        if (vocational) {
            e.shortName = c.text(u"K81XYKL");
            e.key = e.shortName + c.text(u"K81TK");
            e.partKey = e.key;
        } else {
            const QString p = c.text(u"K81P");
            const QString tk = c.text(u"K81TK");
            // The upper school's courses and grades 11 to 13 are no part classes.
            const QString mark =
                oneOf(jg, {u"EF", u"Q1", u"Q2"}) || (jg > QStringView(u"10") && jg < QStringView(u"14")) ? QString() : tk;
            e.key = jg + p + mark;
            const bool entry = oneOf(jg, {u"1E", u"2E", u"3E"}) || (jg == u"JU" && entryPhase.split(jg, p));
            if (entry)
                e.partKey = jgt.isEmpty() ? QString() : QString(jgt + p + mark);
            else if (!tk.isEmpty() && !adult)
                e.partKey = jgt;
        }
        entries.append(e);
    }
    return entries;
}

// Whether a teaching line names the class.
bool taughtInClass(const QVector<TeachingEntry>& taught, const ClassEntry& e)
{
    for (const TeachingEntry& t : taught)
        if (prefixMatch(t.key, e.key))
            return true;
    return false;
}

// Whether a teaching line names the grade the key begins with.
bool taughtInGrade(const QVector<TeachingEntry>& taught, const QString& of)
{
    for (const TeachingEntry& t : taught)
        if (t.key.left(2) == of.left(2))
            return true;
    return false;
}

// The list's text of a class: with the grade of its part class beside it.
QString classTextOf(const ClassEntry& e, bool adult)
{
    return !adult && e.partKey.size() >= 5 ? QString(e.key + u" / " + e.partKey.left(2)) : e.key;
}

// Without an error code: the class listed where no line names it (or no
// line names its grade); false where the class is listed as untaught.
bool reconcilePlainClass(const core::SchoolContext& s, const ClassEntry& e, const QVector<TeachingEntry>& taught,
                         QStringList& rows)
{
    const bool vocational = s.IsVocationalCollege;
    const bool adult = s.IsAdultEducationCollege;
    const QString& k = e.key;
    const QString& p = e.partKey;
    bool clean = true;
    if (vocational) {
        bool matched = false;
        for (const TeachingEntry& t : taught)
            if (vocationalMatch(p, e.shortName, t)) {
                matched = true;
                break;
            }
        if (!matched && !oneOf(k, {u"11", u"12", u"13", u"14", u"EF", u"Q1", u"Q2"})) {
            rows << k;
            clean = false;
        }
        return clean;
    }
    const QString classText = classTextOf(e, adult);
    if (!s.IsWaldorfSchool && !oneOf(k, {u"11", u"12", u"13", u"14", u"EF", u"Q1", u"Q2"})
        && !taughtInClass(taught, e)) {
        rows << classText + kTab + (adult ? QStringLiteral("Semester") : QStringLiteral("Klasse"));
        clean = false;
    }
    // With no teaching entry at all the grade test fails, even for a
    // class without part-class key.
    bool gradeOk = false;
    for (const TeachingEntry& t : taught)
        if (p.trimmed().isEmpty() || t.key.left(2) == p.left(2)) {
            gradeOk = true;
            break;
        }
    if (!gradeOk) {
        clean = false;
        if (!adult)
            rows << classText + kTab
                        + (startsWithOneOf(k, {u"1E", u"2E", u"3E"}) ? QStringLiteral("Jahrg. der TK")
                                                                   : QStringLiteral("Jahrg."));
    }
    return clean;
}

// With an error code: the classes the code concerns, each searched for one
// matching line; a class outside them is never matched. False where the
// class is not matched (listed where the code concerns it).
bool reconcileClassForCode(const core::SchoolContext& s, const QString& errorCode, const ClassEntry& e,
                           const QVector<TeachingEntry>& taught, QStringList& rows)
{
    const bool vocational = s.IsVocationalCollege;
    const bool adult = s.IsAdultEducationCollege;
    const bool waldorf = s.IsWaldorfSchool;
    const QString& k = e.key;
    const QString& p = e.partKey;
    bool considered = false;
    bool matched = false;
    QString missing;
    if (vocational) {
        considered = true;
        for (const TeachingEntry& t : taught)
            if (vocationalMatch(p, e.shortName, t))
                matched = true;
        missing = QStringLiteral("Klasse");
    } else if (errorCode == u"UKD1") {
        considered = !startsWithOneOf(k, {u"1E", u"2E"}) && !oneOf(k, {u"EF", u"Q1", u"Q2"});
        matched = considered && !startsWithOneOf(k, {u"EF", u"Q1", u"Q2"}) && taughtInClass(taught, e);
        missing = adult ? QStringLiteral("Semester") : QStringLiteral("Klasse");
    } else if (errorCode == u"UKD2") {
        considered = (s.IsGeneralSchool || s.IsSpecialNeedsSchool || waldorf) && !startsWithOneOf(p, {u"E1", u"E2", u"E3"});
        matched = considered && taughtInGrade(taught, p);
        missing = QStringLiteral("Jahrg.");
    } else if (errorCode == u"UKD3") {
        if (s.SchoolForm == u"S ")
            considered = !startsWithOneOf(k, {u"JU", u"1E", u"2E", u"3E"});
        else if (waldorf)
            considered = !startsWithOneOf(k, {u"JU", u"1E", u"2E"});
        else
            considered = !startsWithOneOf(k, {u"JU", u"1E", u"2E", u"85", u"86"});
        matched = considered && taughtInGrade(taught, k);
        missing = QStringLiteral("Jg.d.Klasse");
    } else if (errorCode == u"UKD4") {
        considered = startsWithOneOf(k, {u"1E", u"2E", u"3E"});
        if (considered) {
            const QString phase = k.left(2);  // "1E", "2E", "3E"
            const QString part = QStringLiteral("E") + phase.left(1);
            for (const TeachingEntry& t : taught) {
                if (waldorf ? phase != u"3E" && t.key.startsWith(part) : t.key.startsWith(phase) || t.key.startsWith(part))
                    matched = true;
            }
        }
        missing = QStringLiteral("Jg.Eing.phase");
    }
    if (matched)
        return true;
    if (!considered)
        return false;
    if (errorCode == u"UKD2" && !vocational && p.size() < 5) {
        if (p.size() == 2)
            rows << k + u' ' + p + kTab + missing;
        return false;
    }
    rows << classTextOf(e, adult) + kTab + missing;
    return false;
}

}  // namespace

ReconciliationList ReconcileClassesToTeaching(core::App& app, const QString& errorCode,
                                              const std::function<void()>& saveOpenWindow)
{
    ReconciliationList list;
    const core::SchoolContext& s = app.school;
    const bool vocational = s.IsVocationalCollege;
    const bool adult = s.IsAdultEducationCollege;
    const bool waldorf = s.IsWaldorfSchool;
    const bool plain = errorCode.isEmpty();

    // Every class row of the school once: the look-up of split entry-phase
    // classes needs them all, the Waldorf list leaves out the "GB" classes.
    QVector<Row> classes;
    QVector<Row> lines;
    if (!openReconciliation(app, 2, false,
                            vocational ? QStringLiteral("Select K81XYKL, K81TK, K81OF, K81JGT From Satz81 WHERE zSNR = ? "
                                                        "Order By K81XYKL, K81TK")
                                       : QStringLiteral("Select K81JG, K81P, K81TK, K81SGL, K81JGT, K81FSP From Satz81 "
                                                        "WHERE zSNR = ? Order By K81JG, K81P, K81TK, K81JGT"),
                            saveOpenWindow, list, classes, lines))
        return list;
    const QVector<TeachingEntry> taught = teachingEntries(s, lines, false);

    bool clean = true;
    for (const ClassEntry& e : reconciledClasses(s, classes, plain)) {
        const bool matched = plain ? reconcilePlainClass(s, e, taught, list.rows)
                                   : reconcileClassForCode(s, errorCode, e, taught, list.rows);
        clean = clean && matched;
    }

    if (vocational)
        list.captions[0] = u"Kurzbezeichnung/" + CrLf + u"TKM";
    else if (adult)
        list.captions[0] = u"Sem.-Nr./Bildungsg.-" + CrLf + u"kennzeichen" + CrLf + u"(TKM)";
    else
        list.captions[0] = u"Jahrgang/Parall./" + CrLf + u"(TKM/" + CrLf + u"Jahrg. der TK)";
    if (plain && !vocational && !waldorf)
        list.captions[1] = u"Kein Unterr." + CrLf + (adult ? u"für das" : u"für die") + CrLf
                           + (adult ? u"(die):" : u"(den):");
    list.clean = clean;
    return list;
}

ReconciliationList ReconcileTeachingToClasses(core::App& app, const std::function<void()>& saveOpenWindow)
{
    ReconciliationList list;
    const core::SchoolContext& s = app.school;
    const bool vocational = s.IsVocationalCollege;
    const bool waldorf = s.IsWaldorfSchool;

    QVector<Row> classes;
    QVector<Row> lines;
    if (!openReconciliation(app, 3, true,
                            vocational ? QStringLiteral("Select K81XYKL, K81TK From Satz81 WHERE zSNR = ? "
                                                        "Order By K81XYKL, K81TK")
                                       : QStringLiteral("Select K81JG, K81P, K81TK, K81JGT, K81BB From Satz81 "
                                                        "WHERE zSNR = ? Order By K81JG, K81P, K81TK"),
                            saveOpenWindow, list, classes, lines))
        return list;
    const EntryPhaseLookup entryPhase(classes);

    QStringList keys;
    QStringList shortNames;  // of the vocational classes, beside their keys
    for (const Row& c : classes) {
        if (vocational) {
            keys << c.text(u"K81XYKL") + c.text(u"K81TK");
            shortNames << c.text(u"K81XYKL");
            continue;
        }
        const QString jg = c.text(u"K81JG");
        const QString p = c.text(u"K81P");
        const QString jgt = c.text(u"K81JGT");
        const QString bb = c.text(u"K81BB");
        keys << (waldorf ? QString(jg + bb) : QString(jg + p + c.text(u"K81TK")));
        const bool entry = oneOf(jg, {u"1E", u"2E"}) || (jg == u"JU" && entryPhase.split(jg, p));
        const bool entryPart = oneOf(jgt, {u"E1", u"E2", u"E3"});
        const bool addPart = entry ? entryPart
                                   : !c.isNull(u"K81TK") && !s.IsAdultEducationCollege && !c.isNull(u"K81JGT")
                                         && !entryPart;
        if (addPart)
            keys << (waldorf ? QString(jgt + bb) : jgt);
    }

    for (const TeachingEntry& t : teachingEntries(s, lines, true)) {
        bool matched = false;
        for (qsizetype i = 0; i < keys.size() && !matched; ++i) {
            const QString& c = keys.at(i);
            matched = vocational ? vocationalMatch(c, shortNames.at(i), t)
                                 : (t.key.size() == 2 && c.left(2) == t.key) || prefixMatch(t.key, c);
        }
        if (!matched)
            list.rows << t.kind + kTab + t.unit + kTab + t.key;
    }
    list.clean = list.rows.isEmpty();
    list.firstColumnHidden = waldorf;
    list.captions[0] = u"Zei-" + CrLf + u"len-" + CrLf + u"art";
    list.captions[1] = QStringLiteral("UENR");
    if (vocational)
        list.captions[2] = u"Kurzbezeichnung/" + CrLf + u"TKM";
    else if (s.IsAdultEducationCollege)
        list.captions[2] = u"Sem.-Nr./Bildungsg.-" + CrLf + u"kennzeichen";
    else if (waldorf)
        list.captions[2] = u"Jahrgang /" + CrLf + u"Bildungs-" + CrLf + u"bereich";
    else
        list.captions[2] = u"Jahrgang /" + CrLf + u"(Parallelität)";
    return list;
}

}  // namespace surveys::uvd
