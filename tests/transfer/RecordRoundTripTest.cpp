// The writer and the reader of each record type agree field for field: the
// school's rows written to a record file and read back from it into the
// emptied table come back with the values they had, in every column the
// record type's layout names. The values are those a school stores; a column
// the file does not carry as stored is named with its reason.
#include "ReaderTestSupport.h"
#include "SurveyRows.h"

#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "platform/db/StatementRow.h"
#include "transfer/layouts/RecordLayouts.h"
#include "transfer/reader/AbiturRecordReader.h"
#include "transfer/reader/AddressRecordReader.h"
#include "transfer/reader/ClassChildReaders.h"
#include "transfer/reader/ClassRecordReader.h"
#include "transfer/reader/LeaverRecordReaders.h"
#include "transfer/reader/SchoolDataReaders.h"
#include "transfer/reader/SchoolPartsReaders.h"
#include "transfer/reader/SchoolRecordReader.h"
#include "transfer/reader/SchoolSheetReaders.h"
#include "transfer/reader/SchoolTotalsReader.h"
#include "transfer/reader/SheetRecordReaders.h"
#include "transfer/reader/TeacherRecordReaders.h"
#include "transfer/reader/TeachingRecordReader.h"
#include "imports/DepartmentDataImport.h"
#include "platform/base/Text.h"
#include "platform/ini/IniFile.h"
#include "plausi/SchoolFormContext.h"
#include "school/AttachedSchoolForms.h"
#include "school/SchoolMasterData.h"
#include "surveys/lid/TeacherHours.h"
#include "surveys/scd011/ClassPupilSums.h"
#include "startup/StartupRepairs.h"
#include "surveys/kld/ClassGridValidation.h"
#include "surveys/kld/ClassNumbering.h"
#include "core/housekeeping/Relinking.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/SchoolPartsReaders.h"
#include "support/LargeVocationalCollege.h"
#include "support/SampleSurveyRows.h"
#include "transfer/DeliveryFileReading.h"
#include "transfer/RecordFile.h"
#include "transfer/reader/DepartmentDataReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace transfer::reader;
using testing_support::Reader;

enum class School { Primary, Gymnasium, Vocational, Waldorf, AdultEducation };

struct RoundTrip {
    const char* type;
    School school;
    const char* table;
    // The school's rows of the record type and of the parents they hang on
    // ("?" the school number), the parents first.
    QStringList rows;
    Reader reader;
    bool deleteFirst;
    // The order the rows are compared in.
    const char* order;
    // Columns of the layout whose values the file does not carry as stored
    // (the reason in a comment at the case).
    QStringList notCarried;
    // Rows of the school directory the writer asks for.
    QStringList directoryRows;
};

// The columns the layout's fields hold, each once.
QStringList LayoutColumns(const transfer::RecordLayout& layout)
{
    QStringList columns;
    for (const transfer::FieldDef& field : layout.fields()) {
        const QString column = QString::fromUtf16(field.source);
        if (column.isEmpty() || column.compare(u"zSNR", Qt::CaseInsensitive) == 0
            || columns.contains(column, Qt::CaseInsensitive))
            continue;
        columns.append(column);
    }
    return columns;
}

// The rows of a statement as texts, each "column=value | ...": Null and
// blanks alike, as the fixed widths carry them; Yes/No columns as 1 or 0.
QStringList RowsAsTexts(platform::db::Recordset& r, const QStringList& columns)
{
    QStringList out;
    for (auto s = r.moveFirst(); s.ok() && !r.eof(); s = r.moveNext()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = r.value(i);
            QString text = platform::db::isNull(v) ? QString() : platform::db::toText(v).trimmed();
            if (r.fieldType(i) == platform::db::FieldType::Boolean)
                text = platform::db::toBool(v) ? QStringLiteral("1") : QStringLiteral("0");
            row.append(columns[i] + u'=' + text);
        }
        out.append(row.join(u" | "));
    }
    return out;
}

class RecordRoundTripTest : public testing_support::ReaderTest {
public:
    void asSchool(School school)
    {
        switch (school) {
        case School::Primary: asPrimarySchoolOfCompound(); break;
        case School::Gymnasium: asGymnasium(); break;
        case School::Vocational: asVocationalCollege(); break;
        case School::Waldorf: asWaldorfSchool(); break;
        case School::AdultEducation: asAdultEducationCollege(); break;
        }
    }

    // The school's rows as texts (RowsAsTexts).
    QStringList snapshot(const QString& table, const QStringList& columns, const QString& order)
    {
        auto rs = t.app.db.SurveyDb->openRecordset(u"SELECT " + columns.join(u", ") + u" FROM " + table
                                                       + u" WHERE zSNR = ? ORDER BY " + order,
                                                   {t.app.school.CurrentSchoolNumber});
        EXPECT_TRUE(rs.ok()) << table.toStdString();
        if (!rs.ok())
            return {};
        return RowsAsTexts(*rs.value(), columns);
    }
};

// The class rows the class sheets and detail records hang on.
const QString kClasses = QStringLiteral(
    "INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81SGL, K81KART, K81JGT, K81S, K81SW, K81AL, K81ALW, "
    "K81SORT, K81JG, K81P) VALUES (1, ?, '05A', '', 'A01', '01', '05', 20, 10, 1, 0, 1, '05', 'A'), "
    "(2, ?, '05B', '01', 'A01', '01', '05', 12, 6, 0, 0, 2, '05', 'B')");
const QString kVocationalClasses = QStringLiteral(
    "INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81XYKL, K81SGL, K81KART, K81JGT, K81S, K81SW, K81AL, "
    "K81ALW, K81SORT) VALUES (1, ?, '0001', 'A', 'FOS11', 'A01', '01', '11', 20, 10, 1, 0, 1), "
    "(2, ?, '0002', 'B', 'HBFS', 'A04', '01', '12', 12, 6, 0, 0, 2)");
const QString kTeacher = QStringLiteral(
    "INSERT INTO Satz61 (L61SatzID, zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, L61NAT, L61RV, "
    "L61BA, L61AND, L61PS, L61EUNT, L61EUVD) VALUES (1, ?, 'MÜL', 'Müller-Lüdenscheidt', 'Anna Maria', '07', '03', "
    "'1975', 'W', '000', 'E', '01', 'A', 25.5, 2.25, 1.5)");
const QString kTracks = QStringLiteral(
    "INSERT INTO Satz51 (V51SatzID, zSNR, V51JG, V51SFZ, V51SGL, V51FKNEU, V51FSP, V51FSP2, V51SBH, V5191, V5191W, "
    "V5192, V5192W, V5193, V5193W, V5194, V5194W, V51MEMO, V51BEST, V51JAHR, V51VORGABE, V51SORT) VALUES "
    "(1, ?, '10', ' ', 'A01', '10101', 'LE', 'SQ', 0, 3, 1, 2, 1, 4, 2, 1, 0, 'Abgänger der Klasse 10', '1', "
    "'2025', 0, 1), "
    "(2, ?, '09', ' ', 'A01', '20202', 'ES', 'KM', -1, 0, 0, 1, 0, 0, 0, 2, 1, 'Förderschule', '0', '2025', -1, 2)");

