// A teacher's subject areas (Satz63, the Fachrichtung codes) and subjects
// of training or further training (Satz64, the Lehrbefähigung codes): the
// rows a Lehramt or the school form asks for, the codes and qualifications
// the rule tables know, the combinations the office's tables admit.
#include "core/App.h"
#include "plausi/PlausiState.h"
#include "surveys/lid/checks/TeacherCheckFamilies.h"
#include "surveys/lid/checks/TeacherCheckHelpers.h"
#include "surveys/lid/checks/TeacherCheckRules.h"
#include "surveys/lid/checks/TeacherStoredRows.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"

#include <initializer_list>
#include <stdexcept>

namespace surveys::lid::checks {

namespace {

using plausi::data::Satz62CheckRow;
using plausi::data::Satz63CheckRow;
using plausi::data::Satz64CheckRow;

// The teacher's own entries (by their teacher code) hold one of the codes.
bool HoldsOwn(const TeacherCheck& c, const QString& teacherCode, Codes codes)
{
    for (const Satz62CheckRow& r : c.children().satz62)
        if (r.L62LEHK == teacherCode && OneOf(r.L62LA, codes))
            return true;
    return false;
}

bool HasOwnFachrichtung(const TeacherCheck& c, const QString& teacherCode)
{
    for (const Satz63CheckRow& r : c.children().satz63)
        if (r.L63LEHK == teacherCode)
            return true;
    return false;
}

bool HasOwnTrainingSubject(const TeacherCheck& c, const QString& teacherCode)
{
    for (const Satz64CheckRow& r : c.children().satz64)
        if (r.L64LEHK == teacherCode)
            return true;
    return false;
}

// The training subjects that BL4 counts and BL5 asks for ("MU" for BL5 only).
constexpr Codes kListedSubjects = {u"AR", u"IL", u"HR", u"OR", u"YR", u"ER", u"IR", u"KR", u"MB"};

const plausi::RuleRows& Rules(const TeacherCheck& c, const char16_t* table)
{
    return plausi::State(c.app()).rules.rows(QString::fromUtf16(table));
}

bool InRows(const plausi::RuleRows& rows, const QString& value)
{
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, 0) == value)
            return true;
    return false;
}

QString TwoCharacters(const QString& code)
{
    return code.left(2).leftJustified(2, u' ');
}

// A text VB would take for a number.
bool IsNumber(const QString& text)
{
    bool ok = false;
    (void)text.trimmed().toDouble(&ok);
    return ok;
}

platform::db::Database& KeyTables(const TeacherCheck& c)
{
    platform::db::Database* db = c.app().db.KeyTablesDb.get();
    if (!db)
        throw std::runtime_error("KVQTABS.MDB ist nicht geöffnet.");
    return *db;
}

// The Lehramt ranges (LAvon, LAbis) of a Fachrichtung, asked once per run
// per code.
const QVector<std::pair<QString, QString>>& LehramtRangesOf(TeacherCheck& c, const QString& fachrichtung)
{
    auto& kept = c.run.extra().lehramtRangesOfFachrichtung;
    auto it = kept.find(fachrichtung);
    if (it != kept.end())
        return *it;
    auto rs = KeyTables(c).openRecordset(
        QStringLiteral("SELECT LA_FR.LAvon, LA_FR.LAbis FROM LA_FR_2 INNER JOIN LA_FR ON LA_FR_2.FRIndex = "
                       "LA_FR.FRIndex Where Fachrichtung = ?"),
        {fachrichtung});
    if (!rs.ok())
        throw std::runtime_error(rs.error().description.toLocal8Bit().toStdString());
    QVector<std::pair<QString, QString>> ranges;
    if (platform::Status walked = platform::db::ForEachRow(*rs.value(), [&](platform::db::Recordset& r) {
        ranges.append({r.value(0).toString(), r.value(1).toString()});
    }); !walked.ok())
        throw std::runtime_error(walked.error().description.toLocal8Bit().toStdString());
    return *kept.insert(fachrichtung, ranges);
}

