#pragma once

#include "RecordFileFixture.h"
#include "transfer/reader/ReaderFrame.h"
#include "transfer/reader/RecordFileValues.h"

#include <QVariantList>

#include <QString>

#include <utility>

namespace testing_support {

// The school the reader tests read for (the installation's gymnasium), and
// the number of another school, whose rows a reading must leave alone.
inline const QString kSchool = QStringLiteral("100002");
inline const QString kOther = QStringLiteral("100099");

// One record type's reader, as the readers' table holds it.
using Reader = void (*)(transfer::reader::ReaderCall&, bool);

// A record line's fields: the 1-based position and the value there.
using Fields = std::initializer_list<std::pair<int, QString>>;

// A line of blanks of the length, with the record type and school number
// in front and the values placed at their 1-based positions.
QString RecordLine(const QString& type, const QString& school, int length, Fields fields = {});

// A record file's bytes from lines (code page 1252, CR LF).
QByteArray RecordFileBytes(const QStringList& lines);

// The header record of a version: "00", school, ddmmyy and the code.
QString HeaderLine(const QString& school, const QString& version);

// The rows a statement selects as "value|value|..." (Null shown as
// "Null"): the columns named, or the first `columns` columns.
QStringList RowTexts(platform::db::Database& db, const QString& statement, const QVariantList& params,
                     const QStringList& columns);
QStringList RowTexts(platform::db::Database& db, const QString& statement, const QVariantList& params, int columns);

// A reader test on the installation: the file values collect rejected
// lines; the school works in the hour model.
class ReaderTest : public RecordFileTest {
public:
    ReaderTest();
    QString writeRecordFile(const QString& name, const QStringList& lines);
    // Protokoll's rows as "reason | line".
    QStringList protokoll();

    // Reads the lines as a file of the version through one reader, with the
    // services of `readingServices`.
    void read(Reader reader, const QString& version, const QStringList& lines, bool deleteFirst = false);

    // Reads `rounds` mutated copies of the lines (cut, lengthened, an
    // apostrophe, NUL or 0xFF in a field, a blanked or another school's
    // number) through the readers, in both modes and the versions given,
    // with a fixed seed. Fails when a reading touched the other school's
    // rows of the tables or left the survey file unsound.
    void readMutatedLines(const QStringList& lines, const QList<Reader>& readers, const QStringList& versions,
                          const QStringList& tables, const QString& otherSchool, unsigned seed, int rounds);

    transfer::reader::RecordFileValues values;
    QStringList rejected;  // reasons collected by the values' sink
    const transfer::reader::ReadingServices* readingServices = nullptr;
};

}  // namespace testing_support