// Every record type the program writes and reads by its layout. A reader
// with a mode that replaces the school's rows reads in it, so that every
// line is a row of its own as it was written.
const RoundTrip kRoundTrips[] = {
    {"01", School::Primary, "Satz01",
     {QStringLiteral(
         "INSERT INTO Satz01 (zSNR, B01SFN, B01SFKZ, B01RS, B01STAT, B01GTS, B01TART, B01TKUR, B01AB1, B01AB2, "
         "B01AB3, B01STR, B01PLZ, B01ORT, B01TVOR, B01TNR, B01FVOR, B01FNR, B01URL, B01FSP, B01OGTS, "
         "B01Betreuung, B01JVA, B01Bilingual, B01WADR, B01RPlusH, B01INTKON, B01KONKOP, B01TAL, B01REFPD) "
         "VALUES (?, '02', 'G ', '051110', '1', '1', '01', 'GGS Am Park', 'Städtische Gemeinschafts-', "
         "'grundschule', 'Am Park', 'Parkstraße 12', '40212', 'Düsseldorf', '0211', '8990011', '0211', '8990012', "
         "'https://www.ggs-am-park.example', 'LE', '1', '2', 0, '1', '1', '0', '1', '2', '1', '1')")},
     ReadSatz01, true, "zSNR",
     // The official address is made of the school number and the mail
     // domain, the hour model is the program's own, and the software's
     // backup mark goes only to the delivery file, which the reader leaves.
     {QStringLiteral("B01EMAIL"), QStringLiteral("B01MODEL"), QStringLiteral("B01BAKVQPC")}},
    {"02", School::Gymnasium, "Satz02",
     {QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02RS, B02STR, B02HNR, B02PLZ, B02ORT, B02SITZ, B02STA, "
                     "B02ART, B02QUAL, B02KoRe, B02KoHo, B02VOR, B02VORDAT) VALUES "
                     "(?, 'A', '05111000', 'Königsallee', '12', '40212', 'Düsseldorf', '1', '05', '1', 'Q', "
                     "'254123', '5678123', 0, '2023'), "
                     "(?, 'B', '05111000', 'Nebenstraße', '3a', '40213', 'Düsseldorf', '0', '05', '2', 'N', "
                     "'254200', '5678200', 1, '2022')")},
     ReadSatz02, true, "B02MERKMAL",
     // The first year of a preset address is read in the department data
     // and from the office's default data only.
     {QStringLiteral("B02VORDAT")}},
    {"03", School::Gymnasium, "Satz03",
     {QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEG, B03KOMMENTAR) VALUES "
                     "(?, '1', 'K81', 'Die Klasse 5c wurde geteilt.'), (?, '2', 'L61', 'Zwei Lehrkräfte in Elternzeit')")},
     ReadSatz03, false, "B03LfdNr", {}},
    {"05", School::Gymnasium, "Satz05",
     {QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) VALUES "
                     "(?, 'Jürgen Groß', '0211 8990011', 'j.gross@gymnasium-sued.example')")},
     ReadSatz05, true, "N05ANAME", {}},
    {"42", School::Vocational, "Satz42",
     {QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42SGL, S42FSP, S4222, S4222W, S4223, S4223W, S4224, "
                     "S4224W, S4225, S4225W, S4226, S4226W, S4227, S4227W, S4239, S4239W, S4250, S4250W, S4228, "
                     "S4228W, S4229, S4229W, S4231, S4231W, S4235, S4235W, S4236, S4236W, S4237, S4237W, S4238, "
                     "S4238W) VALUES (?, '061', '   ', 'LE', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, "
                     "17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30)")},
     ReadSatz42, true, "S42SL", {}},
    {"43", School::Primary, "Satz43",
     {QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW) VALUES (?, 3, 2, 1, 0)")},
     ReadSatz43, true, "zSNR", {}},
    {"51", School::Gymnasium, "Satz51", {kTracks}, ReadSatz51, true, "V51SatzID", {}},
    {"54", School::Gymnasium, "Satz54",
     {kTracks,
      QStringLiteral("INSERT INTO Satz54 (zSNR, V54Satz51ID, V54JG, V54SFZ, V54SGL, V54FKNEU, V54FSP, V54FSP2, "
                     "V54SBH, V54AART, V54JAHRG, V54NAT, V5462, V5462W) VALUES "
                     "(?, 1, '10', ' ', 'A01', '10101', 'LE', 'SQ', 0, '3', '2009', '000', 2, 1), "
                     "(?, 2, '09', ' ', 'A01', '20202', 'ES', 'KM', -1, '12', '2010', '163', 1, 0)")},
     ReadSatz54, true, "V54JG, V54AART", {}},
    {"61", School::Gymnasium, "Satz61", {kTeacher}, ReadSatz61, true, "L61LEHK", {}},
    {"62", School::Gymnasium, "Satz62",
     {kTeacher, QStringLiteral("INSERT INTO Satz62 (zSNR, L62Satz61ID, L62LEHK, L62LA) VALUES (?, 1, 'MÜL', 'GY')")},
     ReadSatz62, true, "L62LA", {}},
    {"63", School::Gymnasium, "Satz63",
     {kTeacher, QStringLiteral("INSERT INTO Satz63 (zSNR, L63Satz61ID, L63LEHK, L63FR, L63FRQ) VALUES "
                               "(?, 1, 'MÜL', 'D ', '1'), (?, 1, 'MÜL', 'E ', '2')")},
     ReadSatz63, true, "L63FR", {}},
    {"64", School::Gymnasium, "Satz64",
     {kTeacher, QStringLiteral("INSERT INTO Satz64 (zSNR, L64Satz61ID, L64LEHK, L64LB, L64LBQ) VALUES "
                               "(?, 1, 'MÜL', 'M ', '1')")},
     ReadSatz64, true, "L64LB", {}},
    {"65", School::Gymnasium, "Satz65",
     {kTeacher, QStringLiteral("INSERT INTO Satz65 (zSNR, L65Satz61ID, L65LEHK, L65ES, L65EG) VALUES "
                               "(?, 1, 'MÜL', 2.5, 'A1'), (?, 1, 'MÜL', 0.75, 'B20')")},
     ReadSatz65, true, "L65EG", {}},
    {"66", School::Gymnasium, "Satz66",
     {kTeacher, QStringLiteral("INSERT INTO Satz66 (zSNR, L66Satz61ID, L66LEHK, L66VSTD, L66VG) VALUES "
                               "(?, 1, 'MÜL', 1.5, 'C1')")},
     ReadSatz66, true, "L66VG", {}},
    {"67", School::Gymnasium, "Satz67",
     {kTeacher, QStringLiteral("INSERT INTO Satz67 (zSNR, L67Satz61ID, L67LEHK, L67WSTD, L67WG) VALUES "
                               "(?, 1, 'MÜL', 3, 'D2')")},
     ReadSatz67, true, "L67WG", {}},
    {"68", School::Gymnasium, "Satz68",
     {kTeacher, QStringLiteral("INSERT INTO Satz68 (zSNR, L68Satz61ID, L68LEHK, L68STUFE, L68ESTD, aktiv) VALUES "
                               "(?, 1, 'MÜL', 'S1', 12.5, -1), (?, 1, 'MÜL', 'S2', 8, -1)")},
     ReadSatz68, true, "L68STUFE", {}},
    {"81", School::Gymnasium, "Satz81",
     {QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81TK, K81XYKL, K81SGL, K81FK, K81KART, K81JGT, K81OF, "
                     "K81FSP, K81FSP2, K81SBH, K81BB, K81JVA, K81RPG, K81LEHK, K81S, K81SW, K81AL, K81ALW, K81ADKZ, "
                     "K81VERHJ, K81SORT, K81JG, K81P) VALUES "
                     "(?, '05A', '', '', 'A01', '', '01', '05', 'G', 'LE', 'ES', 0, '1', 0, '1', 'MÜL', 28, 14, 3, 1, "
                     "'A', 0, 1, '05', 'A'), "
                     "(?, '07B', '01', '', 'A01', '', '01', '07', 'G', '', '', -1, '2', 0, '', 'AB', 12, 5, 0, 0, "
                     "'B', 0, 2, '07', 'B')")},
     ReadSatz81, true, "K81KLAK, K81TK",
     // The category is derived again from the class rows before they are
     // written.
     {QStringLiteral("K81BB")}},
    {"71", School::Gymnasium, "Satz71",
     {QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71JG, U71P, U71TK, U71XYKL, U71BG, U71AG, U71WST, "
                     "U71FACH, U71LEHK, U71S, U71SW, U71BU, U71FREMD, U71KOPN) VALUES "
                     "(?, '0001', '2', '11', 'a', '01', '11a01', 'GY', '01', 3, 'D', 'MÜL', 25, 12, 'E', 0, '001'), "
                     "(?, '0002', '1', '12', 'c', '', '12c', 'GY', '02', 2.5, 'M', 'ABC', 20, 10, 'F', -1, '002')")},
     ReadSatz71, true, "U71UENR, U71UEFZ",
     // Bilingual teaching is written at other school forms than the
     // reader takes it at.
     {QStringLiteral("U71BU")}},
    {"82", School::Gymnasium, "Satz82",
     {kClasses,
      QStringLiteral("INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82SNR, K82SF, K82KART, K82GSEM, K82S, K82SW, "
                     "K82AL, K82ALW) VALUES (?, 1, '05A', '123456', 'G', '01', 'GY', 12, 6, 1, 0), "
                     "(?, 2, '05B01', '654321', 'GE', '02', 'RS', 8, 4, 0, 0)")},
     ReadSatz82, true, "K82KLAKX", {}},
    {"83", School::Gymnasium, "Satz83",
     {kClasses, QStringLiteral("INSERT INTO Satz83 (zSNR, K83Satz81ID, K83KLAKX, K83NAT, K83AL, K83ALW) VALUES "
                               "(?, 1, '05A', '163', 1, 0), (?, 2, '05B01', '475', 2, 1)")},
     ReadSatz83, true, "K83KLAKX", {}},
    // Every count of the school's totals, the control numbers among them,
    // comes back from a merged line. A gymnasium keeps no students' counts
    // (its file carries none, so they are 0).
    {"84", School::Gymnasium, "Satz84",
     {QStringLiteral("INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW, K84BEH, K84BEHW, K84X95, K84X95W, "
                     "K84X96, K84X96W, K84X98, K84X98W, K84X99, K84X99W, K84GEMU, K84GEMUW, K84X101, K84X101W, "
                     "K84X105, K84X105W, K84X107, K84X107W, K84X108, K84X108W, K84X109, K84X109W, K84X110, "
                     "K84X110W, K84DIV, K84OAGR) VALUES (?, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 11, 12, 13, 14, 15, 16, "
                     "17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30)")},
     ReadSatz84, false, "zSNR", {}},
    // An adult-education college's full-time students are written as its
    // evening classes sum them (the class rows agree with the totals), its
    // part-time students as stored; both come back.
    {"84", School::AdultEducation, "Satz84",
     {QStringLiteral("INSERT INTO Satz81 (K81SatzID, zSNR, K81KLAK, K81TK, K81SGL, K81KART, K81JGT, K81OF, K81S, K81SW, "
                     "K81AL, K81ALW, K81SORT) VALUES (1, ?, '01A', '', 'D02', '01', '01', 'V', 14, 6, 2, 1, 1), "
                     "(2, ?, '01B', '', 'D02', '01', '01', 'T', 9, 4, 1, 0, 2)"),
      QStringLiteral("INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW, K84BEH, K84BEHW, K84X95, K84X95W, "
                     "K84X96, K84X96W, K84X98, K84X98W, K84X99, K84X99W, K84GEMU, K84GEMUW, K84X101, K84X101W, "
                     "K84X105, K84X105W, K84X107, K84X107W, K84X108, K84X108W, K84X109, K84X109W, K84X110, "
                     "K84X110W, K84DIV, K84OAGR) VALUES (?, 23, 10, 3, 1, 0, 0, 14, 6, 9, 4, 0, 0, 2, 1, 0, 0, "
                     "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0)")},
     ReadSatz84, false, "zSNR", {}},
    {"85", School::Vocational, "Satz85",
     {kVocationalClasses, QStringLiteral("INSERT INTO Satz85 (zSNR, K85Satz81ID, K85KLAKX, K85TK, K85XYKL, K85BET, "
                                         "K85TR) VALUES (?, 1, '0001A', 'A', 'FOS11', 3, 1), "
                                         "(?, 2, '0002B', 'B', 'HBFS', 0, 4)")},
     ReadSatz85, true, "K85KLAKX", {}},
    {"86", School::Vocational, "Satz82",
     {kVocationalClasses,
      QStringLiteral("INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82TK, K82XYKL, K82SNR, K82SF, K82KART, K82S, "
                     "K82SW, K82AL, K82ALW, K86OHNE, K866M, K8612M, K8618M) VALUES "
                     "(?, 1, '0001A', 'A', 'FOS11', '123456', 'B07', '02', 12, 5, 0, 0, 4, 3, 2, 1), "
                     "(?, 2, '0002B', 'B', 'HBFS', '654321', 'C01', '01', 10, 3, 1, 0, 1, 2, 3, 4)")},
     ReadSatz86, false, "K82KLAKX", {}},
    {"87", School::Gymnasium, "Satz87",
     {kClasses, QStringLiteral("INSERT INTO Satz87 (zSNR, K87Satz81ID, K87KLAKX, K87OF, K87BS) VALUES "
                               "(?, 1, '05A', 'G', 6), (?, 2, '05B01', 'O', 2)")},
     ReadSatz87, true, "K87KLAKX", {}},
    {"88", School::Gymnasium, "Satz88",
     {kClasses, QStringLiteral("UPDATE Satz81 SET K81ADKZ = 'A' WHERE zSNR = ?"),
      QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, 'A', 32)")},
     ReadSatz88, true, "K88ADKZ", {}},
    // A Waldorf school listed with the hospital-school form.
    {"89", School::Waldorf, "Satz89",
     {QStringLiteral("INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) VALUES "
                     "(?, 12.5, 3, 40.5, 7, 2, 0.5)")},
     ReadSatz89, true, "zSNR", {}, {QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES (?, 'KR')")}},
    {"90", School::Gymnasium, "Satz90",
     {QStringLiteral("INSERT INTO Satz90 (zSNR, X90DFKGR, X90DFKTI, X90DFKTNZ, X90DFGGR, X90DFGTI, X90DFGTNZ, "
                     "X90IFKGR, X90IFKTI, X90FFMGR, X90FFMTI, X90FFFGR, X90FFFTI, X90ADSGR, X90ADSTI, X90ADSTNZ, "
                     "X90AAVGR, X90AAVTI, X90AAVTNZ, X90BGR, X90BTI, X90BTNZ, X90CGR, X90CTI, X90CTNZ, X90DGR, "
                     "X90DTI, X90DTNZ, X90EGR, X90ETI, X90ETNZ, X90BF) VALUES (?, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, "
                     "12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, -1)")},
     ReadSatz90, true, "zSNR", {}},
    {"93", School::Gymnasium, "Satz93",
     {QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93JG, X93BKZ, X93SGL, X93FK, X93ABGART, X93GEB, X93MW, "
                     "X93F1, X93F1A, X93F1T, X93F2, X93F2A, X93F2T, X93F3, X93F3A, X93F3T, X93F4, X93F4A, X93F4T, "
                     "X93NOTE, X93NAT, X93STAT, X93MEMO) VALUES "
                     "(?, '00001', 'Q2', '1', 'GY9', '', 'AH', '2006', 'W', 'D', '1', 'S', 'M', '2', 'S', 'GE', "
                     "'3', 'M', 'BI', '4', 'M', '2,3', '163', '1', 'bestanden')")},
     ReadSatz93, true, "X93SLN", {}},
    {"94", School::Gymnasium, "Satz94",
     {kClasses, QStringLiteral("INSERT INTO Satz94 (zSNR, X94Satz81ID, X94KLAKX, X94PLZ, X94GMKZ, X94S) VALUES "
                               "(?, 1, '05A', '40212', '05111000', 15), (?, 2, '05B01', '40667', '05162024', 4)")},
     ReadSatz94, true, "X94KLAKX", {}},
    {"95", School::Gymnasium, "Satz95",
     {kClasses, QStringLiteral("INSERT INTO Satz95 (zSNR, X95Satz81ID, X95KLAKX, X95JAHR, X95NAT, X95S, X95SW) VALUES "
                               "(?, 1, '05A', '2014', '000', 18, 9), (?, 2, '05B01', '2013', '163', 2, 1)")},
     ReadSatz95, true, "X95KLAKX", {}},
    {"96", School::Vocational, "Satz96",
     {kVocationalClasses, QStringLiteral("INSERT INTO Satz96 (zSNR, X96Satz81ID, X96KLAKX, X96TK, X96XYKL, X96GMKZ, "
                                         "X96S) VALUES (?, 1, '0001A', 'A', 'FOS11', '05111000', 12), "
                                         "(?, 2, '0002B', 'B', 'HBFS', '05162024', 3)")},
     ReadSatz96, true, "X96KLAKX", {}},
    {"97", School::Gymnasium, "Satz97",
     {QStringLiteral("INSERT INTO Satz97 (zSNR, X97INT, X97INTM, X97INTMB, X97INTW, X97INTWB, X97INTN, X97INTNB) "
                     "VALUES (?, '3', 12, 10, 8, 6, 4, 2)")},
     ReadSatz97, true, "zSNR", {}},
    {"98", School::Gymnasium, "Satz98",
     {kClasses, QStringLiteral("INSERT INTO Satz98 (zSNR, X98Satz81ID, X98KLAKX, X98XYKL, X98PER, X98ZG, X98SIE, "
                               "X98NDVS, X98SORT) VALUES (?, 1, '05A', '', 20, 5, 3, 2, 1), "
                               "(?, 2, '05B01', '', 12, 2, 1, 0, 2)")},
     ReadSatz98, true, "X98KLAKX", {}},
};

