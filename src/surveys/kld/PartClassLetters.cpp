#include "surveys/kld/PartClassLetters.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/kld/ClassToolsSupport.h"

#include <QVector>

#include <functional>

namespace surveys::kld {

namespace {

using platform::Status;
using platform::db::Database;
using platform::db::Recordset;
using platform::db::Transaction;
using platform::db::toText;

const QString kWithdrawn = QStringLiteral("*");
constexpr int kMaxPartClasses = 26;

// A child table of the classes with the columns that carry the class's
// designation, part-class letter and id.
struct ChildTable {
    const char16_t* table;
    const char16_t* letter;
    const char16_t* designation;
    const char16_t* parentId;
    bool copiesLetter;  // takes the letter when a class key is rewritten
};

constexpr ChildTable kChildTables[] = {
    {u"Satz82", u"K82TK", u"K82XYKL", u"K82Satz81ID", true},
    {u"Satz83", u"K83TK", u"K83XYKL", u"K83Satz81ID", true},
    {u"Satz85", u"K85TK", u"K85XYKL", u"K85Satz81ID", false},
    {u"Satz87", u"K87TK", u"K87XYKL", u"K87Satz81ID", true},
    {u"Satz94", u"X94TK", u"X94XYKL", u"X94Satz81ID", true},
    {u"Satz95", u"X95TK", u"X95XYKL", u"X95Satz81ID", true},
    {u"Satz96", u"X96TK", u"X96XYKL", u"X96Satz81ID", false},
    {u"Satz98", u"X98TK", u"X98XYKL", u"X98Satz81ID", true},
};

QString name(const char16_t* s)
{
    return QString::fromUtf16(s);
}

QString letterAt(int index)
{
    return QString(QChar(char16_t(u'A' + index)));
}

// A letter no class holds while the child rows of one class wait for their
// new letter; outside the letters and without a case of its own, so the
// text comparison of the engine never takes it for a real letter.
QString parkedLetter(int index)
{
    return QStringLiteral("#") + QChar(char16_t(0x3041 + index));
}

struct StoredClass {
    qint64 id = 0;
    QString letter;
};

// Reads the classes of a statement and hands them to work, in one
// transaction that is committed when work succeeds.
Status withClasses(core::App& app, const QString& statement, const QVariantList& params,
                   const std::function<Status(Database&, const QVector<StoredClass>&)>& work)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    Database& db = *app.db.SurveyDb;
    Transaction tx(db);
    if (!tx.started().ok())
        return tx.started();
    QVector<StoredClass> classes;
    if (Status s = support::forEachRow(db, statement, params,
                                       [&classes](Recordset& rs) {
                                           classes.append({platform::db::toLong(rs.value(QStringLiteral("K81SatzID"))),
                                                           toText(rs.value(QStringLiteral("K81TK")))});
                                           return Status();
                                       });
        !s.ok())
        return s;
    if (Status s = work(db, classes); !s.ok())
        return s;
    return tx.commit();
}

}  // namespace

