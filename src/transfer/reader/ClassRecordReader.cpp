#include "transfer/reader/ClassRecordReader.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/kld/ClassGridValidation.h"
#include "surveys/kld/ClassHousekeepingTools.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/FreshRecord.h"

#include <algorithm>
#include <array>

namespace transfer::reader {

namespace db = platform::db;
using Key = QVector<std::optional<QString>>;

namespace {

bool Klak4(const CutContext& c) { return c.file.newerThan(u"V660"); }
bool Klak3(const CutContext& c) { return !Klak4(c); }
bool Tk1(const CutContext& c) { return c.file.olderThan(u"V640"); }
bool Tk2(const CutContext& c) { return !Tk1(c); }
bool FillerAfterKind(const CutContext& c) { return !c.file.newerThan(u"V660"); }
bool HasFsp2(const CutContext& c) { return c.file.newerThan(u"V630"); }
bool HasAs(const CutContext& c) { return c.file.olderThan(u"V660"); }
bool FillerAfterAddress(const CutContext& c) { return !c.file.newerThan(u"V670"); }
bool HasVerhj(const CutContext& c) { return c.file.newerThan(u"V640"); }

// The cut fields keep their text; the conversions that depend on the
// school and the mode follow in ClassRow.
const ReaderLayout kRecord81 = ReaderLayoutOf(layouts::Record81(),
                                              {
                                                  {9, {u"K81KLAK", Cut::AsCut, 3, Klak3}},
                                                  {13, {u"K81TK", Cut::AsCut, 1, Tk1}},
                                                  {31, {u"", Cut::Skipped, 1, FillerAfterKind}},
                                                  // K81AS and K81ASW: no longer counted
                                                  {54, {u"", Cut::Skipped, 8, HasAs}},
                                                  {63, {u"", Cut::Skipped, 1, FillerAfterAddress}},
                                              },
                                              {{9, Klak4}, {13, Tk2}, {36, HasFsp2}, {63, HasVerhj}});

bool IsGradeCode(const QString& grade)
{
    static const QStringList codes{QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"),
                                   QStringLiteral("EF"), QStringLiteral("Q1"), QStringLiteral("Q2")};
    return codes.contains(grade) || (!grade.isEmpty() && grade.at(0).isDigit());
}

// The line's values as the class row stores them, and the key its lookup
// compares.
struct ClassLine {
    PlainRecord row;
    Key lookup;
};

// What the file and the school decide for every class line of a call.
struct ClassRules {
    bool tk1 = false;        // one-character part classes
    bool hasAs = false;      // the old certificate counts
    bool before670 = false;
    bool before640 = false;
    bool after660 = false;
    bool waldorf = false;    // the Waldorf school with rules of its own