class RecordRoundTrip : public RecordRoundTripTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(RecordRoundTrip, TheSchoolsRowsComeBackFieldForField)
{
    const RoundTrip& c = GetParam();
    asSchool(c.school);
    const QString school = t.app.school.CurrentSchoolNumber;
    for (const QString& rows : c.rows)
        testing_support::surveyRows(t, rows, QVariantList(rows.count(u'?'), school));
    for (const QString& row : c.directoryRows)
        t.directory(row, QVariantList(row.count(u'?'), school));
    const transfer::RecordLayout* layout = transfer::layouts::Find(QString::fromLatin1(c.type));
    ASSERT_NE(layout, nullptr);
    QStringList columns = LayoutColumns(*layout);
    for (const QString& column : c.notCarried)
        columns.removeAll(column);
    const QString table = QString::fromLatin1(c.table);
    const QStringList before = snapshot(table, columns, QString::fromLatin1(c.order));
    ASSERT_FALSE(before.isEmpty());

    const QStringList lines = writeOne(testing_support::writerOf(c.type));
    ASSERT_EQ(lines.size(), before.size());
    t.survey(u"DELETE FROM " + table + u" WHERE zSNR = ?", {school});
    // The school works in the hour model, and the file carries its hours in
    // it, as its record 01 declares.
    t.app.school.MinutesPerUnit = 45;
    values.FileMinutesPerUnit = 45;
    read(c.reader, QStringLiteral("V730"), lines, c.deleteFirst);

    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    EXPECT_EQ(snapshot(table, columns, QString::fromLatin1(c.order)), before) << lines.join(u'\n').toStdString();
}