// The Fachrichtung codes whose range holds a Lehramt, as the database
// compares the range's texts; asked once per run per code.
const QStringList& FachrichtungenOf(TeacherCheck& c, const QString& lehramt)
{
    auto& kept = c.run.extra().fachrichtungenOfLehramt;
    auto it = kept.find(lehramt);
    if (it != kept.end())
        return *it;
    auto rows = KeyTables(c).firstColumn(
        QStringLiteral("SELECT  LA_FR_2.Fachrichtung FROM LA_FR_2 INNER JOIN LA_FR ON LA_FR_2.FRIndex=LA_FR.FRIndex "
                       "Where Not ? < LAvon AND Not ? > LAbis"),
        {lehramt, lehramt});
    if (!rows.ok())
        throw std::runtime_error(rows.error().description.toLocal8Bit().toStdString());
    QStringList codes;
    for (const QVariant& v : rows.value())
        codes.append(v.toString());
    return *kept.insert(lehramt, codes);
}

// Two Fachrichtung codes that the table admits together, in either order.
bool AdmittedPair(TeacherCheck& c, const QString& table, const QString& a, const QString& b)
{
    return CountOfficeRows(c,
                           u"SELECT * FROM " + table
                               + u" WHERE (Lehramt  = ? AND Fachrichtung = ?) OR (Lehramt  = ? AND Fachrichtung = ?)",
                           {a, b, b, a})
           > 0;
}

// DE1 and DE2: a teacher with one of the Lehramt codes whose Fachrichtungen
// the table does not admit together; a single Fachrichtung records when it
// is the first code of some pair. At most ten Fachrichtung values: an
// eleventh ends the check without a finding.
void FachrichtungPairs(TeacherCheck& c, const QString& teacherCode, Codes lehramt, const QString& table)
{
    if (!c.app().school.IsVocationalCollege)
        return;
    bool holds = false;
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz62, teacherCode))
        holds = holds || OneOf(row.at(0).toString(), lehramt);
    if (!holds)
        return;
    const QVector<QVector<QVariant>>& rows = StoredTeacherRows(c, StoredTable::Satz63, teacherCode);
    if (rows.isEmpty())
        return;
    if (rows.size() == 1) {
        const QString fr = rows.at(0).at(0).toString();
        // A count that fails (-1 of the domain count) is no row.
        if (CountOfficeRows(c, u"SELECT * FROM " + table + u" WHERE Lehramt = ?", {fr}) > 0) {
            c.setInfo(u"Fachrichtung " + fr);
            c.fail();
        }
        return;
    }
    QStringList values;
    for (const QVector<QVariant>& row : rows) {
        if (row.at(0).isNull())
            continue;
        if (values.size() == 10)
            throw std::out_of_range("Index außerhalb des gültigen Bereichs");
        values.append(row.at(0).toString());
    }
    const auto at = [&values](qsizetype i) { return i < values.size() ? values.at(i) : QString(); };
    bool noted = false;
    for (qsizetype i = 0; i < 9; ++i) {
        const QString first = at(i);
        if (first.isEmpty())
            break;
        if (IsNumber(first))
            continue;
        for (qsizetype j = 0; j < 10; ++j) {
            const QString second = at(j);
            if (j == i || second.isEmpty())
                continue;
            if (AdmittedPair(c, table, first, second)) {
                c.setInfo(QString());
                return;
            }
            noted = true;
            c.setInfo(u"Fachrichtung " + first);
        }
    }
    if (noted)
        c.fail();
}

}  // namespace

// The Fachrichtung rows a vocational college, or one of the listed Lehramt
// codes elsewhere, asks for.
void AC5(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const bool asked = c.app().school.IsVocationalCollege
                       || HoldsOwn(c, L61LEHK, {u"08", u"09", u"10", u"11", u"12", u"14", u"31"});
    if (asked && !HasOwnFachrichtung(c, L61LEHK))
        c.fail();
}