void PartClassLetters::LoadPartClassLetters(core::App& app)
{
    m_entries.clear();
    const auto fail = [&app](const platform::Error& e) {
        const QString& lb = app.LineBreak;
        app.ui.show({u"Fehler beim Einlesen der KLD." + lb + u"Fehler = " + e.description + lb + u"Fehlercode = "
                         + QString::number(e.number),
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
    };
    if (!app.db.SurveyDb) {
        fail(support::databaseNotOpen().error());
        return;
    }
    const Status read = support::forEachRow(
        *app.db.SurveyDb, QStringLiteral("SELECT * FROM Satz81 WHERE zSNR = ?"), {app.school.CurrentSchoolNumber},
        [this](Recordset& rs) {
            PartClassEntry entry;
            const QVariant designation = rs.value(QStringLiteral("K81XYKL"));
            if (!platform::db::isNull(designation)) {
                entry.designation = toText(designation);
                const QVariant letter = rs.value(QStringLiteral("K81TK"));
                entry.letter = platform::db::isNull(letter) ? QStringLiteral(" ") : toText(letter);
            }
            m_entries.append(entry);
            return Status();
        });
    if (!read.ok())
        fail(read.error());
}

QString PartClassLetters::NextPartClassLetter(core::App& app, const QString& previousDesignation,
                                              const QString& newDesignation, const QString& previousLetter)
{
    if (!previousDesignation.isEmpty()) {
        RemovePartClassEntry(previousDesignation, previousLetter);
        RenumberPartClassLetters(previousDesignation);
    }
    int count = 0;
    QString highest;
    QStringList used;
    for (const PartClassEntry& e : std::as_const(m_entries)) {
        if (e.designation != newDesignation)
            continue;
        ++count;
        used << e.letter;
        if (e.letter > highest)
            highest = e.letter;
    }
    if (count == 0) {
        m_entries.append({newDesignation, QStringLiteral("A")});
        return QStringLiteral("A");
    }
    if (count >= kMaxPartClasses) {
        app.ui.show({QStringLiteral("Nur max. 26 Teilklassen erlaubt"), QStringLiteral("Eingabefehler"),
                     platform::ui::Icon::Critical, platform::ui::Buttons::Ok, 0, {}});
        return {};
    }
    // The letter after the highest one. Rows without a letter (a blank) do
    // not make the next one a sign below "A", and after "Z" the first letter
    // the designation leaves free is taken, so a letter is always "A" to "Z".
    QString next;
    if (highest.isEmpty() || highest < QStringLiteral("A"))
        next = QStringLiteral("A");
    else
        next = QString(QChar(char16_t(highest.at(0).unicode() + 1)));
    if (next > QStringLiteral("Z")) {
        for (int i = 0; i < kMaxPartClasses; ++i)
            if (!used.contains(letterAt(i))) {
                next = letterAt(i);
                break;
            }
    }
    m_entries.append({newDesignation, next});
    return next;
}

void PartClassLetters::RemovePartClassEntry(const QString& designation, const QString& letter)
{
    for (PartClassEntry& e : m_entries) {
        if (e.designation == designation && e.letter == letter) {
            e.designation = kWithdrawn;
            e.letter = kWithdrawn;
            return;
        }
    }
}

void PartClassLetters::RenumberPartClassLetters(const QString& designation)
{
    int next = 0;
    for (PartClassEntry& e : m_entries)
        if (e.designation == designation)
            e.letter = letterAt(next++);
}

Status RelabelPartClasses(core::App& app, const QString& designation)
{
    const QString& school = app.school.CurrentSchoolNumber;
    // In the order of their letters, so that a class never takes a letter
    // that a later class of the designation still holds.
    return withClasses(
        app,
        QStringLiteral("SELECT K81SatzID, K81TK FROM Satz81 WHERE zSNR = ? AND K81XYKL = ? ORDER BY K81TK, K81SatzID"),
        {school, designation}, [&](Database& db, const QVector<StoredClass>& classes) {
            // The child rows of each class are parked first and lettered
            // after, so that two classes that swap letters do not mix their rows.
            for (int pass = 0; pass < 2; ++pass) {
                for (int i = 0; i < classes.size(); ++i) {
                    const QString from = pass == 0 ? classes.at(i).letter : parkedLetter(i);
                    const QString to = pass == 0 ? parkedLetter(i) : letterAt(i);
                    for (const ChildTable& t : kChildTables) {
                        const QString statement = u"UPDATE " + name(t.table) + u" SET " + name(t.letter)
                                                  + u" = ? WHERE " + name(t.designation) + u" = ? AND "
                                                  + name(t.letter) + u" = ? AND zSNR = ?";
                        if (Status s = support::execute(db, statement, {to, designation, from, school}); !s.ok())
                            return s;
                    }
                }
            }
            for (int i = 0; i < classes.size(); ++i)
                if (Status s = support::execute(db,
                                                QStringLiteral("UPDATE Satz81 SET K81TK = ? WHERE K81SatzID = ? "
                                                               "AND zSNR = ?"),
                                                {letterAt(i), classes.at(i).id, school});
                    !s.ok())
                    return s;
            return Status();
        });
}

Status CopyPartLetterToChildRows(core::App& app, const QString& grade, const QString& parallel)
{
    const QString& school = app.school.CurrentSchoolNumber;
    return withClasses(
        app, QStringLiteral("SELECT K81SatzID, K81TK FROM Satz81 WHERE K81JG = ? AND K81P = ? AND zSNR = ?"),
        {grade, parallel, school}, [&](Database& db, const QVector<StoredClass>& classes) {
            for (const StoredClass& c : classes) {
                if (c.letter.trimmed().isEmpty())
                    continue;
                for (const ChildTable& t : kChildTables) {
                    if (!t.copiesLetter)
                        continue;
                    const QString statement = u"UPDATE " + name(t.table) + u" SET " + name(t.letter) + u" = ? WHERE "
                                              + name(t.parentId) + u" = ? AND zSNR = ?";
                    if (Status s = support::execute(db, statement, {c.letter, c.id, school}); !s.ok())
                        return s;
                }
            }
            return Status();
        });
}

}  // namespace surveys::kld