    ClassRules(const core::App& app, const RecordFileValues& file, bool deleteFirst)
        : tk1(Tk1({file, app, 0, deleteFirst, 0})),
          hasAs(HasAs({file, app, 0, deleteFirst, 0})),
          before670(file.olderThan(u"V670")),
          before640(file.olderThan(u"V640")),
          after660(file.newerThan(u"V660")),
          waldorf(core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber))
    {
    }
};

ClassLine ClassRow(const ReaderCall& call, const ClassRules& rules, PlainRecord cut, bool deleteFirst)
{
    const core::App& app = call.app;
    const bool vocational = app.school.IsVocationalCollege;
    const bool adult = app.school.IsAdultEducationCollege;
    // The fields the rules read, as cut, before the record's values become
    // the row's.
    const QString klakField = cut.text(QStringLiteral("K81KLAK"));
    const QString tkField = cut.text(QStringLiteral("K81TK"));
    const QString xyklField = cut.text(QStringLiteral("K81XYKL"));
    const QString sglField = cut.text(QStringLiteral("K81SGL"));
    const QString gradeField = cut.text(QStringLiteral("K81JGT"));
    const bool specialSchool = cut.text(QStringLiteral("K81SBH")) == u"1";
    const bool jva = cut.text(QStringLiteral("K81JVA")) == u"1";
    const PlainValue* half = cut.find(QStringLiteral("K81VERHJ"));
    // Whether the line has the half-year field, and whether it says the second.
    const bool hasHalf = half != nullptr;
    const bool secondHalf = hasHalf && db::toText(half->value) == u"1";

    ClassLine out;
    PlainRecord& r = out.row;
    r.schoolNumber = std::move(cut.schoolNumber);
    r.errors = std::move(cut.errors);
    // Every column of the line but the counts is set on a new class only.
    r.values = std::move(cut.values);
    for (PlainValue& v : r.values)
        v.merge = v.merge == Merge::Add ? Merge::Add : Merge::NewRowOnly;
    auto set = [&](const char16_t* column, const QVariant& value) {
        r.set(ColumnName(column), value, Merge::NewRowOnly);
    };

    // Rule 1: the class designation, four characters at vocational colleges.
    QString klak = vocational && klakField.size() == 3 ? QString(u'0' + klakField) : klakField;
    klak = adult ? klak.left(3).trimmed() : klak.trimmed();
    set(u"K81KLAK", klak);
    // Rule 2: the part-class key; an old one-character key gets its "0".
    QString tk = tkField.trimmed();
    if (rules.tk1 && !tk.isEmpty() && !vocational)
        tk = QString(u'0' + tk);
    set(u"K81TK", tk);
    // Rule 3
    const QString xykl = xyklField.trimmed();
    set(u"K81XYKL", vocational ? (xykl.isEmpty() ? klak : xykl) : QString());
    set(u"K81SGL", sglField.trimmed());
    // Rule 4: the grade.
    QVariant grade;
    if (!adult) {
        if (deleteFirst) {
            grade = gradeField.trimmed();
        } else {
            const QString upper = gradeField.toUpper();
            if (IsGradeCode(upper))
                grade = upper.trimmed();
            else if (!upper.trimmed().isEmpty())
                grade = QString(u'0' + upper.right(1));
        }
    }
    set(u"K81JGT", grade);
    set(u"K81SBH", specialSchool);
    // Rule 5: a prison class only at a vocational college with the prison flag.
    set(u"K81JVA", deleteFirst ? jva : jva && vocational && app.school.IsPrisonSchool);
    if (hasHalf)
        set(u"K81VERHJ", secondHalf);
    // The columns no field of the line gives, added without a look-up.
    FreshRecord added(r, r.values.size() + 7);
    if (rules.hasAs) {
        added.add(QStringLiteral("K81AS"), qint64(0), Merge::Add);  // an empty stored count becomes 0
        added.add(QStringLiteral("K81ASW"), qint64(0), Merge::Add);
    }
    // The derived columns.
    const QString sgl = sglField.trimmed();
    added.add(QStringLiteral("K81JG"), klak.left(2), Merge::NewRowOnly);
    added.add(QStringLiteral("K81P"), klak.size() == 3 ? QVariant(klak.right(1)) : klak.size() == 4 ? QVariant(klak.right(2)) : QVariant(),
              Merge::NewRowOnly);
    added.add(QStringLiteral("K81SP"), sgl.left(1), Merge::NewRowOnly);
    added.add(QStringLiteral("K81bgt"), sgl.right(2), Merge::NewRowOnly);
    // A new class takes its place in the lists by its grade, as the class
    // window gives it (the entry classes before the first grade): the file
    // carries the classes in that order and writes them so again.
    added.add(QStringLiteral("K81SORT"), qint64(surveys::kld::GradeSortNumber(call.app, klak.left(2))), Merge::NewRowOnly);

    // The lookup, in the first form that applies.
    const bool before670 = rules.before670;
    const bool before640 = rules.before640;
    QString tkLookup = before640 ? (tkField.trimmed().isEmpty() ? QString() : QString(u'0' + tkField)) : tkField;
    tkLookup = tkLookup.trimmed();
    const QString c = tkField.left(1);
    if (rules.waldorf) {
        out.lookup = {before670 ? klakField : klakField.trimmed(), tkLookup, sglField.trimmed()};
    } else if (vocational && app.startup.ShowDiagnosticErrors) {
        out.lookup = {rules.after660 ? klakField : QString(u'0' + klakField), c};
    } else if (vocational) {
        out.lookup = {xykl, c.trimmed()};
    } else {
        QString klakLookup = before670 ? klakField : klakField.trimmed();
        if (adult && !before670)
            klakLookup = klakField.left(3).trimmed();
        out.lookup = {klakLookup, tkLookup};
    }
    return out;
}

// A part-class key or track the lookup takes as empty when Null or blank.
QString EmptyWhenNull(const QVariant& v)
{
    return db::isNull(v) ? QString() : db::toText(v).trimmed();
}

// The stored class's key in the form the school's lookup compares.
Key StoredClassKey(const core::App& app, const std::function<QVariant(const QString&)>& valueOf)
{
    const QVariant klak = valueOf(QStringLiteral("K81KLAK"));
    const QVariant tk = valueOf(QStringLiteral("K81TK"));
    if (core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber))
        return {KeyPart(klak), EmptyWhenNull(tk), EmptyWhenNull(valueOf(QStringLiteral("K81SGL")))};
    if (app.school.IsVocationalCollege && app.startup.ShowDiagnosticErrors)
        return {KeyPart(klak), KeyPart(tk)};
    if (app.school.IsVocationalCollege) {
        const QVariant xykl = valueOf(QStringLiteral("K81XYKL"));
        return {KeyPart(xykl), db::isNull(tk) ? std::nullopt : std::optional<QString>(db::toText(tk).trimmed())};
    }
    return {KeyPart(klak), EmptyWhenNull(tk)};
}

}  // namespace

