// Whole record files with every record type: the delivery file of a
// gymnasium, the department data of a vocational college with its listing,
// the delivery file of an adult-education college listed as a hospital
// school and the school-authority file of a closing school, each compared
// with its golden file.
#include "RecordFileFixture.h"
#include "SurveyRows.h"

#include "platform/base/Text.h"
#include "support/GoldenFiles.h"
#include "transfer/RecordFile.h"
#include "transfer/RecordOrder.h"

#include <QDir>

#include <gtest/gtest.h>

using testing_support::ExpectGoldenFile;
using testing_support::RecordFileTest;
using testing_support::surveyRows;
using namespace transfer;

namespace {

// The record types of a file's lines, each once, in their order.
QStringList distinctRecordTypesOf(const QByteArray& bytes)
{
    // The type is the first two bytes of a line. removeDuplicates keeps the first occurrence, so
    // the result follows the order in which types first appear: lines starting 51, 54, 54, 51 give
    // "51 54". A type that comes back later in the file leaves no trace here; the golden
    // comparison has to catch that.
    QStringList types;
    for (const QByteArray& line : platform::text::splitLines(bytes))
        types.append(QString::fromLatin1(line.left(2)));
    types.removeDuplicates();
    return types;
}

// Starts from emptied survey tables that a test then fills in a fixed sequence: choose the school
// type, call addSchoolRows and addSurveyRows with the same school number, set the export switches,
// then call WriteRecordFile. The survey rows are the same whatever the school type, so the golden
// files mainly show how school type and kind of file change the outcome.
class FullRecordFileTest : public RecordFileTest {
public:
    FullRecordFileTest()
    {
        // Rows the base fixture may have left would show up in the golden files, so each table
        // that addSurveyRows fills is emptied first. Type 86 has no table in this list: its values
        // sit in the K86 columns of Satz82. A new survey table used below belongs in this list
        // too.
        for (const char* table : {"Satz51", "Satz54", "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66",
                                  "Satz67", "Satz68", "Satz71", "Satz81", "Satz82", "Satz83", "Satz84", "Satz85",
                                  "Satz87", "Satz88", "Satz89", "Satz90", "Satz93", "Satz94", "Satz95", "Satz96",
                                  "Satz97", "Satz98"})
            surveyRows(t, u"DELETE FROM " + QLatin1String(table));
        // Emptied as well, so that a school counts as listed here only if the test itself inserts
        // a row.
        t.directory(QStringLiteral("DELETE FROM WeitereSF"));
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
    }

