/*
 * Builds fixed-width record files in memory, runs readers over them and turns what they stored
 * into strings a test can compare. Lines come from field positions, go through a reader as text or
 * to disk as bytes, and the resulting rows are read back from the survey or administration
 * database. The reading helpers share the fixture's file values, whose version code is set before
 * each call. The mutation run feeds damaged lines to the same readers and ends with a check of the
 * survey file itself.
 */
#include "ReaderTestSupport.h"

#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "support/Stress.h"
#include "transfer/reader/RecordFileText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_support {

// Type and school number fill the front, and fields are then written in list order, so a later one
// overwrites an earlier one it overlaps. Position 9 with "ABCD" fills indexes 8 to 11.
QString RecordLine(const QString& type, const QString& school, int length, Fields fields)
{
    QString line = QString(type + school).leftJustified(length, u' ');
    for (const auto& [position, value] : fields) {
        // The length is a minimum: a field past the end widens the line, as QString::replace
        // leaves a string unchanged when the index lies beyond it. Length 10 with four characters
        // at position 9 gives 12.
        if (line.size() < position - 1 + value.size())
            line = line.leftJustified(position - 1 + value.size(), u' ');
        line.replace(position - 1, value.size(), value);
    }
    return line;
}

QByteArray RecordFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::text::toCp1252(line) + "\r\n";
    return bytes;
}

QString HeaderLine(const QString& school, const QString& version)
{
    return u"00" + school + u"160616" + version + u"V101212261557GY         KVQPC V8.21.1";
}

namespace {

// Column is a name or a 0-based index. A statement that cannot be opened fails the test but still
// returns, with an empty list.
template <typename Column>
QStringList rowTexts(platform::db::Database& db, const QString& statement, const QVariantList& params,
                     const QList<Column>& columns)
{
    QStringList out;
    auto rs = db.openRecordset(statement, params);
    EXPECT_TRUE(rs.ok());
    if (!rs.ok())
        return out;
    for (auto s = rs.value()->moveFirst(); s.ok() && !rs.value()->eof(); s = rs.value()->moveNext()) {
        QStringList parts;
        for (const Column& c : columns) {
            const QVariant v = rs.value()->value(c);
            parts.append(platform::db::isNull(v) ? QStringLiteral("Null") : platform::db::toText(v));
        }
        out.append(parts.join(u'|'));
    }
    return out;
}

}  // namespace

QStringList RowTexts(platform::db::Database& db, const QString& statement, const QVariantList& params,
                     const QStringList& columns)
{
    return rowTexts(db, statement, params, columns);
}

QStringList RowTexts(platform::db::Database& db, const QString& statement, const QVariantList& params, int columns)
{
    QList<int> indexes;
    for (int i = 0; i < columns; ++i)
        indexes.append(i);
    return rowTexts(db, statement, params, indexes);
}

ReaderTest::ReaderTest()
{
    t.app.school.UnitsPerLessonHour = 1;
    t.app.school.MinutesPerUnit = 45;
    // The sink keeps the reason and drops the line. It captures this fixture, so a copy of it must
    // not outlive the test.
    values.Protokoll = [this](const QString&, const QString& reason) { rejected.append(reason); };
}

QString ReaderTest::writeRecordFile(const QString& name, const QStringList& lines)
{
    return t.writeFile(name, RecordFileBytes(lines));
}

QStringList ReaderTest::protokoll()
{
    QStringList rows;
    auto rs = t.app.db.AdminDb->openRecordset(QStringLiteral("SELECT * FROM Protokoll"));
    // The marker row keeps an unreadable log from passing for an empty one.
    if (!rs.ok())
        return {QStringLiteral("<no Protokoll>")};
    for (auto s = rs.value()->moveFirst(); s.ok() && !rs.value()->eof(); s = rs.value()->moveNext())
        rows.append(QString(platform::db::toText(rs.value()->value(QStringLiteral("Grund"))) + u" | "
                            + platform::db::toText(rs.value()->value(QStringLiteral("satz")))));
    return rows;
}

void ReaderTest::read(Reader reader, const QString& version, const QStringList& lines, bool deleteFirst)
{
    values.FileVersionCode = version;
    const transfer::reader::RecordFileText text(lines);
    transfer::reader::ReaderCall call{t.app, text, values, readingServices};
    reader(call, deleteFirst);
}

void ReaderTest::readMutatedLines(const QStringList& lines, const QList<Reader>& readers, const QStringList& versions,
                                  const QStringList& tables, const QString& otherSchool, unsigned seed, int rounds)
{
    // With a row of the other school in each table, a reader that deletes too much changes the
    // count; empty tables would hide it.
    for (const QString& table : tables)
        t.survey(u"INSERT INTO " + table + u" (zSNR) VALUES (?)", {otherSchool});
    const auto otherRows = [&] {
        qint64 n = 0;
        for (const QString& table : tables)
            n += t.surveyCount(table, otherSchool);
        return n;
    };
    const qint64 otherBefore = otherRows();
    auto random = stressRandom(seed);
    for (int round = 0; round < stressInputs(rounds); ++round) {
        t.app.startup.ShowDiagnosticErrors = round % 3 == 0;
        QStringList mutated;
        for (const QString& original : lines) {
            QString line = original;
            // Starting at index 8 spares the record type (0 to 1) and the school number (2 to 7),
            // so the damage lands in the fields.
            const auto somewhere = [&] { return 8 + pick(random, std::max(1, int(line.size()) - 8)); };
            switch (pick(random, 9)) {
            case 0: line.truncate(pick(random, line.size())); break;
            case 1: line += QString(pick(random, 200), u'9'); break;
            case 2: line[somewhere()] = u'\''; break;
            case 3: line[somewhere()] = QChar(0); break;
            case 4: line[somewhere()] = QChar(0xff); break;
            case 5: line.replace(8, 6, QStringLiteral("      ")); break;
            // Only the school number changes, so an otherwise whole line now belongs to the other
            // school.
            case 6: line.replace(2, 6, otherSchool); break;
            default: break;
            }
            // A cut can leave nothing or one character; putting the type back keeps the line a
            // record of its kind.
            if (line.size() < 2)
                line = original.left(2);
            mutated.append(line);
        }
        values.FileVersionCode = versions.at(pick(random, versions.size()));
        const transfer::reader::RecordFileText text(mutated);
        transfer::reader::ReaderCall call{t.app, text, values};
        // Drawn once a round, so all readers of the round run in the same mode, on top of the rows
        // earlier rounds left.
        const bool deleteFirst = pick(random, 2) == 0;
        for (auto reader : readers)
            reader(call, deleteFirst);
        ASSERT_EQ(otherRows(), otherBefore) << round;
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(t.app.paths.SurveyDbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Functions are registered per SQLite connection, so this raw one needs its own before the
    // check meets a schema expression that uses them.
    platform::db::registerJetFunctions(db, nullptr);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    // The statement goes first: sqlite3_close refuses with SQLITE_BUSY while one is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace testing_support
