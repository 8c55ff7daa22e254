#pragma once

#include "support/FakeRecordFileMenus.h"
#include "support/InstalledSchool.h"
#include "transfer/RecordOrder.h"
#include "transfer/RecordWriter.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <initializer_list>

namespace testing_support {

// The writer of a record type; the test fails when there is none.
inline const transfer::RecordWriterDef& writerOf(const char* recordType)
{
    const transfer::RecordWriterDef* writer = transfer::FindRecordWriter(QLatin1String(recordType));
    EXPECT_NE(writer, nullptr) << recordType;
    return *writer;
}

// A record line from its fields as the layout gives them.
inline QString fields(std::initializer_list<const char*> parts)
{
    QString line;
    for (const char* part : parts)
        line += QString::fromUtf8(part);
    return line;
}

// An installation with a school logged in, the clock at 12 December 2026
// 15:57, program version 8.21.1, a fixed mail domain and scripted menus.
// The school tables of the record file hold no rows of the test schools
// until a test adds them.
class RecordFileTest : public ::testing::Test {
public:
    RecordFileTest();

    // The school context of a logged-in school of each kind.
    void asGymnasium(const QString& school = QStringLiteral("100002"));
    void asPrimarySchoolOfCompound(const QString& school = QStringLiteral("100001"));
    void asVocationalCollege(const QString& school = QStringLiteral("100005"));
    void asSpecialNeedsSchool(const QString& school = QStringLiteral("100004"));
    void asWaldorfSchool(const QString& school = QStringLiteral("100007"));
    void asAdultEducationCollege(const QString& school = QStringLiteral("100006"));

    // Rows of every record type of the school tables, with the cases the
    // layouts treat specially.
    void addSchoolRows(const QString& school);

    // Writes one record type to a file of its own and returns its lines.
    QStringList writeOne(const transfer::RecordWriterDef& writer, bool* result = nullptr);

    QByteArray readBytes(const QString& path) const;
    QString controlFile() const;
    QString deliveryFile() const;

    InstalledSchool t;
    FakeRecordFileMenus menus;
};

}  // namespace testing_support