    // Rows of every survey table of the record file beyond the school data.
    void addSurveyRows(const QString& school)
    {
        // Bind values for the statements with a single placeholder, the rows that hang on the
        // school and not on a class, track or teacher.
        const QVariantList s{school};
        // Leavers: two tracks, one with two detail rows.
        surveyRows(t, QStringLiteral("INSERT INTO Satz51 (zSNR, V51JG, V51SFZ, V51SGL, V51FKNEU, V51FSP, V51SBH, V5191, "
                                "V5191W, V5192, V5193, V5194W, V51MEMO, V51BEST, V51JAHR, V51Vorgabe, V51Sort) VALUES "
                                "(?, '10', 'A', 'A01', '10501', 'LE', -1, 12, 5, 3, 1, 2, 'Bemerkung\r\nzweite Zeile', "
                                "'1', '2023', 0, 1)"),
                 s);
        // The id of the track just inserted, for its detail rows. Max() finds it because ids rise
        // with each insert, so this has to run before the second track goes in.
        const QVariant track = t.surveyValue(QStringLiteral("SELECT Max(V51SatzID) FROM Satz51"));
        // Inserted second but with V51Sort 0 against 1 for the first track, so insertion order and
        // sort order differ. The columns left out stay unset, which gives the writer a sparse row
        // next to a full one.
        surveyRows(t, QStringLiteral("INSERT INTO Satz51 (zSNR, V51JG, V51SGL, V5191, V51Vorgabe, V51Sort) VALUES "
                                "(?, '09', 'A01', 4, -1, 0)"),
                 s);
        // Both rows name the same track. The second leaves V5462W Null beside a filled V5462, so a
        // missing part count is covered as well as a given one.
        surveyRows(t, QStringLiteral("INSERT INTO Satz54 (zSNR, V54Satz51ID, V54AART, V54JAHRG, V54NAT, V5462, V5462W, V54AS) "
                                "VALUES (?, ?, '8', '2006', '000', 7, 3, 0), (?, ?, '12', '2005', '160', 1, NULL, 0)"),
                 {school, track, school, track});
        // Teachers with their detail rows.
        surveyRows(t, QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, "
                                "L61NAT, L61RV, L61BA, L61AND, L61PS, L61EUNT, L61EUVD) VALUES "
                                "(?, 'mül', 'Müller', 'Jürgen', '5', '11', '1970', 'M', '000', 'B', 'V', '1', 25.5, "
                                "23.75, 24), (?, 'ab', 'Abel', 'Anna', '', NULL, '1985', 'W', '160', 'A', 'T', '2', 12, "
                                "-1, NULL)"),
                 {school, school});
        // Detail rows name their teacher by id and code.
        const QVariant mul = t.surveyValue(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE L61LEHK = 'mül'"));
        // Both teachers come from one INSERT, so Max() could find just one of them; the code tells
        // them apart.
        const QVariant ab = t.surveyValue(QStringLiteral("SELECT L61SatzID FROM Satz61 WHERE L61LEHK = 'ab'"));
        // Placeholders come in pairs of school and teacher id, while the code stands in the SQL
        // text. Id and code must name the same teacher: mul goes with 'mül', ab with 'ab'. The
        // inserts up to Satz68 follow the same pattern.
        surveyRows(t, QStringLiteral("INSERT INTO Satz62 (zSNR, L62Satz61ID, L62LEHK, L62LA) VALUES (?, ?, 'mül', '12'), "
                                     "(?, ?, 'ab', '21')"),
                   {school, mul, school, ab});
        surveyRows(t, QStringLiteral("INSERT INTO Satz63 (zSNR, L63Satz61ID, L63LEHK, L63FR, L63FRQ) VALUES (?, ?, 'ab', 'D', '1')"),
                   {school, ab});
        surveyRows(t, QStringLiteral("INSERT INTO Satz64 (zSNR, L64Satz61ID, L64LEHK, L64LB, L64LBQ) VALUES (?, ?, 'mül', 'MA', '2')"),
                   {school, mul});
        surveyRows(t, QStringLiteral("INSERT INTO Satz65 (zSNR, L65Satz61ID, L65LEHK, L65ES, L65EG) VALUES (?, ?, 'mül', 1.5, 'SL')"),
                   {school, mul});
        surveyRows(t, QStringLiteral("INSERT INTO Satz66 (zSNR, L66Satz61ID, L66LEHK, L66VSTD, L66VG) VALUES (?, ?, 'ab', 2, '1')"),
                   {school, ab});
        surveyRows(t, QStringLiteral("INSERT INTO Satz67 (zSNR, L67Satz61ID, L67LEHK, L67WSTD, L67WG) VALUES (?, ?, 'ab', 0.5, '20')"),
                   {school, ab});
        // The two rows differ in aktiv, -1 for 'mül' and 0 for 'ab', so the golden files pin down
        // how both values are treated.
        surveyRows(t, QStringLiteral("INSERT INTO Satz68 (zSNR, L68Satz61ID, L68LEHK, L68STUFE, L68ESTD, aktiv) VALUES "
                                     "(?, ?, 'mül', 'S1', 20, -1), (?, ?, 'ab', 'P', 3, 0)"),
                   {school, mul, school, ab});
        // A teaching unit with a pupil and a team-teaching follow line.
        const QString line = QStringLiteral(
            "INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71ZM, U71JG, U71P, U71FACH, U71LEHK, U71WST, U71S, U71SW) "
            "VALUES (?, '0001', ?, ?, '05', 'a', 'D', ?, 4, 28, 13)");
        // The four placeholders are school, U71UEFZ, U71ZM and U71LEHK. All three lines share unit
        // '0001', class and subject; they differ in the line number, the mark and, for the last
        // one, the teacher.
        surveyRows(t, line, {school, QStringLiteral("1"), QStringLiteral("H"), QStringLiteral("mül")});
        surveyRows(t, line, {school, QStringLiteral("3"), QStringLiteral("F"), QStringLiteral("mül")});
        // The line numbers 1, 3 and 6 leave gaps, so output that assumed consecutive numbers would
        // differ from the golden files.
        surveyRows(t, line, {school, QStringLiteral("6"), QStringLiteral("T"), QStringLiteral("ab")});
        // Two classes with their child rows and sheets.
        const QString cls = QStringLiteral(
            "INSERT INTO Satz81 (zSNR, K81KLAK, K81TK, K81XYKL, K81SGL, K81FK, K81KART, K81JGT, K81OF, K81FSP, K81SBH, "
            "K81LEHK, K81S, K81SW, K81AL, K81ALW, K81ADKZ, K81SORT, K81JG, K81P) VALUES "
            "(?, ?, ?, ?, ?, '10501', '01', ?, ?, ?, ?, 'mül', ?, ?, 2, 1, 'A', 1, ?, ?)");
        // Thirteen values in the order of the question marks; the columns between them have
        // literals in the SQL text. For this class they end with K81FSP Null, K81SBH false, K81S
        // 27, K81SW 14, K81JG '05' and K81P 'a'. A default QVariant is bound as Null.
        surveyRows(t, cls, {school, QStringLiteral("05A"), QStringLiteral("01"), QStringLiteral("K5A"), QStringLiteral("A02"),
                       QStringLiteral("05"), QStringLiteral("V"), QVariant(), false, 27, 14, QStringLiteral("05"),
                       QStringLiteral("a")});
        // Read before the second class is inserted, since Max() would then return that one. Child
        // rows with 'K5A' must use this id.
        const QVariant a = t.surveyValue(QStringLiteral("SELECT Max(K81SatzID) FROM Satz81"));
        // The counterpart to the first class: K81TK is Null, while K81FSP is set and K81SBH is
        // true.
        surveyRows(t, cls, {school, QStringLiteral("06B"), QVariant(), QStringLiteral("K6B"), QStringLiteral("621"),
                       QStringLiteral("06"), QStringLiteral("T"), QStringLiteral("KR"), true, 12, 5,
                       QStringLiteral("06"), QStringLiteral("b")});
        // The id of 'K6B', now the highest. Its child rows leave the part column Null or out, like
        // the class itself.
        const QVariant b = t.surveyValue(QStringLiteral("SELECT Max(K81SatzID) FROM Satz81"));
        // K82KLAKX joins class code and part in lower case: '05A' with '01' gives '05a01', '06B'
        // without a part gives '06b'. The K86 columns at the end feed record type 86, which has no
        // table of its own; they are filled for the first row and Null for the second.
        surveyRows(t, QStringLiteral("INSERT INTO Satz82 (zSNR, K82KLAKX, K82XYKL, K82TK, K82SNR, K82SF, K82KART, K82GSEM, "
                                "K82S, K82SW, K82AL, K82ALW, K86OHNE, K866M, K8612M, K8618M, K82Satz81ID) VALUES "
                                "(?, '05a01', 'K5A', '01', '123456', 'B07', '02', 'GY', 10, 5, 1, 0, 2, 3, 4, 1, ?), "
                                "(?, '06b', 'K6B', NULL, '100001', 'G', '01', NULL, 12, 5, 0, 0, NULL, NULL, NULL, NULL, ?)"),
                 {school, a, school, b});
        surveyRows(t, QStringLiteral("INSERT INTO Satz83 (zSNR, K83KLAKX, K83XYKL, K83TK, K83NAT, K83AL, K83ALW, K83Satz81ID) "
                                "VALUES (?, '05a01', 'K5A', '01', '160', 2, 1, ?)"),
                 {school, a});
        surveyRows(t, QStringLiteral("INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW, K84X95, K84X95W, K84X96, K84DIV) "
                                "VALUES (?, 39, 19, 2, 1, 5, 5, 3, 1)"),
                 s);
        // Non-zero counts, so this row is delivered, unlike the row of zeros that the vocational
        // college test adds.
        surveyRows(t, QStringLiteral("INSERT INTO Satz85 (zSNR, K85KLAKX, K85XYKL, K85TK, K85BET, K85TR, K85Satz81ID) "
                                "VALUES (?, '05a01', 'K5A', '01', 4, 2, ?)"),
                 {school, a});
        surveyRows(t, QStringLiteral("INSERT INTO Satz87 (zSNR, K87KLAKX, K87OF, K87BS, K87Satz81ID) VALUES (?, '06b', 'G', 6, ?)"),
                 {school, b});
        surveyRows(t, QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'a', 1)"), s);
        // Satz89 and Satz90 are both filled for every school, and the school decides which is
        // delivered: the gymnasium's file has 90 but no 89, the adult-education college's has 89
        // but no 90.
        surveyRows(t, QStringLiteral("INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS) VALUES (?, 2.5, 12, 1.25)"), s);
        surveyRows(t, QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFKGR, X90DFKTI, X90DFGTI, X90BF) VALUES (?, 1, 14, 12, -1)"),
                 s);
        // The second leaver has a Null grade on purpose; the gymnasium test checks that the export
        // turns it into "0,0". The first keeps a real grade, '1,7', for comparison.
        surveyRows(t, QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93JG, X93SGL, X93ABGART, X93GEB, X93MW, X93F1, X93F1A, "
                                "X93F1T, X93NOTE, X93NAT, X93STAT) VALUES (?, '1', 'Q2', 'A01', '05', '2005', '3', 'd', "
                                "'S', 'L', '1,7', '000', '1'), (?, '2', 'Q2', 'A01', '05', '2004', '4', 'm', 'M', 'G', "
                                "NULL, '160', '1')"),
                 {school, school});
        surveyRows(t, QStringLiteral("INSERT INTO Satz94 (zSNR, X94Satz81ID, X94KLAKX, X94XYKL, X94TK, X94PLZ, X94GMKZ, X94S, "
                                "X94WO) VALUES (?, ?, '05a01', 'K5A', '01', '40212', '05111000', 20, 'Düsseldorf')"),
                 {school, a});
        surveyRows(t, QStringLiteral("INSERT INTO Satz95 (zSNR, X95Satz81ID, X95KLAKX, X95XYKL, X95TK, X95JAHR, X95NAT, X95S, "
                                "X95SW) VALUES (?, ?, '06b', 'K6B', NULL, '2013', '160', 3, 1)"),
                 {school, b});
        surveyRows(t, QStringLiteral("INSERT INTO Satz96 (zSNR, X96Satz81ID, X96KLAKX, X96XYKL, X96TK, X96AO, X96GMKZ, X96S) "
                                     "VALUES (?, ?, '05a01', 'K5A', '01', 'Köln', '05315000', 4)"),
                   {school, a});
        surveyRows(t, QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTW) VALUES (?, 'J', 10, 8)"), s);
        surveyRows(t, QStringLiteral("INSERT INTO Satz98 (zSNR, X98Satz81ID, X98KLAKX, X98XYKL, X98TK, X98SORT, X98PER, X98ZG, "
                                     "X98SIE, X98NDVS) VALUES (?, ?, '05a01', 'K5A', '01', 1, 3, 2, 1, 0)"),
                   {school, a});
    }
};

