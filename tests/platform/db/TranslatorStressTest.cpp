// Statements of the program, cut, mixed up and nested beyond reason,
// through the translator: every input is translated or refused with one of
// the engine's syntax numbers, never read beyond its end, never a crash.
#include "platform/db/JetTranslator.h"
#include "platform/db/SqlLexer.h"
#include "support/StoredStatements.h"
#include "support/Stress.h"

#include <QSet>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::db;
using namespace testing_support;

namespace {

// Every name is a table, and every table has every field; the kind of a
// field follows its name, so that dates, numbers and sized texts all occur.
class AnySchema : public SchemaLookup {
public:
    std::optional<Table> table(const QString& name) const override
    {
        if (name.isEmpty())
            return std::nullopt;
        const bool linked = name.startsWith(u"Plausi", Qt::CaseInsensitive);
        const QString quotedName = u'"' + name + u'"';
        return Table{linked ? u"\"l1\"." + quotedName : quotedName, name, linked, false};
    }
    std::optional<Column> column(const Table&, const QString& name) const override { return columnOf(name); }
    QList<Column> columns(const Table&) const override
    {
        return {columnOf(QStringLiteral("zSNR")), columnOf(QStringLiteral("K81S")), columnOf(QStringLiteral("geprüft"))};
    }

private:
    static Column columnOf(const QString& name)
    {
        const QString u = name.toUpper();
        if (u.contains(u"DAT") || u.contains(u"GEPR"))
            return Column{name, FieldType::Date, 0};
        if (u.endsWith(u'S') || u.contains(u"ID"))
            return Column{name, FieldType::Long, 0};
        return Column{name, FieldType::Text, 6};
    }
};

// The numbers a statement the translator cannot take is refused with.
const QSet<int> kRefusals = {3075, 3085, 3131, 3134, 3144, 3170, 3360};

// Pieces that end, open or break a statement where it hurts most.
const char* const kPieces[] = {
    "(", ")", ",", ".", "AS", "AS ", "SELECT", "FROM", "WHERE", "SET", "VALUES", "INTO", "UNION", "INNER JOIN",
    "ON", "IN (", "NOT", "-", "&", "*", ";", "?", "'", "\"", "#1/2/2023#", "[x]", "t.", "Left(", "IIf(", "TOP 5",
    "DISTINCTROW", "BETWEEN", "AND", "IS NULL", "ORDER BY", "GROUP BY", "DELETE", "UPDATE", "INSERT INTO x (",
};

QString translateOne(const AnySchema& schema, const QString& statement, int* number)
{
    TranslationError error;
    const auto translated = translate(sql::tokenize(statement), schema, &error);
    *number = translated ? 0 : error.number;
    return translated ? translated->sql : QString();
}

QString mutated(std::mt19937& random, const QString& statement)
{
    QString s = statement;
    const int mutations = 1 + pick(random, 3);
    for (int m = 0; m < mutations; ++m) {
        const sql::LexResult lexed = sql::tokenize(s);
        const auto& tokens = lexed.tokens;  // ends with the End token
        const int count = static_cast<int>(tokens.size());
        const int i = pick(random, count);
        const int at = tokens.at(i).position;
        const int next = i + 1 < count ? tokens.at(i + 1).position : static_cast<int>(s.size());
        switch (pick(random, 6)) {
        case 0: s = s.left(at); break;                                          // cut short
        case 1: s.remove(at, next - at); break;                                 // a token gone
        case 2: s.insert(at, s.mid(at, next - at)); break;                      // a token twice
        case 3: s.insert(at, u' ' + QLatin1String(kPieces[pick(random, std::size(kPieces))]) + u' '); break;
        case 4: s.insert(pick(random, static_cast<int>(s.size()) + 1), QChar(0x20 + pick(random, 0x60))); break;
        default: {                                                               // two tokens swapped
            const int j = pick(random, count);
            const int at2 = tokens.at(j).position;
            const int next2 = j + 1 < count ? tokens.at(j + 1).position : static_cast<int>(s.size());
            if (at < at2 && next <= at2)
                s = s.left(at) + s.mid(at2, next2 - at2) + s.mid(next, at2 - next) + s.mid(at, next - at) + s.mid(next2);
            break;
        }
        }
    }
    return s;
}

TEST(TranslatorStressTest, NamedInputsThatOnceCrashedAreRefused)
{
    const AnySchema schema;
    const QString deep = QStringLiteral("(").repeated(14000);
    const struct {
        const char* name;
        QString statement;
    } cases[] = {
        {"UPDATE ... AS at the end", QStringLiteral("UPDATE Satz71 AS")},
        {"FROM ... AS at the end", QStringLiteral("SELECT U71WST FROM F AS")},
        {"t. at the end of an INSERT field list", QStringLiteral("INSERT INTO Satz82 (Satz82.")},
        {"t. at the end of UPDATE SET", QStringLiteral("UPDATE Satz82 SET Satz82.")},
        {"14,000 brackets", u"SELECT " + deep + u'1'},
        {"14,000 unary minus signs", u"SELECT " + QStringLiteral("-").repeated(14000) + u'1'},
        {"14,000 NOT", u"SELECT * FROM t WHERE " + QStringLiteral("NOT ").repeated(14000) + u"a"},
        {"14,000 nested sub-selects", QStringLiteral("SELECT * FROM t WHERE a IN (SELECT a FROM t WHERE a IN ").repeated(14000)},
        {"14,000 bracketed joins", u"SELECT * FROM " + deep + u"t"},
    };
    for (const auto& c : cases) {
        int number = 0;
        (void)translateOne(schema, c.statement, &number);
        EXPECT_TRUE(kRefusals.contains(number)) << c.name << ": " << number;
    }
}

TEST(TranslatorStressTest, MutatedStatementsOfTheProgramAreTranslatedOrRefused)
{
    const AnySchema schema;
    std::vector<QString> corpus;
    for (const Stored& s : storedStatements())
        if (!isFragment(s.statement) && !readsTextFile(s.statement))
            corpus.push_back(fillPlaceholders(s.statement));
    ASSERT_GT(corpus.size(), 1000u);

    std::mt19937 random = stressRandom(1);
    const int inputs = stressInputs(100000);
    int translated = 0;
    int refused = 0;
    for (int n = 0; n < inputs; ++n) {
        QString statement = mutated(random, corpus.at(pick(random, static_cast<int>(corpus.size()))));
        if (n % 97 == 0) {
            // Now and then nested far too deep, or cut inside the nesting.
            const int depth = 1 + pick(random, 3000);
            const QString open = QLatin1String(pick(random, 2) ? "(" : "-");
            statement = u"SELECT " + open.repeated(depth) + u"K81S" + (open == u"(" ? QStringLiteral(")").repeated(pick(random, depth + 1)) : QString())
                        + u" FROM Satz81";
        }
        int number = 0;
        const QString sql = translateOne(schema, statement, &number);
        if (number == 0) {
            ++translated;
            ASSERT_FALSE(sql.isEmpty()) << statement.toStdString();
        } else {
            ++refused;
            ASSERT_TRUE(kRefusals.contains(number)) << number << ": " << statement.toStdString();
        }
    }
    // Both outcomes occur: the mutations neither break everything nor nothing.
    EXPECT_GT(translated, inputs / 20);
    EXPECT_GT(refused, inputs / 20);
}

}  // namespace
