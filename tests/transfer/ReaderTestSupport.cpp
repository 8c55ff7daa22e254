#include "ReaderTestSupport.h"

#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

namespace testing_support {

QString RecordLine(const QString& type, const QString& school, int length,
                   std::initializer_list<std::pair<int, QString>> fields)
{
    QString line = QString(type + school).leftJustified(length, u' ');
    for (const auto& [position, value] : fields) {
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
    if (!rs.ok())
        return {QStringLiteral("<no Protokoll>")};
    for (auto s = rs.value()->moveFirst(); s.ok() && !rs.value()->eof(); s = rs.value()->moveNext())
        rows.append(QString(platform::db::toText(rs.value()->value(QStringLiteral("Grund"))) + u" | "
                            + platform::db::toText(rs.value()->value(QStringLiteral("satz")))));
    return rows;
}

}  // namespace testing_support