// Checks the layouts without writing a file. Each type is looked up by its two characters, and its
// layout must report the same type, the expected line length and no gaps. Length alone would not
// reveal a hole between two fields, hence the separate check. Changing a field's width means
// changing the number in this table as well.
TEST_F(FullRecordFileTest, EveryLayoutFillsItsLineWithoutGaps)
{
    const std::pair<const char*, int> lengths[] = {
        {"51", 184}, {"54", 43}, {"61", 104}, {"62", 14}, {"63", 15}, {"64", 15}, {"65", 22}, {"66", 22},
        {"67", 22},  {"68", 21}, {"71", 58},  {"81", 63}, {"82", 45}, {"83", 25}, {"84", 128}, {"85", 22},
        {"86", 41},  {"87", 19}, {"88", 13},  {"89", 38}, {"90", 129}, {"93", 84}, {"94", 31}, {"95", 29},
        {"96", 26},  {"97", 33}, {"98", 36}};
    for (const auto& [type, length] : lengths) {
        // The lookup yields a null pointer for a type without a writer. ASSERT_NE ends the test
        // there, before the next lines dereference it; the checks after it use EXPECT so that one
        // run reports all wrong layouts.
        const RecordWriterDef* writer = FindRecordWriter(QLatin1String(type));
        ASSERT_NE(writer, nullptr) << type;
        EXPECT_EQ(writer->layout->recordType(), QLatin1String(type));
        EXPECT_EQ(writer->layout->lineLength(), length) << type;
        EXPECT_EQ(writer->layout->gaps(), QString()) << type;
    }
    // Every record type of the full order has its writer.
    t.app.options.ResidenceSheetOption = true;
    t.app.options.AgeStructureOption = true;
    // Goes beyond the table above: types such as 00 to 43 have no length listed, but if they are
    // in the order they still need a writer.
    for (const QString& type : RecordTypesInOrder(t.app, false))
        EXPECT_NE(FindRecordWriter(type), nullptr) << type.toStdString();
}

