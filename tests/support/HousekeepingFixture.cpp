/*
 * Gives each housekeeping test its own installation on disk. A template is built once per process
 * and copied file by file into the test's folder; the paths are then set by hand and the table
 * links turned to the copies before the databases open. A login fills the school context last.
 * Tests write through exec and insert and read back through rows and dump, which return text so
 * that states can be compared as plain strings.
 */
#include "support/HousekeepingFixture.h"

#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "support/SampleSurveyRows.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>


#include <memory>

namespace testing_support {

namespace {

// One fresh installation per test program; each test works on a copy.
const QString& installationTemplate()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString base;
    // The first caller builds the template. If that fails, dir is set all the same, so later tests
    // get the same base without a second attempt.
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        base = dir->path() + u"/prog";
        TestApp maker;
        const platform::Status made = core::CreateInstallation(maker.app, base);
        EXPECT_TRUE(made.ok()) << made.error().description.toStdString();
        // The passes are tested on the rows each test writes, without the
        // installation's sample survey rows.
        core::CloseDatabases(maker.app);
        RemoveSampleSurveyRows(base + u"/KVQPC32/KVQ/KVQPC.MDB");
    }
    return base;
}

// Copies files only, so an empty folder is not recreated. The source must come without a trailing
// slash: from "/a/prog", the file "/a/prog/KEYTABS/X.MDB" leaves "/KEYTABS/X.MDB" to append to the
// target.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }
}

}  // namespace

void HousekeepingTest::SetUp()
{
    const QString base = t.path(QStringLiteral("prog"));
    copyTree(installationTemplate(), base);
    core::Paths& p = t.app.paths;
    const QString root = base + u"/KVQPC32/";
    // The folder paths end in a slash because file names are appended to them directly.
    p.ProgramDir = base + u'/';
    p.WorkDir = root + u"KVQ/";
    p.DefaultDataDir = p.WorkDir;
    p.SurveyDbDir = p.WorkDir;
    p.AdminDbDir = p.WorkDir;
    p.KeyTablesDir = root + u"KEYTABS/";
    p.SurveyDbPath = p.WorkDir + u"KVQPC.MDB";
    p.AdminDbPath = p.WorkDir + u"KVQVW.MDB";
    p.KeyTablesDbPath = p.KeyTablesDir + u"KVQTABS.MDB";
    p.SchoolDirectoryDbPath = p.KeyTablesDir + u"SCHULVER.MDB";
    p.MainIniPath = p.WorkDir + u"KVQPC32.INI";
    // The links of the copies still name the files of the template.
    for (const QString& file : {p.SurveyDbPath, p.AdminDbPath}) {
        auto db = platform::db::Database::open(file);
        ASSERT_TRUE(db.ok());
        for (const platform::db::LinkInfo& link : db.value()->links()) {
            // Only the file name of the old link target is kept. A name found in the work folder
            // is linked there, any other in the key tables folder: KVQPC.MDB goes to KVQ/,
            // KVQTABS.MDB to KEYTABS/.
            const QString holding = p.WorkDir + QFileInfo(link.databasePath()).fileName();
            const QString target = QFile::exists(holding) ? holding
                                                          : p.KeyTablesDir + QFileInfo(link.databasePath()).fileName();
            ASSERT_TRUE(db.value()->setLinkConnect(link.name, platform::db::linkConnect(target, link.sourceTable)).ok());
        }
    }
    const platform::Status opened = core::OpenDatabases(t.app);
    ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
    login(QStringLiteral("100001"), QStringLiteral("G "));
    // Drops whatever was shown during setup, so messageTexts gives only what the test itself
    // causes.
    t.ui.messages.clear();
}

// The forms are compared as exact two-character codes, padded with a blank: "S " is a
// special-needs school, while "S" would fall through to the general flag. Exactly one of the five
// flags ends up true; "G " matches none of the four special kinds and so gives IsGeneralSchool.
void HousekeepingTest::login(const QString& schoolNumber, const QString& schoolForm)
{
    core::SchoolContext& s = t.app.school;
    s.CurrentSchoolNumber = schoolNumber;
    s.SchoolForm = schoolForm;
    s.IsVocationalCollege = schoolForm == u"BK" || schoolForm == u"SB";
    s.IsAdultEducationCollege = schoolForm == u"WB";
    s.IsWaldorfSchool = schoolForm == u"FW";
    s.IsSpecialNeedsSchool = schoolForm == u"S " || schoolForm == u"SK" || schoolForm == u"SG" || schoolForm == u"SR";
    s.IsGeneralSchool = !s.IsVocationalCollege && !s.IsAdultEducationCollege && !s.IsWaldorfSchool
                        && !s.IsSpecialNeedsSchool;
}

// A failed assertion leaves only this helper; the calling test runs on, already marked as failed.
void HousekeepingTest::exec(platform::db::Database& db, const QString& statement, const QVariantList& params)
{
    const auto r = db.execute(statement, params);
    ASSERT_TRUE(r.ok()) << statement.toStdString() << ": " << r.error().description.toStdString();
}

void HousekeepingTest::insert(platform::db::Database& db, const QString& table, const QStringList& columns,
                              const QVariantList& values)
{
    // Columns and values pair up by position, so unequal counts stop here before a statement is
    // built.
    ASSERT_EQ(columns.size(), values.size()) << table.toStdString();
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Two columns a and b give "INSERT INTO T (a, b) VALUES (?, ?)"; the values are bound, but
    // table and column names go into the text as they are.
    exec(db, u"INSERT INTO " + table + u" (" + columns.join(u", ") + u") VALUES (" + marks.join(u", ") + u')', values);
}

// No rows give an empty string. An error comes back as text, so a comparison with expected rows
// fails and shows it.
QString HousekeepingTest::rows(platform::db::Database& db, const QString& statement)
{
    auto opened = db.openRecordset(statement);
    if (!opened.ok())
        return u"error " + QString::number(opened.error().number);
    platform::db::Recordset& rs = *opened.value();
    QStringList lines;
    while (!rs.eof()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            if (platform::db::isNull(v))
                cells << QStringLiteral("<null>");
            else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                cells << platform::db::toDateTime(v)->date().toString(QStringLiteral("dd.MM.yyyy"));
            else if (v.typeId() == QMetaType::Double)
                cells << platform::db::numberText(v.toDouble());
            else
                cells << v.toString();
        }
        lines << cells.join(u'|');
        if (!rs.moveNext().ok())
            return QStringLiteral("error moving");
    }
    return lines.join(u';');
}

// One line for each table, such as "T: 1|x;2|y". The query sets no order, so rows appear as the
// database delivers them.
QString HousekeepingTest::dump(const QStringList& tables)
{
    QStringList parts;
    for (const QString& table : tables)
        parts << table + u": " + rows(u"SELECT * FROM " + table);
    return parts.join(u'\n');
}

QStringList HousekeepingTest::messageTexts() const
{
    QStringList texts;
    for (const auto& m : t.ui.messages)
        texts << m.text;
    return texts;
}

}  // namespace testing_support