const ReaderLayout& Record81Layout()
{
    return kRecord81;
}

void ReadSatz81(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    TableTarget target{QStringLiteral("Satz81"), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge, {},
                       QStringLiteral("K81SatzID")};
    target.rowKey = [&app](const std::function<QVariant(const QString&)>& valueOf) {
        return StoredClassKey(app, valueOf);
    };
    TableStore classes(app, *app.db.SurveyDb, std::move(target));
    const ClassRules rules(app, call.values, deleteFirst);
    // A department reading empties the categories of a school whose classes
    // have none right after its class lines: the lines are stored without
    // one, so that the emptying has no new row to write again.
    const bool withoutCategory = call.values.RecordFileImportActive && surveys::kld::ClassesHaveNoCategory(app.school);
    ReadRecordRun(call, QStringLiteral("81"), OneWritePerLine(), [&] { return classes.open(); }, [&](const QString& line) {
        const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
        ClassLine cls = ClassRow(call, rules, CutLine(line, kRecord81, context), deleteFirst);
        if (withoutCategory)
            cls.row.set(QStringLiteral("K81BB"), QVariant());
        const auto stored = classes.store(cls.row, cls.lookup);
        if (!stored.ok())
            return LineOutcome{false, stored.error().description};
        return LineOutcome{true, cls.row.errors.join(QStringLiteral("; "))};
    });
}

// ---------------------------------------------------------------------------

bool ClassKeyOf4(const CutContext& c) { return c.file.olderThan(u"V640"); }
bool ClassKeyOf5(const CutContext& c) { return !ClassKeyOf4(c) && c.file.olderThan(u"V670"); }
bool ClassKeyOf6(const CutContext& c) { return c.file.orNewer(u"V670"); }

ReaderLayout ClassDetailLayoutOf(const RecordLayout& current, QVector<FieldPresence> presence,
                                 QVector<OtherField> others)
{
    presence.append({9, ClassKeyOf6});
    others.prepend({9, {u"", Cut::Skipped, 5, ClassKeyOf5}});
    others.prepend({9, {u"", Cut::Skipped, 4, ClassKeyOf4}});
    return ReaderLayoutOf(current, others, presence);
}

int DetailClassKeyWidth(const RecordFileValues& file)
{
    if (file.olderThan(u"V640"))
        return 4;
    if (file.olderThan(u"V670"))
        return 5;
    return 6;
}

namespace {

// Two characters form a number when they are digits, or a digit next to a blank.
bool FormsNumber(QStringView two)
{
    if (two.size() != 2)
        return false;
    const QChar a = two[0], b = two[1];
    return (a.isDigit() && b.isDigit()) || (a.isDigit() && b == u' ') || (a == u' ' && b.isDigit());
}

// A text that reads as a number, blanks around it allowed ("1 ", "-1", "1.").
bool ReadsAsNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    (void)t.toString().toDouble(&ok);
    return ok;
}

}  // namespace