// Record 04 goes to the school directory's further school forms, record 20
// to the import log of the form it names; both come back from there.
TEST_F(RecordRoundTripTest, FocusesAndTheImportLogComeBackWhereTheirReadersPutThem)
{
    asGymnasium();
    const QString school = t.app.school.CurrentSchoolNumber;
    t.directory(QStringLiteral("DELETE FROM WeitereSF WHERE SNR = ?"), {school});
    testing_support::surveyRows(t, QStringLiteral("INSERT INTO Satz04 (zSNR, B04GL, B04FSP) VALUES (?, 'B01', 'LE'), "
                                                  "(?, 'A02', 'ES')"),
                                {school, school});
    testing_support::surveyRows(t, QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS, I20SVSVR, I20IDAT, "
                                                  "I20IUHR) VALUES (?, 'KLD', 'Schulverwaltung', '5.1', '011226', "
                                                  "'0915'), (?, 'KLD', 'Schulverwaltung', '5.2', '021226', '1030')"),
                                {school, school});
    const QStringList focuses = snapshot(QStringLiteral("Satz04"), {QStringLiteral("B04GL"), QStringLiteral("B04FSP")},
                                         QStringLiteral("B04GL"));
    const QStringList log = snapshot(QStringLiteral("Satz20"), LayoutColumns(transfer::layouts::Record20()),
                                     QStringLiteral("I20SVSVR"));
    ASSERT_EQ(log.size(), 2);

    QStringList lines = writeOne(testing_support::writerOf("04"));
    lines += writeOne(testing_support::writerOf("20"));
    t.survey(QStringLiteral("DELETE FROM Satz20 WHERE zSNR = ?"), {school});
    read(ReadSatz04, QStringLiteral("V730"), lines);
    // The reader notes the sections; the reading writes them to the
    // directory once its unit has committed.
    ASSERT_TRUE(WritePendingSchoolSections(t.app).ok());
    values.FileVersionCode = QStringLiteral("V730");
    const RecordFileText text(lines);
    ReaderCall call{t.app, text, values};
    ReadSatz20(call, QStringLiteral("KLD"));

    EXPECT_TRUE(rejected.isEmpty()) << rejected.join(u'\n').toStdString();
    QStringList directory;
    for (const QString& row : testing_support::RowTexts(*t.app.db.SchoolDirectoryDb,
                                                        QStringLiteral("SELECT SGL, FSP FROM WeitereSF WHERE SNR = ? "
                                                                       "ORDER BY SGL"),
                                                        {school}, 2)) {
        const QStringList parts = row.split(u'|');
        directory.append(u"B04GL=" + parts[0] + u" | B04FSP=" + parts[1]);
    }
    EXPECT_EQ(directory, focuses);
    EXPECT_EQ(snapshot(QStringLiteral("Satz20"), LayoutColumns(transfer::layouts::Record20()), QStringLiteral("I20SVSVR")),
              log);
}

INSTANTIATE_TEST_SUITE_P(EveryRecordType, RecordRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                             return std::string("Record") + info.param.type
                                    + (info.param.school == School::AdultEducation ? "AtAdultEducationCollege" : "");
                         });

// --- whole schools ------------------------------------------------------------
//
// A school's own files read back: the department file read in replace mode
// (both delete questions answered Yes) and the delivery file read by the
// office, each written again afterwards. No line is refused or lost, the
// file written again is the one read byte for byte and every table of the
// school holds what it held. The schools are the demo installation's, with
// what a survey year adds to them (a comment, a contact person and a
// teaching unit of a main, a pupil and a team-teaching line), and the large
// generated schools.
namespace whole_school {

using namespace Qt::StringLiterals;

enum class Filled { Demo, LargeCollege, LargeComprehensive };

struct SchoolCase {
    const char* name;
    const char* school;
    Filled filled;
    // The line kinds of its teaching lines (character 13 of record 71).
    const char* lineKinds;
    // The record types of its files, the header's among them.
    const char* recordTypes;
};

// Columns a reading does not give back as stored. Running ids (a table's
// own, "...SatzID", and its parent's, "...Satz61ID") are handed out anew,
// largest of the table + 1: the keys the lines carry (teacher code, class
// key) tie the rows together. Each row read is not yet checked and carries
// no findings.
bool IsNotCarried(const QString& column)
{
    if (column.endsWith(u"ID", Qt::CaseInsensitive) && column.contains(u"Satz", Qt::CaseInsensitive))
        return true;
    static const QStringList checkState{u"geprüft"_s, u"HFehler"_s, u"MFehler"_s, u"Hinweis"_s};
    return checkState.contains(column, Qt::CaseInsensitive);
}

// The record types of a school's files and, for each, its table and the
// columns a trip compares, written here and not taken from the layouts: a
// record type the writer stops writing, or a column a layout no longer
// carries, fails the trip. (The running ids and the check marks, which a
// reading hands out anew, are none of them; record 86 fills the origin
// rows of record 82.)
struct Compared {
    const char* type;
    const char* table;
    const char* columns;
};
const Compared kCompared[] = {
    {"01", "Satz01",
     "B01SFN B01SFKZ B01RS B01STAT B01GTS B01TART B01TKUR B01AB1 B01AB2 B01AB3 B01STR B01PLZ "
     "B01ORT B01TVOR B01TNR B01FVOR B01FNR B01EMAIL B01URL B01MODEL B01FSP B01OGTS "
     "B01Betreuung B01JVA B01BILINGUAL B01WADR B01RPLUSH B01INTKON B01KONKOP B01TAL B01REFPD "
     "B01BAKVQPC"},
    {"02", "Satz02",
     "B02MERKMAL B02RS B02STR B02HNR B02PLZ B02ORT B02SITZ B02STA B02ART B02QUAL B02KoRe "
     "B02KoHo B02VOR B02VORDAT"},
    {"03", "Satz03", "B03LfdNr B03BELEG B03KOMMENTAR"},
    {"04", "Satz04", "B04GL B04FSP"},
    {"05", "Satz05", "N05ANAME N05ATNR N05AEMAIL"},
    {"20", "Satz20", "I20BELEG I20SVS I20SVSVR I20IDAT I20IUHR"},
    {"42", "Satz42",
     "S42SL S42SGL S42FSP S4222 S4222W S4223 S4223W S4224 S4224W S4225 S4225W S4226 S4226W "
     "S4227 S4227W S4239 S4239W S4250 S4250W S4228 S4228W S4229 S4229W S4231 S4231W S4235 "
     "S4235W S4236 S4236W S4237 S4237W S4238 S4238W"},
    {"43", "Satz43", "S4341 S4341W S4341A S4341AW"},
    {"51", "Satz51",
     "V51JG V51SFZ V51SGL V51FKNEU V51FSP V51FSP2 V51SBH V5191 V5191W V5192 V5192W V5193 "
     "V5193W V5194 V5194W V51MEMO V51BEST V51JAHR V51VORGABE"},
    {"54", "Satz54", "V54JG V54SFZ V54SGL V54FKNEU V54FSP V54FSP2 V54SBH V54AART V54JAHRG V54NAT V5462 V5462W"},
    {"61", "Satz61",
     "L61LEHK L61LNAM L61VNAM L61TT L61MM L61JJ L61MW L61NAT L61RV L61BA L61AND L61PS L61EUNT "
     "L61EUVD"},
    {"62", "Satz62", "L62LEHK L62LA"},
    {"63", "Satz63", "L63LEHK L63FR L63FRQ"},
    {"64", "Satz64", "L64LEHK L64LB L64LBQ"},
    {"65", "Satz65", "L65LEHK L65ES L65EG"},
    {"66", "Satz66", "L66LEHK L66VSTD L66VG"},
    {"67", "Satz67", "L67LEHK L67WSTD L67WG"},
    {"68", "Satz68", "L68LEHK L68STUFE L68ESTD"},
    {"71", "Satz71",
     "U71UENR U71UEFZ U71JG U71P U71TK U71XYKL U71BG U71AG U71WST U71FACH U71LEHK U71S U71SW "
     "U71BU U71FREMD U71KOPN"},
    {"81", "Satz81",
     "K81KLAK K81TK K81XYKL K81SGL K81FK K81KART K81JGT K81OF K81FSP K81FSP2 K81SBH K81BB "
     "K81JVA K81RPG K81LEHK K81S K81SW K81AL K81ALW K81ADKZ K81VERHJ"},
    {"82", "Satz82", "K82KLAKX K82SNR K82SF K82KART K82GSEM K82S K82SW K82AL K82ALW"},
    {"83", "Satz83", "K83KLAKX K83NAT K83AL K83ALW"},
    {"84", "Satz84",
     "K84S K84SW K84AL K84ALW K84BEH K84BEHW K84X95 K84X95W K84X96 K84X96W K84X98 K84X98W "
     "K84X99 K84X99W K84GEMU K84GEMUW K84X101 K84X101W K84X105 K84X105W K84X107 K84X107W "
     "K84X108 K84X108W K84X109 K84X109W K84X110 K84X110W K84DIV K84OAGR"},
    {"85", "Satz85", "K85KLAKX K85BET K85TR"},
    {"86", "Satz82", "K82KLAKX K82SNR K82SF K82KART K86OHNE K866M K8612M K8618M"},
    {"87", "Satz87", "K87KLAKX K87OF K87BS"},
    {"88", "Satz88", "K88ADKZ K88S"},
    {"89", "Satz89", "K89AS K89ASSBH K89BTS K89BTSSBH K89BVS K89BVSSBH"},
    {"90", "Satz90",
     "X90DFKGR X90DFKTI X90DFKTNZ X90DFGGR X90DFGTI X90DFGTNZ X90IFKGR X90IFKTI X90FFMGR "
     "X90FFMTI X90FFFGR X90FFFTI X90ADSGR X90ADSTI X90ADSTNZ X90AAVGR X90AAVTI X90AAVTNZ "
     "X90BGR X90BTI X90BTNZ X90CGR X90CTI X90CTNZ X90DGR X90DTI X90DTNZ X90EGR X90ETI X90ETNZ "
     "X90BF"},
    {"93", "Satz93",
     "X93SLN X93JG X93BKZ X93SGL X93FK X93ABGART X93GEB X93MW X93F1 X93F1A X93F1T X93F2 X93F2A "
     "X93F2T X93F3 X93F3A X93F3T X93F4 X93F4A X93F4T X93NOTE X93NAT X93STAT X93MEMO"},
    {"94", "Satz94", "X94KLAKX X94PLZ X94GMKZ X94S"},
    {"95", "Satz95", "X95KLAKX X95JAHR X95NAT X95S X95SW"},
    {"96", "Satz96", "X96KLAKX X96GMKZ X96S"},
    {"97", "Satz97", "X97INT X97INTM X97INTMB X97INTW X97INTWB X97INTN X97INTNB"},
    {"98", "Satz98", "X98KLAKX X98XYKL X98PER X98ZG X98SIE X98NDVS"},
};

const Compared* ComparedOf(const QString& type)
{
    for (const Compared& c : kCompared)
        if (type == QLatin1String(c.type))
            return &c;
    return nullptr;
}

// The lines of a file by record type, each type's lines counted.
QMap<QString, int> LinesByType(const QByteArray& bytes)
{
    QMap<QString, int> types;
    for (const QByteArray& line : platform::text::splitLines(bytes))
        ++types[QString::fromLatin1(line.left(2))];
    return types;
}

struct Trip;

class SchoolRoundTripTest : public testing_support::RecordFileTest, public ::testing::WithParamInterface<SchoolCase> {
public:
    void SetUp() override
    {
        const SchoolCase& c = GetParam();
        school = QString::fromLatin1(c.school);
        testing_support::InsertSampleSurveyRows(*t.app.db.SurveyDb);
        if (c.filled == Filled::LargeCollege)
            ASSERT_TRUE(testing_support::FillLargeVocationalCollege(t.app, school));
        if (c.filled == Filled::LargeComprehensive)
            ASSERT_TRUE(testing_support::FillLargeComprehensiveSchool(t.app, school));
        if (c.filled != Filled::Demo)
            settleGeneratedRows();
        t.logIn(school);
        ASSERT_TRUE(school::LoadSchoolMasterData(t.app));
        ASSERT_TRUE(school::LoadMinuteModel(t.app).ok());
        if (c.filled == Filled::Demo)
            addSurveyYearRows();
        // The classes' sort numbers as the class window gives them when a
        // grade is stored (and the migration rows' with them).
        const auto classes =
            t.app.db.SurveyDb->firstColumn(u"SELECT K81SatzID FROM Satz81 WHERE zSNR = ?"_s, {school});
        ASSERT_TRUE(classes.ok());
        for (const QVariant& id : classes.value())
            ASSERT_TRUE(surveys::kld::AfterClassCellStored(t.app, id, u"K81JG"_s).ok());
        settleWhatAReadingChanges();
        // What the program derives as the school works: what every start
        // repairs (the counted hours of the teaching lines among it), the
        // school's attached forms from the directory, the teachers' hours
        // from the teaching lines, the religion rows' pupils from the classes
        // with their order.
        ASSERT_TRUE(startup::RunRepairsB(t.app).ok());
        ASSERT_TRUE(school::CopyWeitereSFToSatz04(t.app).ok());
        ASSERT_TRUE(surveys::lid::RecomputeTeacherWeeklyHours(t.app).ok());
        ASSERT_TRUE(surveys::scd011::SumPupilsForSCD011(t.app, surveys::scd011::SortKeys::Set).ok());
        // Every sheet the school keeps goes into its files.
        t.app.options.ResidenceSheetOption = true;
        t.app.options.AgeStructureOption = true;
        t.app.startup.PresetFileSetting = QStringLiteral("23");
        t.app.paths.InboxDir = t.path(QStringLiteral("Eingang"));
        ASSERT_TRUE(platform::ini::writePrivateProfile(t.app.paths.ProgramDir + u"PRQPL32.INI",
                                                       QStringLiteral("Orvando"), QStringLiteral("LieferArchiv"),
                                                       t.path(QStringLiteral("Lieferungen//Archiv")))
                        .ok());
        QDir().mkpath(t.path(QStringLiteral("Abteilung")));
    }