// The widest of the four files. The export also writes back to the survey: the Null grade of
// leaver '2' is stored as "0,0" by the time the file is finished, which is why the table is read
// again at the end.
TEST_F(FullRecordFileTest, GoldenDeliveryFileOfAGymnasium)
{
    asGymnasium();
    addSchoolRows(QStringLiteral("100002"));
    addSurveyRows(QStringLiteral("100002"));
    t.app.DeliveryExport = true;
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DeliveryFile));
    const QByteArray bytes = readBytes(deliveryFile());
    ExpectGoldenFile(QStringLiteral("transfer/gy-full-delivery.txt"), bytes);
    // Names the missing or misplaced type where the golden comparison only shows differing bytes.
    // The memo of the first Satz51 row contains a line break; if it reached the file as it is,
    // "zw" from "zweite Zeile" would turn up here as a type.
    EXPECT_EQ(distinctRecordTypesOf(bytes).join(u' '),
              QStringLiteral("00 01 02 03 04 05 20 42 43 51 54 61 62 63 64 65 66 67 68 "
                             "71 81 82 83 84 85 86 87 88 90 93 94 95 96 97 98"));
    EXPECT_TRUE(t.ui.messages.isEmpty());
    // The grades were normalised before record 93: a Null grade is "0,0".
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT X93NOTE FROM Satz93 WHERE X93SLN = '2'")), QStringLiteral("0,0"));
}