DetailClassKey DetailClassKeyOf(const QString& line, const RecordFileValues& file, bool vocational)
{
    return ClassKeyOfField(CutText(line, 9, DetailClassKeyWidth(file)), file, vocational, true,
                           ClassNumberTest::DigitsOrDigitAndBlank);
}

DetailClassKey ClassKeyOfField(QString field, const RecordFileValues& file, bool vocational, bool widen,
                               ClassNumberTest test)
{
    const auto isNumber = [test](QStringView two) {
        return test == ClassNumberTest::DigitsOrDigitAndBlank ? FormsNumber(two) : ReadsAsNumber(two);
    };
    if (widen && file.olderThan(u"V640") && !vocational && field.trimmed().size() > 3)
        field.insert(field.size() - 1, u'0');  // the one-character part class gets its "0"
    const QStringView lastTwo = QStringView(field).right(2);
    const bool numberAtEnd = field.size() >= 2 && isNumber(lastTwo);
    DetailClassKey out;
    if (file.olderThan(u"V670")) {
        if (numberAtEnd && field.size() >= 3 && field.at(2) == u' ')
            out.key = field.left(2) + lastTwo;
        else
            out.key = field.trimmed();
        if (vocational)
            out.key.prepend(u'0');
    } else if (numberAtEnd && field.mid(2, 2) == u"  ") {
        out.key = field.left(2) + lastTwo;
    } else if (numberAtEnd && field.size() >= 4 && field.at(3) == u' ') {
        out.key = field.left(3) + lastTwo;
    } else {
        out.key = field.trimmed();
    }
    const QString trimmed = field.trimmed();
    // A vocational class's key is its four-digit number and its part class:
    // a class without one has none (the number's last digit is no part
    // class, or the row would name no class and lose its short name).
    if (vocational)
        out.partClass = out.key.mid(4).trimmed();
    else if (file.olderThan(u"V670"))
        out.partClass = out.key.size() > 3 ? trimmed.right(2) : QString();
    else if (out.key.size() > 4 || (out.key.size() == 4 && isNumber(QStringView(out.key).right(2))))
        out.partClass = trimmed.right(2);
    return out;
}

bool ClassIndex::Less::operator()(const QString& a, const QString& b) const
{
    return db::compareJetText(a, b) < 0;
}

platform::Status ClassIndex::load(core::App& app)
{
    m_ids.clear();
    m_designations.clear();
    // The school's classes in the order of their ids, read once as they go
    // by: never written through, they need no row keys; the class of a key
    // met first is the one with the lowest id. The index is read inside a
    // reader's transaction, which holds the rows. The designations most
    // lines take at a vocational college alone are read there alone.
    m_withDesignations = m_designationsAt == Designations::AtEverySchool || app.school.IsVocationalCollege;
    static const QString withDesignations =
        QStringLiteral("SELECT K81SatzID, K81KLAK, K81TK, K81XYKL FROM Satz81 WHERE zSNR = ? ORDER BY K81SatzID");
    static const QString withoutDesignations =
        QStringLiteral("SELECT K81SatzID, K81KLAK, K81TK FROM Satz81 WHERE zSNR = ? ORDER BY K81SatzID");
    auto rs = app.db.SurveyDb->openForwardSnapshot(m_withDesignations ? withDesignations : withoutDesignations,
                                             {app.school.CurrentSchoolNumber});
    if (!rs.ok())
        return rs.error();
    for (db::Recordset& r = *rs.value(); !r.eof();) {
        const QString klak = db::toText(r.value(1));
        const QString tk = db::toText(r.value(2));
        m_ids.emplace(klak + tk, r.value(0));  // the first class of a key is the one found
        if (m_withDesignations)
            m_designations.emplace(klak + u'\n' + tk.trimmed(), db::toText(r.value(3)));
        if (platform::Status moved = r.moveNext(); !moved.ok())
            return moved;
    }
    return {};
}

RunOptions ClassesForLines(core::App& app, ClassIndex& classes, RunOptions options)
{
    options.beforeFirstLine = [&app, &classes] { return classes.load(app); };
    return options;
}

std::optional<QVariant> ClassIndex::classId(const QString& key) const
{
    const auto found = m_ids.find(key);
    if (found == m_ids.end())
        return std::nullopt;
    return found->second;
}

