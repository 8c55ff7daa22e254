#include "ReaderTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "support/DatabaseFaults.h"
#include "transfer/reader/AddressRecordReader.h"
#include "transfer/reader/RecordFileText.h"

#include <gtest/gtest.h>

using namespace transfer::reader;
using testing_support::ReaderTest;
using testing_support::RecordLine;
using testing_support::kSchool;

namespace {

class AddressReaderTest : public ReaderTest {
public:
    AddressReaderTest()
    {
        asGymnasium(kSchool);
        for (const char* table : {"Satz02", "Satz88"})
            t.survey(u"DELETE FROM " + QLatin1String(table));
        t.admin(QStringLiteral("DELETE FROM VorgabeADR"));
    }

    ReaderCall callFor(const QString& version, const QStringList& lines)
    {
        values.FileVersionCode = version;
        m_text = RecordFileText(lines);
        return ReaderCall{t.app, m_text, values};
    }

    QStringList rows(platform::db::Database& db, const QString& statement, int columns)
    {
        return testing_support::RowTexts(db, statement, {kSchool}, columns);
    }

    QStringList addresses()
    {
        return rows(*t.app.db.SurveyDb,
                    QStringLiteral("SELECT B02MERKMAL, B02STR, B02ORT, B02SITZ, B02STA, B02ART, B02QUAL, B02KoRe, B02VOR, B02VORDAT, B02DAT, "
                                   "Format(geprüft, 'yyyy') FROM Satz02 WHERE zSNR = ? ORDER BY B02MERKMAL"),
                    12);
    }
    QStringList controls()
    {
        return rows(*t.app.db.SurveyDb, QStringLiteral("SELECT K88ADKZ, K88NSichtbar, K88S FROM Satz88 WHERE zSNR = ? ORDER BY K88ADKZ"), 3);
    }

private:
    RecordFileText m_text;
};

// A current address line: key, street, place, seat, state, kind, quality,
// easting, preset flag and year at their positions.
QString Address(const QString& key, const QString& street, const QString& state, const QString& kind, const QString& preset,
                const QString& presetYear, int length = 130)
{
    return RecordLine(QStringLiteral("02"), kSchool, length,
                      {{9, key}, {10, QStringLiteral("05111000")}, {18, street}, {68, QStringLiteral("40212")},
                       {73, QStringLiteral("Düsseldorf")}, {108, QStringLiteral("1")}, {109, state}, {111, kind},
                       {112, QStringLiteral("Q")}, {113, QStringLiteral("254123")}, {126, preset}, {127, presetYear}});
}

TEST_F(AddressReaderTest, VersionsAndModesOfTheDepartmentReading)
{
    values.ImportSource = 0;
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02STR) VALUES (?, 'A', 'Alte Straße')"), {kSchool});
    ReaderCall call = callFor(QStringLiteral("V730"), {Address(QStringLiteral("a"), QStringLiteral("Neue Straße"), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("0"), QString()),
                                                       Address(QStringLiteral("b"), QStringLiteral("Königsallee"), QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2020"))});
    ReadSatz02(call, false);
    // The found address is only stamped; the new one is cut whole, the first
    // year of its preset with it; no control rows from the main window. (Seat
    // and preset flag default to 0.)
    EXPECT_EQ(addresses(), (QStringList{QStringLiteral("A|Alte Straße|Null|0|Null|Null|Null|Null|0|Null|Null|1953"),
                                        QStringLiteral("B|Königsallee|Düsseldorf|1|70|3|Q|254123|1|2020|2023|1953")}));

    // A file of the version before: its line is read up to the preset flag.
    t.survey(QStringLiteral("DELETE FROM Satz02"));
    ReaderCall before = callFor(QStringLiteral("V720"), {Address(QStringLiteral("E"), QStringLiteral("Kö"), QStringLiteral("01"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2021"))});
    ReadSatz02(before, false);
    EXPECT_EQ(addresses(), QStringList{QStringLiteral("E|Kö|Düsseldorf|1|01|6|Q|254123|1|Null|2023|1953")});
    EXPECT_TRUE(controls().isEmpty());

    // A V640 file: positions 9 to 109 only.
    t.survey(QStringLiteral("DELETE FROM Satz02"));
    ReaderCall old = callFor(QStringLiteral("V640"), {RecordLine(QStringLiteral("02"), kSchool, 109, {{9, QStringLiteral("C")}, {18, QStringLiteral("Weg")}, {108, QStringLiteral("05")}})});
    ReadSatz02(old, false);
    EXPECT_EQ(addresses(), QStringList{QStringLiteral("C|Weg||0|05|Null|Null|Null|0|Null|Null|1953")});

    // From the addresses window: a new key letter gets a plain control row.
    values.ImportSource = 22;
    ReaderCall window = callFor(QStringLiteral("V730"), {Address(QStringLiteral("C"), QStringLiteral("X"), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("0"), QString()),
                                                         Address(QStringLiteral("D"), QStringLiteral("Y"), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("0"), QString())});
    ReadSatz02(window, false);
    EXPECT_EQ(controls(), QStringList{QStringLiteral("D|0|0")});
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

// An address whose control row cannot be added is rejected whole: stored
// alone it would count no pupils and nobody would know.
TEST_F(AddressReaderTest, AnAddressWhoseControlRowFailsIsRejectedWithIt)
{
    values.ImportSource = 22;
    testing_support::FailWritesTo(t.app.paths.SurveyDbPath, QStringLiteral("Satz88"), QStringLiteral("INSERT"),
                                  QStringLiteral("NEW.K88ADKZ = 'D'"));
    ReaderCall window = callFor(QStringLiteral("V730"), {Address(QStringLiteral("C"), QStringLiteral("X"), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("0"), QString()),
                                                         Address(QStringLiteral("D"), QStringLiteral("Y"), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("0"), QString())});
    ReadSatz02(window, false);
    EXPECT_EQ(controls(), QStringList{QStringLiteral("C|0|0")});
    ASSERT_EQ(addresses().size(), 1);
    EXPECT_TRUE(addresses().first().startsWith(QStringLiteral("C|X|")));
    ASSERT_EQ(rejected.size(), 1) << rejected.join(u'\n').toStdString();
}

TEST_F(AddressReaderTest, DefaultAddressesWithTheirYearAndControlRows)
{
    values.ReadingDefaultData = true;
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02STR) VALUES (?, 'Z', 'Bleibt')"), {kSchool});
    t.survey(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ) VALUES (?, 'Z')"), {kSchool});
    // Default data of another year: a message, nothing changes.
    const QString oldYear = Address(QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("2021"));
    ReaderCall refused = callFor(QString(), {oldYear});
    EXPECT_EQ(ReadDefaultAddresses(refused), 1);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Sie versuchen alte Adressen-Vorgabedaten einzulesen"));
    EXPECT_EQ(addresses().size(), 1);
    EXPECT_EQ(controls(), QStringList{QStringLiteral("Z|0|0")});

    // The right year: every text field with an apostrophe reaches VorgabeADR intact.
    const QString street = QStringLiteral("An't Kreuz's");
    const QStringList file{Address(QStringLiteral("A"), street, QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("2022")),
                           Address(QStringLiteral("B"), QStringLiteral("Im Hof"), QStringLiteral("01"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2015")),
                           Address(QStringLiteral("C"), QStringLiteral("O'Neill-Weg"), QStringLiteral("01"), QStringLiteral("6"), QStringLiteral("1"), QStringLiteral("2022")),
                           Address(QStringLiteral("D"), QStringLiteral("Am Markt"), QStringLiteral("01"), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("2017")),
                           Address(QStringLiteral("E"), QStringLiteral("Ring"), QStringLiteral("01"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("2022"))};
    ReaderCall call = callFor(QString(), file);
    EXPECT_EQ(ReadDefaultAddresses(call), 1);
    // A preset address of kind 5, 6 or 7 whose year (2017) lies before the
    // preset's is superseded: the address window does not list it, and its
    // control row is hidden with it. The same year, an older preset or
    // another kind leave it shown.
    EXPECT_EQ(controls(), (QStringList{QStringLiteral("A|0|0"), QStringLiteral("B|0|0"), QStringLiteral("C|1|0"),
                                       QStringLiteral("D|0|0"), QStringLiteral("E|0|0")}));
    EXPECT_EQ(rows(*t.app.db.AdminDb, QStringLiteral("SELECT B02MERKMAL, B02STR, B02DAT, B02VORDAT FROM VorgabeADR WHERE zSNR = ? ORDER BY B02MERKMAL"), 4),
              (QStringList{u"A|" + street + u"|2023|2022", QStringLiteral("B|Im Hof|2017|2015"), QStringLiteral("C|O'Neill-Weg|2017|2022"),
                           QStringLiteral("D|Am Markt|2017|2017"), QStringLiteral("E|Ring|2023|2022")}));
    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
}

}  // namespace
