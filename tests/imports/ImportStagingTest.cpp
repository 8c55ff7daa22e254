/*
 * Checks the steps that take a text file towards its staging table: naming its stem, testing its
 * header, listing its columns, deciding its character set and numbering the staged rows. The tests
 * that need files or tables work on an installed school of their own and write small files into
 * it. The character set decision also has side effects, an entry in the import context and at
 * times a rewritten file, so the calls of that test build on one another.
 */
#include "imports/ImportStaging.h"
#include "imports/ImportContext.h"

#include "ImportTestValues.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "support/InstalledSchool.h"

#include <QFile>

#include <gtest/gtest.h>

using testing_support::InstalledSchool;
using imports_testing::L;
using imports_testing::V;

namespace {

TEST(ImportStagingTest, FileStemIsTheNameBeforeItsFirstDot)
{
    // The stem ends at the first dot, not the last, so "Daten.2024.txt" gives "Daten". Both kinds
    // of path separator count, and a path ending in one has an empty stem.
    struct Case { const char* path; const char* stem; };
    const Case cases[] = {
        {"C:\\Daten\\UVD.txt", "UVD"},
        {"C:\\Import\\Daten.2024.txt", "Daten"},
        {"/home/schule/import/SIM.TXT", "SIM"},
        {"Adressen", "Adressen"},
        {"C:\\Ohne\\", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(imports::FileStem(QString::fromUtf8(c.path)), QString::fromUtf8(c.stem)) << c.path;
}

TEST(ImportStagingTest, HeaderTestsByKind)
{
    InstalledSchool t;
    struct Case { int kind; QByteArray firstLine; bool passes; };
    // Where a kind has a passing and a failing line, the pair marks its limit: a pupil header
    // needs "Status" beside "LfdNr" but in no particular case, and a record line needs digits
    // where "01ABCDEF" has letters.
    const Case cases[] = {
        {imports::kPupilFileHeader, "LfdNr;Status;Klasse", true},
        {imports::kPupilFileHeader, "lfdnr;status", true},
        {imports::kPupilFileHeader, "LfdNr;Klasse", false},
        {imports::kRecordFileHeader, "01100001xyz", true},
        {imports::kRecordFileHeader, "01ABCDEFxyz", false},
        {imports::kUvdTextHeader, "\"Klasse\";\"Fach\"", true},
        {imports::kUvdTextHeader, "Klasse;Fach", false},
        {imports::kAbiturHeader, "\"gks\";\"x\"", true},
        {imports::kAbiturHeader, "GKS;x", false},
        {imports::kExternDatHeader, "", true},
        {imports::kTeacherFileHeader, "61100001", true},
        {imports::kAddressFileHeader, "\"PLZ\";\"KEINSCHULBETRIEB\"", true},
        {imports::kAddressFileHeader, "PLZ;keinSchulbetrieb", false},
    };
    for (const Case& c : cases) {
        const QString path = t.writeFile(QStringLiteral("h.txt"), c.firstLine + "\r\nrest\r\n");
        EXPECT_EQ(imports::CheckImportFileHeader(c.kind, path), c.passes) << c.kind << " " << c.firstLine.constData();
    }
    // An unreadable file fails every test but the always-passing kinds.
    EXPECT_FALSE(imports::CheckImportFileHeader(imports::kPupilFileHeader, t.path(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(imports::CheckImportFileHeader(imports::kExternDatHeader, t.path(QStringLiteral("missing.txt"))));
}

TEST(ImportStagingTest, ColumnListsFollowTheHeaderTables)
{
    InstalledSchool t;
    // Pupil file: bare names, found also inside longer ones ("Klasse" in
    // "VOKlasse"), in the order of SIMKOPF.
    const QString pupils = t.writeFile(QStringLiteral("p.txt"), "VOKlasse;status;LfdNr\r\n");
    const QString list = imports::BuildImportColumnList(t.app, imports::kPupilColumns, pupils);
    // The file says "status"; contains minds the case, so this holds only if the list takes its
    // spelling from the table.
    EXPECT_TRUE(list.contains(u"Status"));
    EXPECT_TRUE(list.contains(u"LfdNr"));
    EXPECT_TRUE(list.contains(u"VOKlasse"));
    // Split first, because "Klasse" would also be found inside "VOKlasse" in the joined text.
    EXPECT_TRUE(list.split(QStringLiteral(", ")).contains(QStringLiteral("Klasse")));

    // Address file: quoted names only.
    const QString addresses =
        t.writeFile(QStringLiteral("a.txt"), "\"Ort\";\"plz\";Strasse;\"keinSchulbetrieb\"\r\n");
    // The file has Ort before plz, so the order and the capitals come from the table. Strasse
    // stands without quotes and does not appear.
    EXPECT_EQ(imports::BuildImportColumnList(t.app, imports::kAddressColumns, addresses),
              QStringLiteral("PLZ, Ort, keinSchulbetrieb"));
    // A kind without a column table gives an empty list, even for a header in which the address
    // kind finds names.
    EXPECT_EQ(imports::BuildImportColumnList(t.app, 5, addresses), QString());
    const QString none = t.writeFile(QStringLiteral("n.txt"), "\"X\";\"Y\"\r\n");
    EXPECT_EQ(imports::BuildImportColumnList(t.app, imports::kAddressColumns, none), QString());
}

TEST(ImportStagingTest, CharacterSetDecision)
{
    InstalledSchool t;
    // Bytes of both character sets follow the header. They show that the header alone decides, and
    // that a conversion leaves the later lines untouched.
    const QByteArray rest = "\r\n\x81\xE4;\xFC\r\n";

    // The "e" is written as \x65 because a hex escape swallows every hex digit after it; a plain
    // "e" would become part of \xE1.
    const QString dos = t.writeFile(QStringLiteral("dos.txt"), QByteArray("Stra\xE1\x65;Status") + rest);
    EXPECT_EQ(imports::DecideCharacterSet(t.app, dos, false), imports::CharsetDecision::Oem);
    EXPECT_EQ(imports::ImportContextOf(t.app).TextIsam.value(QStringLiteral("CharacterSet")), QStringLiteral("OEM"));
    EXPECT_EQ(t.readFile(dos), QByteArray("Stra\xE1\x65;Status") + rest);  // left as it is

    // The same file again, now with conversion asked for: the answer stays Oem, but \xE1 in the
    // header becomes \xDF.
    EXPECT_EQ(imports::DecideCharacterSet(t.app, dos, true), imports::CharsetDecision::Oem);
    EXPECT_EQ(t.readFile(dos), QByteArray("Stra\xDF\x65;Status") + rest);  // only the header converted

    const QString mixed = t.writeFile(QStringLiteral("mixed.txt"), QByteArray("\x81" "ber;\xFC\x62\x65r") + rest);
    // The header holds \x81 from one set and \xFC from the other. Even with false passed, the file
    // is rewritten: \x81 becomes \xFC and the \xFC already there stays, which is why the next
    // attempt finds one set only.
    EXPECT_EQ(imports::DecideCharacterSet(t.app, mixed, false), imports::CharsetDecision::Mixed);
    ASSERT_FALSE(t.ui.messages.isEmpty());
    EXPECT_EQ(t.ui.lastMessage().text,
              QStringLiteral("In dem Dateiheader wurden sowohl ASCII-, als auch ANSI-Zeichen gefunden. Bitte überprüfen "
                             "Sie Ihre Importdatei. Abbruch der Funktion."));
    EXPECT_EQ(t.readFile(mixed), QByteArray("\xFC\x62\x65r;\xFC\x62\x65r") + rest);
    // A second attempt with the repaired file passes.
    EXPECT_EQ(imports::DecideCharacterSet(t.app, mixed, false), imports::CharsetDecision::Ansi);
    EXPECT_EQ(imports::ImportContextOf(t.app).TextIsam.value(QStringLiteral("CharacterSet")), QStringLiteral("Ansi"));
}

TEST(ImportStagingTest, NumbersTheStagedRowsInTableOrder)
{
    InstalledSchool t;
    t.admin(QStringLiteral("DELETE FROM SIM"));
    ASSERT_TRUE(imports::NumberStagingRows(t.app, QStringLiteral("SIM")).ok());  // empty: nothing to do
    // Put in out of alphabetical order, so that c=1, a=2, b=3 can only come from the order of the
    // rows and not from a sort by LfdNr.
    for (const char* n : {"c", "a", "b"})
        t.admin(QStringLiteral("INSERT INTO SIM (LfdNr) VALUES (?)"), {QString::fromLatin1(n)});
    ASSERT_TRUE(imports::NumberStagingRows(t.app, QStringLiteral("SIM")).ok());
    auto numbers = t.app.db.AdminDb->firstColumn(QStringLiteral("SELECT LfdNr & '=' & SatzNr FROM SIM ORDER BY SatzNr"));
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(numbers.value(), V({"c=1", "a=2", "b=3"}));
}

}  // namespace