    // A school whose own file was read back holds some rows in the form its
    // file carries them, as it is meant to (settleAsTheFileCarriesIt names
    // each change and why). The school is brought into that form by hand
    // before its files are written, never by the readers the trip tests: a
    // reader that changes a value without a word puts it into "after" only.
    // Of the school's totals, origin rows and examination candidates only
    // what their files deliberately leave out is settled: their readers take
    // back everything else, which the trip then checks. So every trip after
    // is exact.
    void settleWhatAReadingChanges()
    {
        // A vocational college's classes are numbered before their rows are
        // written, as every file's writing numbers them.
        if (t.app.school.IsVocationalCollege)
            ASSERT_TRUE(surveys::kld::GenerateRunningNumbers(t.app).ok());
        settleAsTheFileCarriesIt();
        // A vocational college does not report its candidates' subjects (its
        // window has none, its file leaves them blank); every candidate is
        // tidied as the reading tidies them (a nationality "000" as none).
        if (t.app.school.IsVocationalCollege)
            t.survey(u"UPDATE Satz93 SET X93F1 = Null, X93F1A = Null, X93F1T = Null, X93F2 = Null, X93F2A = Null, "
                     u"X93F2T = Null, X93F3 = Null, X93F3A = Null, X93F3T = Null, X93F4 = Null, X93F4A = Null, "
                     u"X93F4T = Null WHERE zSNR = ?"_s,
                     {school});
        ASSERT_TRUE(TidyAbiturRecords(t.app).ok());
        // A count of the school's totals left empty is written as "0000".
        for (const QString& column : LayoutColumns(transfer::layouts::Record84()))
            t.survey(u"UPDATE Satz84 SET "_s + column + u" = 0 WHERE zSNR = ? AND "_s + column + u" IS NULL"_s, {school});
        // The origin rows: a count left empty as 0; no origin school where
        // the school does not report it (a hospital or adult-education
        // school's file leaves it blank); no durations on a row that takes
        // none (the transition columns belong to part-time vocational
        // classes and the school forms pupils come over from); numbered as
        // the reading numbers them.
        t.survey(u"UPDATE Satz82 SET K82S = Nz(K82S, 0), K82SW = Nz(K82SW, 0), K82AL = Nz(K82AL, 0), "
                 u"K82ALW = Nz(K82ALW, 0) WHERE zSNR = ?"_s,
                 {school});
        if (t.app.school.IsAdultEducationCollege || plausi::IsHospitalSchool(t.app))
            t.survey(u"UPDATE Satz82 SET K82SNR = Null WHERE zSNR = ?"_s, {school});
        if (t.app.school.IsVocationalCollege)
            t.survey(u"UPDATE Satz82 SET K86OHNE = 0, K866M = 0, K8612M = 0, K8618M = 0 WHERE zSNR = ? AND "
                     u"(Trim(K82SF) NOT IN ('B06', 'B07', 'B08', 'B09', 'B10', 'C01', 'C03', 'C12', 'C13', 'D01', "
                     u"'D02') OR K82Satz81ID NOT IN (SELECT K81SatzID FROM Satz81 WHERE K81SGL IN ('A01', 'A02', "
                     u"'A03', 'A04')))"_s,
                     {school});
        ASSERT_TRUE(core::RenumberSatz82Ids(t.app).ok());
    }