QString ClassIndex::vocationalDesignation(const QString& klak, const QString& partClass) const
{
    Q_ASSERT(m_withDesignations);
    const auto found = m_designations.find(klak + u'\n' + partClass.trimmed());
    if (found == m_designations.end() || found->second.trimmed().isEmpty())
        return QStringLiteral("      ");
    return found->second;
}

namespace {

const ReaderLayout kRecord83 = ClassDetailLayoutOf(layouts::Record83());

// Old record-82 lines may lack the origin school number (decided by the
// file's first line) and the semester (decided per line); the fields after
// a missing one move up.
constexpr int kWithOriginSchool = 1;
bool HasOriginSchool(const CutContext& c) { return c.variant == kWithOriginSchool; }
bool HasSemester(const CutContext& c) { return c.lineLength > 40; }

const ReaderLayout kRecord82 = ClassDetailLayoutOf(layouts::Record82(), {{15, HasOriginSchool}, {26, HasSemester}});

}  // namespace

QString MissingClassText(const QString& key)
{
    return QStringLiteral("Keine Klasse mit dem Schlüssel \"") + key + QStringLiteral("\" gefunden.");
}

const ReaderLayout& Record82Layout()
{
    return kRecord82;
}

void ReadSatz82(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const bool vocational = app.school.IsVocationalCollege;
    const RecordFileText::Run run = call.file.firstRun(QStringLiteral("82"));
    const int firstLength = run.count > 0 ? static_cast<int>(call.file.lines()[run.first].size()) : 0;
    const int variant = firstLength > 38 ? kWithOriginSchool : 0;
    // Hospital schools and adult-education colleges keep no origin school:
    // the column stays Null, which no line's origin school equals. Asked at
    // the first line: a reading without lines needs no answer.
    std::optional<bool> keepsOrigin;
    const auto keepsOriginSchool = [&] {
        if (!keepsOrigin)
            keepsOrigin = !app.school.IsAdultEducationCollege && !plausi::IsHospitalSchool(app);
        return *keepsOrigin;
    };
    // The semester is part of the key outside vocational colleges, for files
    // whose lines carry it (the file's first line decides for all).
    const bool semesterInKey = !vocational && firstLength >= 41;
    TableTarget target{QStringLiteral("Satz82"), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge, {}, {}};
    target.rowKey = [semesterInKey](const std::function<QVariant(const QString&)>& valueOf) {
        Key key{TrimmedKeyPart(valueOf(QStringLiteral("K82KLAKX"))), KeyPart(valueOf(QStringLiteral("K82SNR"))),
                TrimmedKeyPart(valueOf(QStringLiteral("K82SF"))), KeyPart(valueOf(QStringLiteral("K82KART")))};
        if (semesterInKey)
            key.append(KeyPart(valueOf(QStringLiteral("K82GSEM"))));
        return key;
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes;
    int nextNumber = 1;  // the running number of the rows this reading adds
    ReadRecordRun(
        call, QStringLiteral("82"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, variant};
            const PlainRecord cut = CutLine(line, kRecord82, context);
            const DetailClassKey key = DetailClassKeyOf(line, call.values, vocational);
            const QVariant origin = cut.value(QStringLiteral("K82SNR"));
            const QString sf = cut.text(QStringLiteral("K82SF")).trimmed();
            const QString kart = cut.text(QStringLiteral("K82KART")).trimmed();
            const QVariant semester = cut.value(QStringLiteral("K82GSEM"));
            Key lineKey{key.key.trimmed(), db::toText(origin), sf, kart};
            if (semesterInKey)
                lineKey.append(db::toText(semester).trimmed());

            PlainRecord row;
            row.schoolNumber = cut.schoolNumber;
            row.errors = cut.errors;
            row.set(QStringLiteral("K82KLAKX"), key.key, Merge::NewRowOnly);
            row.set(QStringLiteral("K82TK"), key.partClass, Merge::NewRowOnly);
            row.set(QStringLiteral("K82SNR"),
                    keepsOriginSchool() && !origin.isNull() ? QVariant(db::toText(origin).trimmed()) : QVariant(),
                    Merge::NewRowOnly);
            row.set(QStringLiteral("K82SF"), sf, Merge::NewRowOnly);
            row.set(QStringLiteral("K82KART"), kart, Merge::NewRowOnly);
            if (!semester.isNull())
                row.set(QStringLiteral("K82GSEM"), semester, Merge::NewRowOnly);
            for (const char16_t* count : {u"K82S", u"K82SW", u"K82AL", u"K82ALW"})
                row.set(ColumnName(count), cut.value(ColumnName(count)), Merge::Add);
            const bool merges = rows.finds(lineKey);
            if (!merges) {
                row.set(QStringLiteral("K82XYKL"),
                        vocational ? classes.vocationalDesignation(key.key.left(4), key.partClass) : QString(),
                        Merge::NewRowOnly);
                row.set(QStringLiteral("K82SATZID"), nextNumber, Merge::NewRowOnly);
                if (const std::optional<QVariant> parent = classes.classId(key.key))
                    row.set(QStringLiteral("K82Satz81ID"), *parent, Merge::NewRowOnly);
                else
                    row.errors.append(MissingClassText(key.key));
            }
            const auto stored = rows.store(row, lineKey);
            if (!stored.ok())
                return LineOutcome{false, stored.error().description};
            if (rows.addedLast())
                ++nextNumber;
            return LineOutcome{true, row.errors.join(QStringLiteral("; "))};
        });
}

