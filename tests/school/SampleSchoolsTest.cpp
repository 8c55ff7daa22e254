// The demo schools of a fresh installation, as a new user meets them in the
// school data windows: their data agree with each other.
#include "school/AttachedSchoolForms.h"
#include "school/SchoolKinds.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

QStringList column(platform::db::Database* db, const QString& statement, const QVariantList& params)
{
    QStringList out;
    auto rs = db->openRecordset(statement, params);
    EXPECT_TRUE(rs.ok()) << statement.toStdString();
    if (!rs.ok())
        return out;
    for (platform::db::Recordset& r = *rs.value(); !r.eof();) {
        out.append(r.value(0).toString());
        if (!r.moveNext().ok())
            break;
    }
    return out;
}

// Every track the directory grants a demo school shows a description in the
// school data window, and no two of a school's tracks show the same one.
TEST(SampleSchoolsTest, TracksShowTextsThatTellThemApart)
{
    testing_support::InstalledSchool t;
    for (const auto& [number, form] : core::SampleSchools()) {
        SCOPED_TRACE(number.toStdString());
        // The adult college's tracks show the text of their mark, the first
        // letter of their key.
        t.logIn(number);
        t.app.school.SchoolForm = form;
        ASSERT_TRUE(school::SetSchoolKindFlags(t.app.school, form.trimmed()));
        const QStringList tracks =
            column(t.app.db.SchoolDirectoryDb.get(),
                   QStringLiteral("SELECT SGL FROM WeitereSF WHERE SNR = ? And Not IsNull(SGL) And SGL <> '' ORDER BY SGL"),
                   {number});
        QStringList texts;
        for (const QString& sgl : tracks) {
            const QString text = school::SglDescription(t.app, sgl);
            EXPECT_FALSE(text.isEmpty()) << "track " << sgl.toStdString() << " has no text";
            EXPECT_FALSE(texts.contains(text)) << "track " << sgl.toStdString() << " shows " << text.toStdString()
                                               << " as another track does";
            texts.append(text);
        }
    }
}

// The address A in a demo school's default data (the record 02 of its file
// in the inbox) is the one the directory gives: the house numbers agree.
TEST(SampleSchoolsTest, DefaultAddressAgreesWithTheDirectory)
{
    testing_support::TestApp t;
    ASSERT_TRUE(core::CreateInstallation(t.app, t.path(QStringLiteral("prog"))).ok());
    ASSERT_TRUE(core::OpenDatabases(t.app).ok());
    const auto closing = qScopeGuard([&] { core::CloseDatabases(t.app); });
    int compared = 0;
    for (const auto& [number, form] : core::SampleSchools()) {
        SCOPED_TRACE(number.toStdString());
        const QStringList directory = column(t.app.db.SchoolDirectoryDb.get(),
                                             QStringLiteral("SELECT Strasse FROM DBS WHERE Schulnr = ?"), {number});
        QFile file(t.path(QStringLiteral("prog/KVQPC32/EINGANG/LV%1.230").arg(number)));
        if (directory.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        ASSERT_EQ(directory.size(), 1);
        const QString head = QStringLiteral("02") + number + u'A';
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString record = QString::fromLatin1(raw);
            if (!record.startsWith(head))
                continue;
            ++compared;
            // Street 40 characters from column 18, house number 10 after it.
            const QString house = record.mid(57, 10).trimmed();
            EXPECT_TRUE(directory.first().endsWith(u' ' + house))
                << "address A at house " << house.toStdString() << ", the directory says "
                << directory.first().toStdString();
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