    // What the school's own file carries otherwise than the school keeps
    // it, so that a reading of the file stores it so: each change named
    // with its reason, made here by hand, so that no reader under test
    // decides what the school is before its trip.
    void settleAsTheFileCarriesIt()
    {
        const QVariantList s{school};
        // Comments: a line break is carried as blanks (the line has one line).
        t.survey(u"UPDATE Satz03 SET B03KOMMENTAR = Replace(Replace(B03KOMMENTAR, Chr(13), ' '), Chr(10), ' ') "
                 u"WHERE zSNR = ?"_s,
                 s);
        // Leaver tracks: a count left empty is written as "0000".
        t.survey(u"UPDATE Satz51 SET V5191 = Nz(V5191, 0), V5191W = Nz(V5191W, 0), V5192 = Nz(V5192, 0), "
                 u"V5192W = Nz(V5192W, 0), V5193 = Nz(V5193, 0), V5193W = Nz(V5193W, 0), V5194 = Nz(V5194, 0), "
                 u"V5194W = Nz(V5194W, 0) WHERE zSNR = ?"_s,
                 s);
        // Teachers: day and month of birth in two digits, an empty day as
        // "00"; the taught hours left empty as 0.
        t.survey(u"UPDATE Satz61 SET L61TT = Right('00' & Trim(Nz(L61TT, '')), 2), L61EUNT = Nz(L61EUNT, 0), "
                 u"L61EUVD = Nz(L61EUVD, 0) WHERE zSNR = ?"_s,
                 s);
        t.survey(u"UPDATE Satz61 SET L61MM = Right('00' & Trim(L61MM), 2) WHERE zSNR = ? AND L61MM IS NOT NULL"_s, s);
        // Pupils per address: the file carries the count of the classes of
        // each address key (a vocational college's classes of structure Z01
        // left out), not the one stored.
        const auto keys = t.app.db.SurveyDb->firstColumn(u"SELECT K88ADKZ FROM Satz88 WHERE zSNR = ?"_s, s);
        ASSERT_TRUE(keys.ok());
        for (const QVariant& key : keys.value()) {
            const QString z01 = t.app.school.IsVocationalCollege ? u" AND K81SGL <> 'Z01'"_s : QString();
            const QVariant pupils = t.surveyValue(
                u"SELECT Sum(K81S) FROM Satz81 WHERE zSNR = ? AND K81ADKZ = ?"_s + z01, {school, key.toString().left(1)});
            t.survey(u"UPDATE Satz88 SET K88S = ? WHERE zSNR = ? AND K88ADKZ = ?"_s,
                     {pupils.isNull() ? QVariant(0) : pupils, school, key});
        }
        // Places of training: the file carries their municipality keys, and
        // the place is the key table's name of the key ("Ort nicht bekannt"
        // for a key it lacks).
        const auto trainingKeys = t.app.db.SurveyDb->firstColumn(u"SELECT DISTINCT X96GMKZ FROM Satz96 WHERE zSNR = ?"_s, s);
        ASSERT_TRUE(trainingKeys.ok());
        for (const QVariant& key : trainingKeys.value()) {
            const auto name = t.app.db.KeyTablesDb->scalar(u"SELECT Ort FROM zlt_plz_ort WHERE REGSCHL = ?"_s, {key});
            ASSERT_TRUE(name.ok());
            const QString place = platform::db::isNull(name.value()) || platform::db::toText(name.value()).trimmed().isEmpty()
                                      ? u"Ort nicht bekannt"_s
                                      : platform::db::toText(name.value());
            t.survey(u"UPDATE Satz96 SET X96AO = ? WHERE zSNR = ? AND X96GMKZ = ?"_s, {place, school, key});
        }
        // The import log in the order a reading logs the forms: KLD, SCD011,
        // SCD012, LID, UVD (the file carries the rows in the table's order).
        QList<QVariantList> log;
        ASSERT_TRUE(t.app.db.SurveyDb
                        ->forEachRow(u"SELECT I20BELEG, I20SVS, I20SVSVR, I20IDAT, I20IUHR FROM Satz20 WHERE zSNR = ?"_s, s,
                                     [&](const platform::db::StatementRow& row) {
                                         log.append({row.value(0), row.value(1), row.value(2), row.value(3),
                                                     row.value(4)});
                                         return true;
                                     })
                        .ok());
        t.survey(u"DELETE FROM Satz20 WHERE zSNR = ?"_s, s);
        for (const QString form : {u"KLD"_s, u"SCD011"_s, u"SCD012"_s, u"LID"_s, u"UVD"_s})
            for (const QVariantList& row : std::as_const(log))
                if (row.first().toString().trimmed() == form)
                    t.survey(u"INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS, I20SVSVR, I20IDAT, I20IUHR) "
                             u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                             QVariantList{school} + row);
        settleReligionRows();
        settleTeachingLines();
    }

    // The religion rows as their file carries them: a count left empty as
    // 0, and only the keys the school's kind writes (a general school its
    // level's first two characters; a vocational college its level, in
    // the track's place, and the focus).
    void settleReligionRows()
    {
        const QVariantList s{school};
        QStringList counts;
        for (const char* column : {"S4222", "S4223", "S4224", "S4225", "S4226", "S4227", "S4239", "S4250", "S4228",
                                   "S4229", "S4231", "S4235", "S4236", "S4237", "S4238"})
            for (const QString& c : QStringList{QString::fromLatin1(column), QString::fromLatin1(column) + u'W'})
                counts.append(c + u" = Nz(" + c + u", 0)");
        t.survey(u"UPDATE Satz42 SET "_s + counts.join(u", ") + u" WHERE zSNR = ?"_s, s);
        const core::SchoolContext& kind = t.app.school;
        // A row without a level is written without its keys: a Waldorf or
        // special-needs school's rows, which keep none, go without their
        // focus.
        if (kind.IsWaldorfSchool || kind.IsSpecialNeedsSchool)
            t.survey(u"UPDATE Satz42 SET S42FSP = Null WHERE zSNR = ?"_s, s);
        else if (kind.IsVocationalCollege)
            t.survey(u"UPDATE Satz42 SET S42SGL = Null WHERE zSNR = ?"_s, s);
        else if (kind.IsGeneralSchool)
            t.survey(u"UPDATE Satz42 SET S42SL = Left(S42SL, 2), S42SGL = Null, S42FSP = Null WHERE zSNR = ?"_s, s);
    }

    // The teaching lines as their file carries them.
    void settleTeachingLines()
    {
        const QVariantList s{school};
        // A team-teaching line carries no class and no pupils.
        t.survey(u"UPDATE Satz71 SET U71XYKL = Null, U71S = Null, U71SW = Null WHERE zSNR = ? AND U71UEFZ = '6'"_s, s);
        // A line of a class below grade 11 with a parallel mark carries no
        // pupil counts at a general or special-needs school: its class
        // sheet counts them.
        if (t.app.school.IsGeneralSchool || t.app.school.IsSpecialNeedsSchool)
            t.survey(u"UPDATE Satz71 SET U71S = 0, U71SW = 0 WHERE zSNR = ? AND U71UEFZ <> '6' AND U71JG < '11' "
                     u"AND Trim(Nz(U71P, '')) <> ''"_s,
                     s);
        // Pupil counts left empty are written as "0000"; a class code left
        // empty as grade and class, as the teaching window shows it.
        t.survey(u"UPDATE Satz71 SET U71S = Nz(U71S, 0), U71SW = Nz(U71SW, 0), "
                 u"U71XYKL = IIf(Trim(Nz(U71XYKL, '')) = '', Trim(Nz(U71JG, '') & Nz(U71P, '')), U71XYKL) "
                 u"WHERE zSNR = ? AND U71UEFZ <> '6'"_s,
                 s);
        // A pupil line carries no hours and no teacher, and its subject only
        // at the school forms that write one there.
        const bool pupilLineSubject = QStringList{u"GE"_s, u"GY"_s, u"SG"_s, u"GM"_s, u"SK"_s, u"PS"_s, u"R"_s, u"SR"_s}
                                          .contains(t.app.school.SchoolForm.trimmed());
        t.survey(u"UPDATE Satz71 SET U71WST = Null, U71LEHK = Null WHERE zSNR = ? AND U71UEFZ = '3'"_s, s);
        if (!pupilLineSubject)
            t.survey(u"UPDATE Satz71 SET U71FACH = Null WHERE zSNR = ? AND U71UEFZ = '3'"_s, s);
        // A main or team line's hours left empty are written as 0; a running
        // number left empty as "000".
        t.survey(u"UPDATE Satz71 SET U71WST = Nz(U71WST, 0) WHERE zSNR = ? AND U71UEFZ <> '3'"_s, s);
        t.survey(u"UPDATE Satz71 SET U71KOPN = '000' WHERE zSNR = ? AND U71KOPN IS NULL"_s, s);
        // The units are numbered 0001 onward in the order the file carries
        // them (the order of their numbers as texts), as a reading that
        // replaces the school's lines hands the numbers out.
        QList<std::pair<QVariant, QString>> renumbered;
        QString unit;
        int number = 0;
        const platform::Status walked = t.app.db.SurveyDb->forEachRow(
            u"SELECT U71SatzID, U71UENR FROM Satz71 WHERE zSNR = ? ORDER BY U71UENR, U71UEFZ"_s, s,
            [&](const platform::db::StatementRow& row) {
                if (number == 0 || row.text(1) != unit)
                    ++number;
                unit = row.text(1);
                const QString numbered = u"%1"_s.arg(number, 4, 10, QLatin1Char('0'));
                if (numbered != unit)
                    renumbered.append({row.value(0), numbered});
                return true;
            });
        ASSERT_TRUE(walked.ok());
        for (const auto& [id, numbered] : renumbered)
            t.survey(u"UPDATE Satz71 SET U71UENR = ? WHERE U71SatzID = ?"_s, {numbered, id});
    }