// A training subject: at a vocational college only with Lehramt 70, else
// for every teacher.
void AC6(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const bool asked = !c.app().school.IsVocationalCollege || HoldsOwn(c, L61LEHK, {u"70"});
    if (asked && !HasOwnTrainingSubject(c, L61LEHK))
        c.fail();
}

// Each stored Fachrichtung, inactive rows too, must be a known code; a Null
// code ends the scan. One finding per unknown code.
void AD421(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const plausi::RuleRows& known = Rules(c, u"Fachrichtung");
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz63, L61LEHK)) {
        if (row.at(0).isNull())
            return;
        if (!InRows(known, row.at(0).toString())) {
            c.setInfo(QString());
            c.recordRow(QStringLiteral("AD421"));
        }
    }
}

// Each stored qualification of a Fachrichtung must be admitted at the school
// form; the detail text names the Fachrichtung.
void AD422(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const plausi::RuleRows& admitted = Rules(c, u"ZulQualifikation");
    if (admitted.count() == 0)
        return;
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz63, L61LEHK)) {
        if (row.at(1).isNull() || InRows(admitted, row.at(1).toString()))
            continue;
        c.setInfo(u"Fachrichtung " + row.at(0).toString());
        c.recordRow(QStringLiteral("AD422"));
    }
}

// Each stored training subject must be a known code, both sides trimmed; an
// empty table refuses every subject.
void AD441(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const plausi::RuleRows& known = Rules(c, u"Lehrbefaehigungen");
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz64, L61LEHK)) {
        if (row.at(0).isNull())
            continue;
        const QString subject = row.at(0).toString();
        const QString trimmed = subject.trimmed();
        bool found = false;
        for (int i = 0; i < known.count() && !found; ++i)
            found = known.text(i, 0).trimmed() == trimmed;
        if (found)
            continue;
        c.setInfo(u"Aus-/Fortbildungsfach " + subject);
        c.recordRow(QStringLiteral("AD441"));
    }
}

// Each stored qualification of a training subject must be admitted at the
// school form, compared untrimmed.
void AD442(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    const plausi::RuleRows& admitted = Rules(c, u"ZulQualifikation");
    if (admitted.count() == 0)
        return;
    for (const QVector<QVariant>& row : StoredTeacherRows(c, StoredTable::Satz64, L61LEHK)) {
        if (row.at(1).isNull() || InRows(admitted, row.at(1).toString()))
            continue;
        c.setInfo(u"Aus-/Fortbildungsfach " + row.at(0).toString());
        c.recordRow(QStringLiteral("AD442"));
    }
}

// Training subjects of special needs teaching need Lehramt 04, 08 or 98.
void BL3(TeacherCheck& c, const QString& L61LEHK)
{
    if (Waldorf(c))
        return;
    bool subject = false;
    for (const Satz64CheckRow& r : c.children().satz64)
        subject = subject || OneOf(r.L64LB, {u"AE", u"MG", u"NG", u"SB"});
    if (subject && !HoldsOwn(c, L61LEHK, {u"04", u"08", u"98"}))
        c.fail();
}

// At most one of the listed subjects with a full qualification.
void BL4(TeacherCheck& c, const QString&)
{
    if (Waldorf(c))
        return;
    const bool vocational = c.app().school.IsVocationalCollege;
    int counted = 0;
    for (const Satz64CheckRow& r : c.children().satz64) {
        if (!OneOf(r.L64LB, kListedSubjects))
            continue;
        if (r.L64LBQ == u"2" || (!vocational && r.L64LBQ == u"1") || (vocational && IsBlank(r.L64LBQ)))
            ++counted;
    }
    if (counted > 1)
        c.fail();
}

// A teacher employed as "G" needs one of the listed subjects or "MU".
void BL5(TeacherCheck& c, const QString&, const QString& L61BA)
{
    if (Waldorf(c) || L61BA.trimmed() != u"G")
        return;
    for (const Satz64CheckRow& r : c.children().satz64)
        if (OneOf(r.L64LB, kListedSubjects) || r.L64LB == u"MU")
            return;
    c.fail();
}