// Covers three results of one call: the data file, the listing beside it and the renumbered
// classes in the survey. 'K6B' starts with the code '06B' and ends with "0002", as the second of
// two designations after 'K5A'.
TEST_F(FullRecordFileTest, GoldenDepartmentDataOfAVocationalCollegeWithItsListing)
{
    asVocationalCollege();
    addSchoolRows(QStringLiteral("100005"));
    addSurveyRows(QStringLiteral("100005"));
    // An empty training row is not delivered.
    surveyRows(t, QStringLiteral("INSERT INTO Satz85 (zSNR, K85KLAKX, K85XYKL, K85BET, K85TR) VALUES ('100005', 'x', 'K6B', 0, 0)"));
    // Both mode switches go together with the DepartmentDataFile argument and have to be set
    // before the call.
    t.app.DepartmentMode = true;
    t.app.DepartmentDataMode = true;
    const QString chosen = t.path(QStringLiteral("bk-voll.txt"));
    // Answers the file dialog in advance, so it must precede the call; the data is then read from
    // this path and not from deliveryFile().
    t.ui.queueFile(chosen);
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DepartmentDataFile));
    ExpectGoldenFile(QStringLiteral("transfer/bk-full-department-data.txt"), readBytes(chosen));
    // The listing is not written to the chosen path but under a fixed name in the data folder.
    ExpectGoldenFile(QStringLiteral("transfer/bk-full-department-data-listing.txt"),
                     readBytes(t.app.paths.DefaultDataDir + u"EXPORT.TXT"));
    // The classes were numbered by designation before the class records.
    EXPECT_EQ(t.surveyValue(QStringLiteral("SELECT K81KLAK FROM Satz81 WHERE K81XYKL = 'K6B'")), QStringLiteral("0002"));
    // The size is asserted first because the next line reads element 0.
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Hinweis"));
}