const ReaderLayout& Record83Layout()
{
    return kRecord83;
}

void ReadSatz83(ReaderCall& call, bool deleteFirst)
{
    core::App& app = call.app;
    if (!app.db.SurveyDb)
        return;
    const bool vocational = app.school.IsVocationalCollege;
    TableTarget target{QStringLiteral("Satz83"), deleteFirst ? ApplyMode::Replace : ApplyMode::Merge, {}, {}};
    // The row of a class and nationality: the key compared trimmed, the nationality as stored.
    target.rowKey = [](const std::function<QVariant(const QString&)>& valueOf) {
        return Key{TrimmedKeyPart(valueOf(QStringLiteral("K83KLAKX"))), KeyPart(valueOf(QStringLiteral("K83NAT")))};
    };
    TableStore rows(app, *app.db.SurveyDb, std::move(target));
    ClassIndex classes;
    ReadRecordRun(
        call, QStringLiteral("83"), ClassesForLines(app, classes, OneWritePerLine()), [&] { return rows.open(); },
        [&](const QString& line) {
            const CutContext context{call.values, app, static_cast<int>(line.size()), deleteFirst, 0};
            const PlainRecord cut = CutLine(line, kRecord83, context);
            const DetailClassKey key = DetailClassKeyOf(line, call.values, vocational);
            const QString nationality = cut.text(QStringLiteral("K83NAT"));
            PlainRecord row;
            row.schoolNumber = cut.schoolNumber;
            row.errors = cut.errors;
            // Each column set once, without a look-up by name.
            FreshRecord values(row, 7);
            values.add(QStringLiteral("K83KLAKX"), key.key, Merge::NewRowOnly);
            values.add(QStringLiteral("K83TK"), key.partClass, Merge::NewRowOnly);
            values.add(QStringLiteral("K83NAT"), nationality.trimmed(), Merge::NewRowOnly);
            values.add(QStringLiteral("K83AL"), cut.value(QStringLiteral("K83AL")), Merge::Add);
            values.add(QStringLiteral("K83ALW"), cut.value(QStringLiteral("K83ALW")), Merge::Add);
            values.add(QStringLiteral("K83XYKL"),
                       vocational ? classes.vocationalDesignation(key.key.left(4), key.partClass) : QString(),
                       Merge::NewRowOnly);
            const Key lineKey{key.key.trimmed(), nationality};
            if (const std::optional<QVariant> parent = classes.classId(key.key))
                values.add(QStringLiteral("K83Satz81ID"), *parent, Merge::NewRowOnly);
            else if (!rows.finds(lineKey))
                // Logged for the new row only: a line merged into it adds
                // counts and links nothing.
                row.errors.append(MissingClassText(key.key));
            const auto stored = rows.store(row, lineKey);
            if (!stored.ok())
                return LineOutcome{false, stored.error().description};
            return LineOutcome{true, row.errors.join(QStringLiteral("; "))};
        });
}

}  // namespace transfer::reader