void BL7(TeacherCheck& c, const QString&)
{
    if (Waldorf(c))
        return;
    for (const Satz64CheckRow& r : c.children().satz64)
        if (r.L64LB == u"MB" && r.L64LBQ != u"3" && r.L64LBQ != u"9") {
            c.fail();
            return;
        }
}

// Fachrichtung and Lehramt against the office's ranges (LA_FR, LA_FR_2):
// DB5B for a Fachrichtung that no Lehramt of the teacher covers, DB5A for a
// Lehramt that no Fachrichtung of the teacher covers, one finding per row. A
// row with a blank code is not looked up and records nothing.
void DB5AB(TeacherCheck& c, const QString&)
{
    const QString& form = c.app().school.SchoolForm;
    if (form != u"BK" && form != u"SB")
        return;
    const QVector<Satz62CheckRow>& lehramt = c.children().satz62;
    const QVector<Satz63CheckRow>& fachrichtung = c.children().satz63;
    for (const Satz63CheckRow& f : fachrichtung) {
        if (IsBlank(f.L63FR))
            continue;
        const QVector<std::pair<QString, QString>>& ranges = LehramtRangesOf(c, f.L63FR);
        bool covered = ranges.isEmpty();
        for (qsizetype i = 0; i < ranges.size() && !covered; ++i)
            for (const Satz62CheckRow& l : lehramt)
                if (!IsBlank(l.L62LA) && QString::compare(l.L62LA, ranges[i].first) >= 0
                    && QString::compare(l.L62LA, ranges[i].second) <= 0) {
                    covered = true;
                    break;
                }
        if (covered)
            continue;
        c.setInfo(u"Fachrichtung " + TwoCharacters(f.L63FR));
        c.recordRow(QStringLiteral("DB5B"));
    }
    for (const Satz62CheckRow& l : lehramt) {
        if (IsBlank(l.L62LA))
            continue;
        const QStringList& codes = FachrichtungenOf(c, l.L62LA);
        bool covered = codes.isEmpty();
        for (const Satz63CheckRow& f : fachrichtung)
            covered = covered || (!IsBlank(f.L63FR) && codes.contains(f.L63FR));
        if (covered)
            continue;
        c.setInfo(u"Lehramt " + TwoCharacters(l.L62LA));
        c.recordRow(QStringLiteral("DB5A"));
    }
    c.setInfo(QString());
}

void DE1(TeacherCheck& c, const QString& L61LEHK)
{
    FachrichtungPairs(c, L61LEHK, {u"24", u"25", u"27", u"29", u"30", u"31", u"32"}, QStringLiteral("DE_Fehler"));
}

void DE2(TeacherCheck& c, const QString& L61LEHK)
{
    FachrichtungPairs(c, L61LEHK, {u"35"}, QStringLiteral("DE2_BK_Fehler"));
}

// Lehramt 63, 64 and 65 go with the training subject "BE" alone.
void DH8(TeacherCheck& c, const QString& L61LEHK)
{
    if (!HoldsOwn(c, L61LEHK, {u"63", u"64", u"65"}))
        return;
    for (const Satz64CheckRow& r : c.children().satz64)
        if (r.L64LB != u"BE") {
            c.fail();
            return;
        }
}

QList<TeacherCheckFunction> TeacherSubjectAreaChecks()
{
    return {
        {"AC5", AC5},     {"AC6", AC6},
        {"AD421", AD421}, {"AD422", AD422},
        {"AD441", AD441}, {"AD442", AD442},
        {"BL3", BL3},     {"BL4", BL4},
        {"BL5", BL5},     {"BL7", BL7},
        {"DB5AB", DB5AB}, {"DE1", DE1},
        {"DE2", DE2},     {"DH8", DH8},
    };
}

}  // namespace surveys::lid::checks