TEST_F(FullRecordFileTest, GoldenDeliveryFileOfAnAdultEducationCollegeListedAsHospitalSchool)
{
    asAdultEducationCollege();
    addSchoolRows(QStringLiteral("100006"));
    addSurveyRows(QStringLiteral("100006"));
    // The constructor emptied this table, so this row alone makes the school a listed one. It must
    // carry the same school number as the survey rows and be there before the file is written.
    t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES ('100006', 'KR')"));
    ASSERT_TRUE(WriteRecordFile(t.app, menus, DeliveryFile));
    const QByteArray bytes = readBytes(deliveryFile());
    ExpectGoldenFile(QStringLiteral("transfer/wb-hospital-delivery.txt"), bytes);
    // Satz90 does have a row for this school, so its absence is a decision of the export and not a
    // lack of data. The same goes for 89 in the gymnasium's file.
    EXPECT_FALSE(distinctRecordTypesOf(bytes).contains(QStringLiteral("90")));
    EXPECT_TRUE(distinctRecordTypesOf(bytes).contains(QStringLiteral("89")));
}

// Uses the same rows as the gymnasium's delivery file, so the much shorter list of types comes
// from the closing flag together with the school-authority target. Of the survey records only 51,
// 54 and 93 remain.
TEST_F(FullRecordFileTest, GoldenSchoolAuthorityFileOfAClosingSchool)
{
    asGymnasium();
    t.app.school.SchoolIsClosing = true;
    addSchoolRows(QStringLiteral("100002"));
    addSurveyRows(QStringLiteral("100002"));
    t.app.SchoolAuthorityExport = true;
    const QString chosen = t.path(QStringLiteral("traeger-voll.txt"));
    t.ui.queueFile(chosen);
    ASSERT_TRUE(WriteRecordFile(t.app, menus, SchoolAuthorityFile));
    const QByteArray bytes = readBytes(chosen);
    ExpectGoldenFile(QStringLiteral("transfer/closing-full-school-authority.txt"), bytes);
    // An exact list and not a search for single types, so an extra record type going to the school
    // authority fails the test too.
    EXPECT_EQ(distinctRecordTypesOf(bytes).join(u' '), QStringLiteral("00 01 03 04 05 20 51 54 93"));
}

}  // namespace