    // The generated schools hold rows their windows would not keep: a
    // deferral row, which only a primary school keeps, and leaver rows of
    // one track that agree in every key (a reading adds them up into one
    // row). Each leaver row of a track gets a year of birth of its own.
    void settleGeneratedRows()
    {
        t.survey(QStringLiteral("DELETE FROM Satz43 WHERE zSNR = ?"), {school});
        const auto ids = t.app.db.SurveyDb->firstColumn(
            QStringLiteral("SELECT V54SatzID FROM Satz54 WHERE zSNR = ? ORDER BY V54Satz51ID, V54SatzID"), {school});
        ASSERT_TRUE(ids.ok());
        QVariant track;
        int inTrack = 0;
        for (const QVariant& id : ids.value()) {
            const QVariant owner = t.surveyValue(QStringLiteral("SELECT V54Satz51ID FROM Satz54 WHERE V54SatzID = ?"), {id});
            inTrack = owner == track ? inTrack + 1 : 0;
            track = owner;
            t.survey(QStringLiteral("UPDATE Satz54 SET V54JAHRG = ? WHERE V54SatzID = ?"),
                     {QString::number(2000 + inTrack), id});
        }
    }

    // What a survey year adds to a demo school in its windows: a comment,
    // a contact person, the sheets the demo rows lack, and a unit of a main line with a pupil and a
    // team-teaching follow line, stored as the teaching window stores them
    // (a team line without class, subject and pupils; a pupil line without
    // parallel mark, hours and teacher, with its subject only where the
    // school form writes one).
    void addSurveyYearRows()
    {
        t.survey(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEG, B03KOMMENTAR) "
                                "VALUES (?, '1', 'UVD', 'Zwei Lehrkräfte teilen sich die Klasse.')"),
                 {school});
        t.survey(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) "
                                "VALUES (?, 'Erika Muster', '0211 123', 'muster@schule.example')"),
                 {school});
        // A Waldorf school listed with hospital classes and their sheet; the
        // origin of a vocational class with the pupils' time in training
        // before.
        if (t.app.school.IsWaldorfSchool) {
            t.directory(QStringLiteral("INSERT INTO WeitereSF (SNR, FSP) VALUES (?, 'KR')"), {school});
            t.survey(QStringLiteral("INSERT INTO Satz89 (zSNR, K89AS, K89ASSBH, K89BTS, K89BTSSBH, K89BVS, K89BVSSBH) "
                                    "VALUES (?, 12.5, 3, 40.5, 7, 2, 0.5)"),
                     {school});
        }
        if (t.app.school.IsVocationalCollege)
            t.survey(QStringLiteral("INSERT INTO Satz82 (zSNR, K82Satz81ID, K82XYKL, K82TK, K82SNR, K82SF, K82KART, K82S, "
                                    "K82SW, K82AL, K82ALW, K86OHNE, K866M, K8612M, K8618M) SELECT zSNR, K81SatzID, K81XYKL, "
                                    "K81TK, '123456', 'B07', '02', 12, 5, 0, 0, 4, 3, 2, 1 FROM Satz81 WHERE zSNR = ? AND "
                                    "K81SGL = 'A01'"),
                     {school});
        const QString form = t.app.school.SchoolForm;
        const bool pupilLineSubject =
            QStringList{u"GE"_s, u"GY"_s, u"SG"_s, u"GM"_s, u"SK"_s, u"PS"_s, u"R "_s, u"SR"_s}.contains(form);
        const QVariant teacher =
            t.surveyValue(QStringLiteral("SELECT Min(L61LEHK) FROM Satz61 WHERE zSNR = ?"), {school});
        const QVariant second =
            t.surveyValue(QStringLiteral("SELECT Max(L61LEHK) FROM Satz61 WHERE zSNR = ?"), {school});
        const QString unit = QStringLiteral("%1").arg(
            t.surveyValue(QStringLiteral("SELECT Max(Val(U71UENR)) FROM Satz71 WHERE zSNR = ?"), {school}).toInt() + 1, 4,
            10, QLatin1Char('0'));
        const QString insert = QStringLiteral(
            "INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71ZM, U71JG, U71P, U71XYKL, U71WST, U71ZSTD, U71FACH, "
            "U71LEHK, U71S, U71SW, U71FREMD, aktiv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, -1)");
        const QVariant none;
        const bool general = t.app.school.IsGeneralSchool || t.app.school.IsSpecialNeedsSchool;
        const QVariant grade = general ? QVariant(u"07"_s) : QVariant(u"01"_s);
        const QVariant parallel = general ? QVariant(u"a"_s) : none;
        const QVariant shortName = general ? none : QVariant(u"FOS11"_s);
        // In half hours, as a school may teach them: they come back as they
        // were.
        t.survey(insert, {school, unit, u"2"_s, u"H"_s, grade, parallel, shortName, 1.5, 1.5, u"D"_s, teacher, 24, 12});
        t.survey(insert, {school, unit, u"3"_s, u"F"_s, grade, none, shortName, none, none,
                          pupilLineSubject ? QVariant(u"D"_s) : none, none, 6, 2});
        t.survey(insert, {school, unit, u"6"_s, u"T"_s, none, none, none, 2.5, 2.5, none, second, none, none});
    }

    // The school's record types, as its case names them.
    QStringList recordTypes() const { return QString::fromLatin1(GetParam().recordTypes).split(u' '); }

    // The school's rows of each table its record types fill, in the columns
    // the test names for them, each row as its columns' texts (Null and
    // blanks alike, Yes/No as 1 or 0), in text order: the rows' order is
    // the database's.
    QMap<QString, QStringList> tables()
    {
        QMap<QString, QStringList> columnsOf;
        for (const QString& type : recordTypes()) {
            if (type == u"00")
                continue;
            const Compared* compared = ComparedOf(type);
            EXPECT_NE(compared, nullptr) << type.toStdString();
            if (!compared)
                continue;
            QStringList& columns = columnsOf[QLatin1String(compared->table)];
            for (const QString& column : QString::fromLatin1(compared->columns).split(u' '))
                if (!columns.contains(column, Qt::CaseInsensitive))
                    columns.append(column);
        }
        QMap<QString, QStringList> all;
        for (auto it = columnsOf.begin(); it != columnsOf.end(); ++it) {
            const QStringList& columns = it.value();
            auto rs = t.app.db.SurveyDb->openRecordset(u"SELECT " + columns.join(u", ") + u" FROM " + it.key()
                                                           + u" WHERE zSNR = ?",
                                                       {school});
            EXPECT_TRUE(rs.ok()) << it.key().toStdString();
            if (!rs.ok())
                continue;
            QStringList rows = RowsAsTexts(*rs.value(), columns);
            rows.sort();
            all.insert(it.key(), rows);
        }
        return all;
    }

    QByteArray writeDepartmentFile()
    {
        t.app.DepartmentMode = false;
        t.app.DepartmentDataMode = true;
        t.app.DeliveryExport = false;
        const QString file = t.path(QStringLiteral("Abteilung/daten.txt"));
        t.ui.queueFile(file);
        EXPECT_TRUE(transfer::WriteRecordFile(t.app, menus, transfer::DepartmentDataFile));
        return readBytes(file);
    }

    QByteArray writeDeliveryFile()
    {
        t.app.DepartmentMode = false;
        t.app.DepartmentDataMode = false;
        t.app.DeliveryExport = true;
        EXPECT_TRUE(transfer::WriteRecordFile(t.app, menus, transfer::DeliveryFile));
        return readBytes(deliveryFile());
    }

    // A reading merges most record types into the school's rows (adding
    // counts, as the parts of a school come from its departments): the
    // school's rows of those tables are emptied, so that the file alone
    // fills them. The school's record (kept outside the office), its
    // teachers and teaching lines stay: the reading replaces them after
    // its questions.
    void emptyMergedTables()
    {
        for (const QString& type : recordTypes()) {
            if (type == u"00" || type == u"01" || type == u"86" || (type >= u"61" && type <= u"68") || type == u"71")
                continue;
            t.survey(u"DELETE FROM Satz" + type + u" WHERE zSNR = ?", {school});
        }
    }

    // Protokoll's rows: the lines a reading refused.
    QStringList refusedLines()
    {
        return testing_support::RowTexts(*t.app.db.AdminDb, QStringLiteral("SELECT Grund, satz FROM Protokoll"), {}, 2);
    }

    // The messages shown since the last call.
    QStringList shown()
    {
        QStringList texts;
        for (const auto& m : t.ui.messages)
            texts.append(m.text);
        t.ui.messages.clear();
        return texts;
    }

    enum class Reading { Department, Office };
    Trip trip(Reading reading);
    void expectTheSchoolAgain(Reading reading);

    QString school;
};

// A record file's lines as text.
QStringList Lines(const QByteArray& bytes)
{
    QStringList lines;
    for (const QByteArray& raw : platform::text::splitLines(bytes))
        lines.append(platform::text::fromCp1252(raw));
    return lines;
}

