#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolPartsReaders.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;

namespace {

const QString kSchool = QStringLiteral("100002");

class SchoolPartsTest : public ReaderTest {
public:
    SchoolPartsTest()
    {
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        asGymnasium(kSchool);
    }

    ReaderCall callFor(const QString& version, const QStringList& lines)
    {
        values.FileVersionCode = version;
        m_text = RecordFileText(lines);
        return ReaderCall{t.app, m_text, values};
    }

    QStringList rows(platform::db::Database& db, const QString& statement, int columns)
    {
        QStringList out;
        auto rs = db.openRecordset(statement, {kSchool});
        EXPECT_TRUE(rs.ok());
        if (!rs.ok())
            return out;
        for (auto s = rs.value()->moveFirst(); s.ok() && !rs.value()->eof(); s = rs.value()->moveNext()) {
            QStringList parts;
            for (int i = 0; i < columns; ++i) {
                const QVariant v = rs.value()->value(i);
                parts.append(platform::db::isNull(v) ? QStringLiteral("Null") : platform::db::toText(v));
            }
            out.append(parts.join(u'|'));
        }
        return out;
    }

private:
    RecordFileText m_text;
};

TEST_F(SchoolPartsTest, CommentsAreNumberedAfterTheSchoolsHighest)
{
    t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEG, B03KOMMENTAR) VALUES (?, ' 7', 'K81', 'alt')"), {kSchool});
    const QStringList file{RecordLine(QStringLiteral("03"), kSchool, 40, {{9, QStringLiteral("0001X98Die Zuwanderung, 'geschätzt'")}}),
                           RecordLine(QStringLiteral("03"), kSchool, 40, {{9, QStringLiteral("0002S49  Zweiter Kommentar")}})};
    // A V720 file: no comment is read.
    ReaderCall old = callFor(QStringLiteral("V720"), file);
    ReadSatz03(old);
    EXPECT_EQ(t.surveyCount(QStringLiteral("Satz03"), kSchool), 1);
    ReaderCall call = callFor(QStringLiteral("V730"), file);
    ReadSatz03(call);
    EXPECT_EQ(rows(*t.app.db.SurveyDb,
                   QStringLiteral("SELECT B03LfdNr, B03BELEG, B03belegname, B03KOMMENTAR, Format(geändert, 'dd.mm.yyyy hh:nn') "
                                  "FROM Satz03 WHERE zSNR = ? AND B03KOMMENTAR <> 'alt' ORDER BY B03LfdNr"),
                   5),
              (QStringList{QStringLiteral("8|X98|Zuwanderungsgeschichte|Die Zuwanderung, 'geschätzt'|12.12.2026 15:57"),
                           QStringLiteral("9|S49|SCD011|Zweiter Kommentar|12.12.2026 15:57")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

TEST_F(SchoolPartsTest, FurtherSchoolSectionsByTrackSchoolAndVersion)
{
    struct Case {
        const char* name;
        QString form;
        QString version;
        QString fields;  // positions 9-13
        QStringList expected;
    };
    const Case cases[] = {
        {"general school, V690, track without focus", QStringLiteral("GE"), QStringLiteral("V690"), QStringLiteral("a    "),
         {QStringLiteral("A|")}},
        {"the same in a V680 file", QStringLiteral("GE"), QStringLiteral("V680"), QStringLiteral("a    "), {}},
        {"general school, focus in capitals", QStringLiteral("GE"), QStringLiteral("V730"), QStringLiteral("B1 le"),
         {QStringLiteral("B1|LE")}},
        {"primary school without focus: never", QStringLiteral("G "), QStringLiteral("V730"), QStringLiteral("A    "), {}},
        {"no track school: the focus only", QStringLiteral("BK"), QStringLiteral("V730"), QStringLiteral("A  ES"),
         {QStringLiteral("|ES")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        t.app.school.SchoolForm = c.form;
        const QString line = RecordLine(QStringLiteral("04"), kSchool, 13, {{9, c.fields}});
        ReaderCall call = callFor(c.version, {line, line});
        ReadSatz04(call);
        EXPECT_EQ(rows(*t.app.db.SchoolDirectoryDb,
                       QStringLiteral("SELECT IIf(IsNull(SGL), '', SGL), IIf(IsNull(FSP), '', FSP) FROM WeitereSF WHERE SNR = ?"), 2),
                  c.expected);
    }
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

TEST_F(SchoolPartsTest, ContactPersonOnlyReplacedByALine)
{
    t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME) VALUES (?, 'Alt')"), {kSchool});
    ReaderCall none = callFor(QStringLiteral("V730"), {});
    ReadSatz05(none);
    const QString query = QStringLiteral("SELECT N05ANAME, N05ATNR, N05AEMAIL FROM Satz05 WHERE zSNR = ?");
    EXPECT_EQ(rows(*t.app.db.SurveyDb, query, 3), QStringList{QStringLiteral("Alt|Null|Null")});
    ReaderCall call = callFor(QStringLiteral("V730"),
                              {RecordLine(QStringLiteral("05"), kSchool, 168,
                                          {{9, QStringLiteral(" Jürgen O'Brien")}, {64, QStringLiteral("0211 12")}, {89, QStringLiteral("j@x.example")}})});
    ReadSatz05(call);
    EXPECT_EQ(rows(*t.app.db.SurveyDb, query, 3), QStringList{QStringLiteral("Jürgen O'Brien|0211 12|j@x.example")});
}

TEST_F(SchoolPartsTest, ImportLogOfOneFormAndThePurgeOfEarlierYears)
{
    t.app.startup.PresetFileSetting = QStringLiteral("23");
    const QString insert = QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg, I20SVS, I20SVSVR, I20IDAT, I20IUHR) VALUES (?, ?, ?, ?, ?, '0900')");
    t.survey(QStringLiteral("DELETE FROM Satz20"));
    t.survey(insert, {kSchool, QStringLiteral("KLD"), QStringLiteral("Alt"), QStringLiteral("1"), QStringLiteral("150322")});
    t.survey(insert, {kSchool, QStringLiteral("KLD"), QStringLiteral("Alt"), QStringLiteral("2"), QStringLiteral("300423")});
    t.survey(insert, {kSchool, QStringLiteral("KLD   "), QStringLiteral("Schulverwaltung     "), QStringLiteral("5.1                 "),
                      QStringLiteral("010523")});
    const auto log = [&](const QString& school, const QString& form, const QString& software, const QString& date) {
        return RecordLine(QStringLiteral("20"), school, 64,
                          {{9, form.leftJustified(6)}, {15, software.leftJustified(20)}, {35, QStringLiteral("5.1")}, {55, date}, {61, QStringLiteral("1015")}});
    };
    const QStringList file{log(kSchool, QStringLiteral("KLD"), QStringLiteral("Schulverwaltung"), QStringLiteral("121226")),
                           log(kSchool, QStringLiteral("KLD"), QStringLiteral("Neu's Programm"), QStringLiteral("121226")),
                           log(kSchool, QStringLiteral("LID"), QStringLiteral("Lehrer"), QStringLiteral("121226")),
                           log(QStringLiteral("100003"), QStringLiteral("KLD"), QStringLiteral("Fremd"), QStringLiteral("121226"))};
    const QString query = QStringLiteral("SELECT Trim(I20Beleg), Trim(I20SVS), I20IDAT FROM Satz20 WHERE zSNR = ? ORDER BY I20SVS");
    // Another form code reads and removes nothing.
    ReaderCall abi = callFor(QStringLiteral("V730"), file);
    ReadSatz20(abi, QStringLiteral("ABI"));
    EXPECT_EQ(rows(*t.app.db.SurveyDb, query, 3).size(), 3);
    ReaderCall call = callFor(QStringLiteral("V730"), file);
    ReadSatz20(call, QStringLiteral("KLD"));
    EXPECT_EQ(rows(*t.app.db.SurveyDb, query, 3),
              (QStringList{QStringLiteral("KLD|Neu's Programm|121226"), QStringLiteral("KLD|Schulverwaltung|010523")}));
}

}  // namespace