// Every table of the school as it was; a table that differs is named with
// its first row that differs on each side.
void ExpectSameTables(const QMap<QString, QStringList>& before, const QMap<QString, QStringList>& after)
{
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QStringList& was = it.value();
        const QStringList is = after.value(it.key());
        if (is == was)
            continue;
        QStringList gone, come;
        for (const QString& row : was)
            if (!is.contains(row))
                gone.append(row);
        for (const QString& row : is)
            if (!was.contains(row))
                come.append(row);
        ADD_FAILURE() << it.key().toStdString() << ": " << was.size() << " rows before, " << is.size() << " after\n"
                      << "  before: " << (gone.isEmpty() ? QString() : gone.first()).toStdString() << "\n"
                      << "  after:  " << (come.isEmpty() ? QString() : come.first()).toStdString();
    }
}

// The lines of the second file that differ from the first's, side by side.
std::string DifferingLines(const QStringList& first, const QStringList& second)
{
    std::string out;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(first.size(), second.size()) && shown < 12; ++i) {
        const QString a = i < first.size() ? first[i] : QString();
        const QString b = i < second.size() ? second[i] : QString();
        if (a == b)
            continue;
        ++shown;
        out += "\n  line " + std::to_string(i + 1) + "\n    first:  " + a.toStdString() + "\n    second: " + b.toStdString();
    }
    return out;
}

// One trip: the file written, the school's merged tables emptied, the file
// read back by the reading of the kind, the file written again. The first
// and the second file, the tables before and after.
struct Trip {
    QByteArray first, second;
    QMap<QString, QStringList> before, after;
};

Trip SchoolRoundTripTest::trip(Reading reading)
{
    Trip trip;
    trip.first = reading == Reading::Department ? writeDepartmentFile() : writeDeliveryFile();
    EXPECT_FALSE(trip.first.isEmpty());
    // The file carries the school's record types, each of them.
    EXPECT_EQ(LinesByType(trip.first).keys(), recordTypes());
    trip.before = tables();
    emptyMergedTables();
    shown();
    if (reading == Reading::Department) {
        transfer::reader::RecordFileValues values;
        EXPECT_EQ(transfer::reader::ReadDepartmentData(t.app, values, t.path(QStringLiteral("Abteilung/daten.txt")),
                                                       imports::ProgramReadingServices()),
                  transfer::reader::ReadingResult::Read);
    } else {
        // The office finds the school's file in its archive of deliveries.
        const QString archived =
            t.path(QStringLiteral("Lieferungen/#Erhebung_2023/Archiv/")) + transfer::DeliveryFileName(t.app);
        QDir().mkpath(QFileInfo(archived).absolutePath());
        QFile file(archived);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(trip.first);
        file.close();
        t.app.DepartmentMode = true;
        const QStringList entries = transfer::DeliveryFileEntries(t.app);
        EXPECT_EQ(entries, QStringList{u"    " + archived});
        if (!entries.isEmpty())
            EXPECT_EQ(transfer::ReadChosenDeliveryFile(t.app, entries.first(), imports::ProgramReadingServices()),
                      transfer::DeliveryFileOutcome::Read);
    }
    const QStringList messages = shown();
    // The school's teachers and teaching lines were there: the reading
    // asked before it replaced them (a box without an answer takes Yes).
    for (const char* question : {"Sollen bereits vorhandene LID-Daten zuvor gelöscht werden?",
                                 "Sollen bereits vorhandene UVD-Daten zuvor gelöscht werden?"})
        EXPECT_TRUE(messages.contains(QString::fromUtf8(question))) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(refusedLines().isEmpty()) << refusedLines().join(u'\n').toStdString();
    trip.after = tables();
    trip.second = reading == Reading::Department ? writeDepartmentFile() : writeDeliveryFile();
    return trip;
}

void SchoolRoundTripTest::expectTheSchoolAgain(Reading reading)
{
    // What only one of the readings changes, brought about beforehand: the
    // file carries the school's official mail address, made of its number,
    // where the school has none, and the department reading takes it only
    // then; the office's reading replaces the school's record with the
    // file's, which carries the official address always, an all-day mark
    // left empty as "0" and the care mark only where it is set.
    const QString official = school + u"@schule.orvando.example"_s;
    if (reading == Reading::Department) {
        t.survey(u"UPDATE Satz01 SET B01EMAIL = ? WHERE zSNR = ? AND Trim(Nz(B01EMAIL, '')) = ''"_s, {official, school});
    } else {
        t.survey(u"UPDATE Satz01 SET B01EMAIL = ?, B01GTS = IIf(Trim(Nz(B01GTS, '')) = '', '0', B01GTS), "
                 u"B01OGTS = IIf(Trim(Nz(B01OGTS, '')) = '', '0', B01OGTS) "
                 u"WHERE zSNR = ?"_s,
                 {official, school});
        t.survey(u"UPDATE Satz01 SET B01Betreuung = Null WHERE zSNR = ? AND B01Betreuung = '0'"_s, {school});
        ASSERT_TRUE(school::LoadSchoolMasterData(t.app));
    }
    // The school's own file read back is the school again: the file
    // written after the reading is the one read byte for byte, and every
    // table of the school holds what it held.
    const Trip first = trip(reading);
    ExpectSameTables(first.before, first.after);
    EXPECT_TRUE(first.second == first.first) << DifferingLines(Lines(first.first), Lines(first.second));

    // And so it stays: the second trip reads the file the first one wrote.
    const Trip again = trip(reading);
    EXPECT_EQ(again.first, first.second);
    ExpectSameTables(again.before, again.after);
    EXPECT_TRUE(again.second == again.first) << DifferingLines(Lines(again.first), Lines(again.second));
}

TEST_P(SchoolRoundTripTest, TheDepartmentFileReadBackIsTheSchoolAgain)
{
    // Every line kind of the teaching distribution the school keeps is in
    // its file.
    const QStringList lines = Lines(writeDepartmentFile());
    for (const QChar kind : QString::fromLatin1(GetParam().lineKinds))
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QString& l) { return l.startsWith(u"71") && l.at(12) == kind; }))
            << "line kind " << kind.toLatin1();
    expectTheSchoolAgain(Reading::Department);
}

TEST_P(SchoolRoundTripTest, TheDeliveryFileReadByTheOfficeIsTheSchoolAgain)
{
    expectTheSchoolAgain(Reading::Office);
}

// The columns a trip compares are those every layout but the header's
// carries: a column a layout drops, or one it gains, shows here even where
// no school holds a value in it.
TEST(ComparedColumnsTest, AreTheColumnsOfEveryLayout)
{
    QStringList types;
    for (const transfer::RecordLayout* layout : transfer::layouts::All()) {
        const QString type = layout->recordType();
        if (type == u"00")
            continue;
        types.append(type);
        const Compared* compared = ComparedOf(type);
        ASSERT_NE(compared, nullptr) << type.toStdString();
        QStringList columns;
        for (const QString& column : LayoutColumns(*layout))
            if (!IsNotCarried(column))
                columns.append(column);
        EXPECT_EQ(columns.join(u' '), QLatin1String(compared->columns)) << type.toStdString();
    }
    EXPECT_EQ(types.size(), qsizetype(std::size(kCompared)));
}

const SchoolCase kSchools[] = {
    {"PrimarySchool", "100001", Filled::Demo, "1236",
     "00 01 02 03 05 42 43 61 62 63 64 65 66 67 71 81 82 83 84 87 88 90 94 95 98"},
    {"Gymnasium", "100002", Filled::Demo, "1236",
     "00 01 02 03 04 05 42 51 54 61 64 67 71 81 82 83 84 87 88 90 93 94 95 97 98"},
    {"ComprehensiveSchool", "100003", Filled::Demo, "1236",
     "00 01 02 03 04 05 61 62 64 71 81 82 83 84 88 90 93 94 95 98"},
    {"SpecialNeedsSchool", "100004", Filled::Demo, "1236",
     "00 01 02 03 04 05 42 51 54 61 62 64 71 81 82 83 84 87 88 90 94 95 98"},
    {"VocationalCollege", "100005", Filled::Demo, "1236",
     "00 01 02 03 05 42 51 54 61 62 63 64 65 71 81 82 83 84 85 86 88 90 93 94 95 96 97 98"},
    {"AdultEducationCollege", "100006", Filled::Demo, "1236",
     "00 01 02 03 04 05 51 54 61 62 64 71 81 82 83 84 88 93 94 95"},
    {"WaldorfSchool", "100007", Filled::Demo, "1236",
     "00 01 02 03 04 05 42 51 54 61 66 68 71 81 82 83 84 87 88 89 90 93 94 95"},
    // Units of a main line and pupil lines of other part classes.
    {"LargeVocationalCollege", "100005", Filled::LargeCollege, "23",
     "00 01 02 03 05 20 42 51 54 61 62 63 64 65 66 67 71 81 82 83 88 90 93 94 95 96 97 98"},
    // Lessons of whole classes, one in five with team-teaching lines.
    {"LargeComprehensiveSchool", "100003", Filled::LargeComprehensive, "26",
     "00 01 02 04 42 51 54 61 62 63 64 65 66 67 71 81 82 83 88 90 93 94 95 98"},
};

INSTANTIATE_TEST_SUITE_P(EverySchool, SchoolRoundTripTest, ::testing::ValuesIn(kSchools),
                         [](const ::testing::TestParamInfo<SchoolCase>& info) { return std::string(info.param.name); });

}  // namespace whole_school

}  // namespace
