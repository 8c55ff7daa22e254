#include "support/LargeVocationalCollege.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/FreshInstallation.h"
#include "platform/db/Database.h"
#include "support/RowFiller.h"

#include <array>

namespace testing_support {

namespace {

// A school of scale times the large college is scale copies of it, each
// with keys of its own: block b of the classes, teachers and lines is the
// college's set again. Codes stay within their fields' four characters.

// The teacher of number t (1 to 300 * scale): L001 to L300 in the first
// block, M001 to M300 in the second, and so on.
QString TeacherCode(int t)
{
    return QString(QChar(char16_t(u'L' + (t - 1) / 300)) + pad((t - 1) % 300 + 1, 3));
}

// The parallel of a general school's class groups by its index: A to Z,
// then AA, AB ...; 14 to a block of 80 groups.
QString ParallelOf(int index)
{
    if (index < 26)
        return QString(QChar(char16_t(u'A' + index)));
    return QString(QChar(char16_t(u'A' + index / 26 - 1))) + QChar(char16_t(u'A' + index % 26));
}

// The grade and parallel of group g (0 to 79) of a block: each block has
// the grades 05 to 10 of the first block, under parallels of its own.
QString GradeOf(int g)
{
    return pad(5 + g % 6, 2);
}
QString ParallelOf(int block, int g)
{
    return ParallelOf(block * 14 + g / 6);
}

// The units of one block: at most 2,499, so that the four blocks of a
// school four times the college share the four-digit numbers 0001 to 9999
// (2,500 to a block) and every number begins with four digits, as the
// teaching checks demand of it.
constexpr int kUnitsPerBlock = 2500;
constexpr int kLargestScale = 4;

// The number of unit u (1 to 2,499) of block b: 0001 to 2499 in the first
// block, 2501 to 4999 in the second, and so on. With everySixtiethShort
// every 60th unit of a block has a number of three digits of its own
// (001 to 041 in the first block, 251 to 291 in the second ...), so that no
// two units share a number.
QString UnitNumber(int block, int unit, bool everySixtiethShort)
{
    if (everySixtiethShort && unit % 60 == 0)
        return pad(block * 250 + unit / 60, 3);
    return pad(block * kUnitsPerBlock + unit, 4);
}

// 200 classes in 80 groups of part classes (A, B, C of a short name at a
// vocational college; 01, 02, 03 of a grade and letter elsewhere), each
// with an origin row and a nationality row (the class's two foreign pupils,
// one of them a girl, as the class counts them); the school's totals and its
// pupils per address.
// The examination candidates (Satz93): numbered 1 to count, every tenth
// without a grade, every seventh foreign. A vocational college's carry its
// structure, subject class and leaving kind; a general school's the track.
void FillLargeCandidates(Filler& f, const QString& school, bool vocational, int count)
{
    f.run(QStringLiteral("DELETE FROM Satz93 WHERE zSNR = ?"), {school});
    const char* subjects[] = {"D", "M", "E", "BI", "GE", "PH", "SP", "KU"};
    for (int c = 1; c <= count; ++c) {
        const bool graded = c % 10 != 0;
        f.run(QStringLiteral("INSERT INTO Satz93 (zSNR, X93SLN, X93SGL, X93FK, X93ABGART, X93GEB, X93MW, X93NAT, "
                             "X93F1, X93F2, X93F3, X93F4, X93STAT, X93NOTE, X93AS, HFehler, MFehler, Hinweis, aktiv) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, -1)"),
              {school, pad(c, 5),
               vocational ? (c % 2 ? QStringLiteral("D01") : QStringLiteral("D02")) : QStringLiteral("G9"),
               vocational ? pad(10000 + c % 150 + 1, 5) : QString(), vocational ? QStringLiteral("0K") : QString(),
               QString::number(2002 + c % 5), c % 2 ? QStringLiteral("3") : QStringLiteral("4"),
               c % 7 == 0 ? QStringLiteral("121") : QStringLiteral("000"), QLatin1String(subjects[c % 8]),
               QLatin1String(subjects[(c + 1) % 8]), QLatin1String(subjects[(c + 2) % 8]),
               QLatin1String(subjects[(c + 3) % 8]), graded ? QStringLiteral("1") : QStringLiteral("2"),
               graded ? QStringLiteral("%1,%2").arg(1 + c % 3).arg(c % 10) : QStringLiteral("0,0")});
    }
}

// Three places of training per class, their pupils the class's 24.
void FillLargeTrainingPlaces(Filler& f, const QString& school)
{
    for (const char* place : {"'Düsseldorf', '05111000', 10", "'Neuss', '05162024', 8",
                              "'Dortmund (Beispieldaten)', '05913000', 6"})
        f.run(u"INSERT INTO Satz96 (zSNR, X96XYKL, X96TK, X96AO, X96GMKZ, X96S, X96Satz81ID) SELECT zSNR, "
                  u"K81XYKL, K81TK, " + QString::fromUtf8(place) + u", K81SatzID FROM Satz81 WHERE zSNR = ?",
              {school});
}

void FillLargeClasses(Filler& f, const QString& school, bool vocational, int scale)
{
    for (int c = 1; c <= 200 * scale; ++c) {
        const int block = (c - 1) / 200;
        const int inBlock = (c - 1) % 200 + 1;
        const int g = (inBlock - 1) % 80;
        const int group = block * 80 + g;
        const int part = (inBlock - 1) / 80;
        const QString shortName = u"K" + pad(group + 1, 4);
        const QString grade = GradeOf(g);
        const QString letter = ParallelOf(block, g);
        const QString partClass = vocational ? QString(QChar(char16_t(u'A' + part))) : pad(part + 1, 2);
        f.run(QStringLiteral("INSERT INTO Satz81 (zSNR, K81KLAK, K81XYKL, K81TK, K81SGL, K81FK, K81JG, K81P, K81JGT, "
                             "K81OF, K81S, K81SW, K81AL, K81ALW, aktiv, K81ADKZ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 24, "
                             "11, 2, 1, -1, ?)"),
              {school, vocational ? pad(c, 4) : QString(grade + letter), vocational ? shortName : QString(), partClass,
               vocational ? QStringLiteral("B01") : QString(),
               vocational ? QStringLiteral("10101") : QString(), vocational ? QStringLiteral("01") : grade,
               vocational ? QString() : letter, vocational ? QString() : grade,
               vocational ? QStringLiteral("V") : QStringLiteral("1"),
               QString(QChar(char16_t(u'A' + inBlock % 26)))});
    }
    const QString classKey = vocational ? QStringLiteral("K81KLAK") : QStringLiteral("K81JG & K81P & K81TK");
    f.run(u"INSERT INTO Satz82 (zSNR, K82KLAKX, K82XYKL, K82TK, K82SNR, K82SF, K82S, K82SW, K82Satz81ID) SELECT zSNR, "
              + classKey + u", K81XYKL, K81TK, '100001', 'HS', 12, 6, K81SatzID FROM Satz81 WHERE zSNR = ?",
          {school});
    f.run(u"INSERT INTO Satz83 (zSNR, K83KLAKX, K83XYKL, K83TK, K83NAT, K83AL, K83ALW, K83Satz81ID) SELECT zSNR, "
              + classKey + u", K81XYKL, K81TK, '160', 2, 1, K81SatzID FROM Satz81 WHERE zSNR = ?",
          {school});
    // Three places of residence per class, their pupils the class's 24.
    const QString residenceKey = vocational ? QStringLiteral("'', K81XYKL, K81TK") : QStringLiteral("K81JG & K81P & K81TK, '', ''");
    for (const char* place : {"'40210', 'Düsseldorf', 10, '05111000'", "'41460', 'Neuss', 8, '05162024'",
                              "'44135', 'Dortmund (Beispieldaten)', 6, '05913000'"})
        f.run(u"INSERT INTO Satz94 (zSNR, X94KLAKX, X94XYKL, X94TK, X94PLZ, X94WO, X94S, X94GMKZ, X94Satz81ID) SELECT "
                  u"zSNR, " + residenceKey + u", " + QString::fromUtf8(place) + u", K81SatzID FROM Satz81 WHERE zSNR = ?",
              {school});
    // Five birth years per class, the two foreigners of the class in the last.
    const QString ageKey = vocational ? QStringLiteral("'', K81XYKL, K81TK") : QStringLiteral("K81JG & K81P & K81TK, '', ''");
    for (const char* age : {"'2005', '', 5, 2", "'2006', '', 5, 2", "'2007', '', 5, 3", "'2008', '', 7, 3",
                            "'2008', '160', 2, 1"})
        f.run(u"INSERT INTO Satz95 (zSNR, X95KLAKX, X95XYKL, X95TK, X95JAHR, X95NAT, X95S, X95SW, X95Satz81ID) SELECT "
                  u"zSNR, " + ageKey + u", " + QString::fromUtf8(age) + u", K81SatzID FROM Satz81 WHERE zSNR = ?",
              {school});
    if (vocational) {
        // Places of training per class, and the counts of a class of the
        // structures A01 to A04.
        FillLargeTrainingPlaces(f, school);
        f.run(QStringLiteral("INSERT INTO Satz85 (zSNR, K85KLAKX, K85XYKL, K85TK, K85BET, K85TR, K85Satz81ID) SELECT "
                             "zSNR, K81KLAK & K81TK, K81XYKL, K81TK, 20, 4, K81SatzID FROM Satz81 WHERE zSNR = ? "
                             "AND K81SGL >= 'A01' AND K81SGL <= 'A04'"),
              {school});
    }
    f.run(QStringLiteral("INSERT INTO Satz84 (zSNR, K84S, K84SW, K84AL, K84ALW) VALUES (?, ?, ?, ?, 0)"),
          {school, 4800 * scale, 2200 * scale, 400 * scale});
    // A migration row per class, keyed as the migration window keys it.
    const QString migrationKey =
        vocational ? QStringLiteral("K81KLAK & K81TK") : QStringLiteral("K81JG & K81P & K81TK");
    f.run(u"INSERT INTO Satz98 (zSNR, X98Satz81ID, X98KLAKX, X98XYKL, X98TK, X98SORT, X98PER, X98ZG, X98SIE, X98NDVS, "
              u"HFehler, MFehler, Hinweis) SELECT zSNR, K81SatzID, " + migrationKey
              + u", K81XYKL, K81TK, 1, 6, 3, 4, 2, 0, 0, 0 FROM Satz81 WHERE zSNR = ?",
          {school});
    for (int a = 0; a < 26; ++a)
        f.run(QStringLiteral("INSERT INTO Satz88 (zSNR, K88ADKZ, K88S) VALUES (?, ?, ?)"),
              {school, QString(QChar(char16_t(u'A' + a))), (a < 18 ? 192 : 168) * scale});
}

// 40 rows of the religion sheet and its row of the whole school.
void FillLargeReligionRows(Filler& f, const QString& school)
{
    for (int i = 0; i < 40; ++i)
        f.run(QStringLiteral("INSERT INTO Satz42 (zSNR, S42SL, S42FSP, S42SGL, S4222, S4222W, S4223, S4237, S4238W) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {school, QStringLiteral("B%1").arg(i % 10, 2, 10, QLatin1Char('0')), i % 3 ? QVariant() : QVariant(QStringLiteral("LE")),
               QStringLiteral("A%1").arg(i), i + 3, i % 7, i % 11, i % 5, i % 2});
    f.run(QStringLiteral("INSERT INTO Satz43 (zSNR, S4341, S4341W, S4341A, S4341AW) VALUES (?, 4, 2, 1, 0)"), {school});

}

// The school's teachers, scale blocks of 300 with their detail rows.
void FillLargeTeachers(Filler& f, const QString& school, int scale)
{
    // 300 teachers with their birth dates (some days and months of one
    // digit, some dates missing a part) and detail rows: a Lehramt, a
    // Fachrichtung and a Lehrbefähigung each, every third teacher an
    // activity, every fourth extra hours (reason 170 among them), every
    // fifth reduced hours (reason 370 among them). Every tenth teacher has
    // no surname and every 25th a first name with a digit, which the name
    // checks find.
    // Each block's teachers are the college's again, their first names
    // the block's own, so that no teacher of one block is the twin of one of
    // another (the teachers without surname share their birth dates).
    const QString firstNames[kLargestScale] = {QStringLiteral("Vorname"), QStringLiteral("Anna"),
                                               QStringLiteral("Berta"), QStringLiteral("Clara")};
    for (int block = 0; block < scale; ++block) {
        for (int t = 1; t <= 300; ++t)
            f.run(QStringLiteral("INSERT INTO Satz61 (zSNR, L61LEHK, L61LNAM, L61VNAM, L61TT, L61MM, L61JJ, L61MW, "
                                 "L61NAT, L61RV, L61BA, L61AND, L61PS, aktiv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '000', "
                                 "?, ?, ?, 25.5, -1)"),
                  {school, TeacherCode(block * 300 + t),
                   t % 10 ? QString(u"Lehrkraft " + QString::number(block * 300 + t)) : QString(),
                   t % 25 ? firstNames[block] : QString(firstNames[block] + u'2'), QString::number(t % 28 + 1),
                   t % 17 ? QString::number(t % 12 + 1) : QString(), QString::number(1955 + t % 40),
                   t % 2 ? QStringLiteral("W") : QStringLiteral("M"), t % 3 ? QStringLiteral("B") : QStringLiteral("A"),
                   t % 4 ? QStringLiteral("V") : QStringLiteral("T"), t % 9 ? QStringLiteral("1") : QStringLiteral("2")});
    }
    f.run(QStringLiteral("INSERT INTO Satz62 (L62Satz61ID, zSNR, L62LEHK, L62LA, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, '31', -1 FROM Satz61 WHERE zSNR = ?"),
          {school});
    f.run(QStringLiteral("INSERT INTO Satz63 (L63Satz61ID, zSNR, L63LEHK, L63FR, L63FRQ, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, '1A', '1', -1 FROM Satz61 WHERE zSNR = ?"),
          {school});
    f.run(QStringLiteral("INSERT INTO Satz64 (L64Satz61ID, zSNR, L64LEHK, L64LB, L64LBQ, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, 'DE', '1', -1 FROM Satz61 WHERE zSNR = ?"),
          {school});
    f.run(QStringLiteral("INSERT INTO Satz65 (L65Satz61ID, zSNR, L65LEHK, L65ES, L65EG, L65ROW, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, 2, '010', 1, -1 FROM Satz61 WHERE zSNR = ? "
                         "AND Val(Mid(L61LEHK, 2)) Mod 3 = 0"),
          {school});
    f.run(QStringLiteral("INSERT INTO Satz66 (L66Satz61ID, zSNR, L66LEHK, L66VSTD, L66VG, L66ROW, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, 1.5, IIf(Val(Mid(L61LEHK, 2)) Mod 8 = 0, '170', '110'), 1, -1 "
                         "FROM Satz61 WHERE zSNR = ? AND Val(Mid(L61LEHK, 2)) Mod 4 = 0"),
          {school});
    f.run(QStringLiteral("INSERT INTO Satz67 (L67Satz61ID, zSNR, L67LEHK, L67WSTD, L67WG, L67ROW, aktiv) "
                         "SELECT L61SatzID, zSNR, L61LEHK, 1, IIf(Val(Mid(L61LEHK, 2)) Mod 10 = 0, '370', '200'), 1, -1 "
                         "FROM Satz61 WHERE zSNR = ? AND Val(Mid(L61LEHK, 2)) Mod 5 = 0"),
          {school});
}

// The school's leaver tracks and leaver rows, scale blocks of them.
void FillLargeLeavers(Filler& f, platform::db::Database& db, const QString& school, int scale)
{
    // 150 leaver tracks with 1,000 leaver rows between them, block by
    // block; the tracks' sums are those of their rows.
    const int kTracks = 150 * scale;
    // Track numbers are unique over every school of the file.
    const auto max = db.scalar(QStringLiteral("SELECT Max(V51SatzID) FROM Satz51"));
    const qint64 first = max.ok() && !max.value().isNull() ? max.value().toLongLong() : 0;
    QVector<std::array<int, 4>> sums(kTracks + 1, {0, 0, 0, 0});
    // The class key of track k (1 to 150) of a block: 10001 to 10150 in the
    // first block; in the others the same last two digits under another
    // first three, which lie at or below 100 where the first block's do
    // (tracks 1 to 99) and above it where they do: so every block has the
    // same tracks with keys out of range.
    const auto trackKey = [](int block, int k) {
        const int head = (10000 + k) / 100;
        return pad((head <= 100 ? head - block : head + block) * 100 + k % 100, 5);
    };
    for (int block = 0; block < scale; ++block) {
        for (int v = 1; v <= 1000; ++v) {
            const int k = (v - 1) % 150 + 1;
            const int track = block * 150 + k;
            const int count = v % 7 + 1;
            const int female = count / 2;
            const bool foreign = v % 5 == 0;
            f.run(QStringLiteral("INSERT INTO Satz54 (zSNR, V54Satz51ID, V54AART, V54JAHRG, V54NAT, V5462, V5462W, "
                                 "V54AS, V54SGL, V54FKNEU, V54JG, V54SBH, aktiv) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?, "
                                 "?, 0, -1)"),
                  {school, first + track, QString::number(v % 3 + 1), QString::number(2000 + v % 8),
                   foreign ? QStringLiteral("121") : QString(), count, female,
                   k % 2 ? QStringLiteral("A01") : QStringLiteral("B01"), trackKey(block, k), pad(k % 3 + 1, 2)});
            sums[track][0] += count;
            sums[track][1] += female;
            if (foreign) {
                sums[track][2] += count;
                sums[track][3] += female;
            }
        }
        for (int k = 1; k <= 150; ++k) {
            const int track = block * 150 + k;
            f.run(QStringLiteral("INSERT INTO Satz51 (V51SatzID, zSNR, V51SGL, V51FKNEU, V51JG, V51SBH, V5191, V5191W, "
                                 "V5192, V5192W, V51BEST, V51JAHR, V51VORGABE, aktiv) "
                                 "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, '0', '2022', 0, -1)"),
                  {first + track, school, k % 2 ? QStringLiteral("A01") : QStringLiteral("B01"), trackKey(block, k),
                   pad(k % 3 + 1, 2), sums[track][0], sums[track][1], sums[track][2], sums[track][3]});
        }
    }
}

}  // namespace

bool FillLargeVocationalCollege(core::App& app, const QString& school, int scale)
{
    if (!app.db.SurveyDb || scale < 1 || scale > kLargestScale)
        return false;
    platform::db::Database& db = *app.db.SurveyDb;
    platform::db::Transaction transaction(db);
    if (!transaction.started().ok())
        return false;
    Filler f(db);
    const QVariantList s{school};
    for (const char* table : {"Satz01", "Satz02", "Satz03", "Satz04", "Satz05", "Satz20", "Satz42", "Satz43",
                              "Satz51", "Satz54", "Satz61", "Satz62", "Satz63", "Satz64", "Satz65", "Satz66",
                              "Satz67", "Satz68", "Satz71", "Satz81", "Satz82", "Satz83", "Satz84", "Satz85",
                              "Satz88", "Satz94", "Satz95", "Satz96", "Satz98"})
        f.run(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", s);

    f.run(QStringLiteral("INSERT INTO Satz01 (zSNR, B01SFN, B01SFKZ, B01RS, B01STAT, B01GTS, B01TKUR, B01AB1, B01STR, "
                         "B01PLZ, B01ORT, B01TVOR, B01TNR, B01URL, B01OGTS, B01JVA, B01WADR, B01RPlusH, B01BAKVQPC) "
                         "VALUES (?, '30', 'BK', '051110', '1', '', 'BK Groß', 'Großes Berufskolleg', 'Hauptstraße 1', "
                         "'40210', 'Düsseldorf', '0211', '123456', 'www.bk.example', '0', -1, '1', '0', '1920x1080')"),
          s);
    // An address under every key, two to a site; the first six come from the
    // default data.
    for (int a = 0; a < 26; ++a)
        f.run(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02RS, B02STR, B02HNR, B02PLZ, B02ORT, B02SITZ, "
                             "B02STA, B02ART, B02DAT, B02VOR, B02VORDAT) VALUES (?, ?, '05111000', 'Nebenstraße', ?, "
                             "'40211', 'Düsseldorf', ?, ?, ?, '2023', ?, ?)"),
              {school, QString(QChar(char16_t(u'A' + a))), QString::number(a + 1), a == 0 ? QStringLiteral("1") : QStringLiteral("0"),
               pad(a / 2 + 1, 2), a % 3 == 2 ? QStringLiteral("9") : QStringLiteral("1"), a < 6 ? 1 : 0,
               a < 6 ? QVariant(QStringLiteral("2023")) : QVariant()});
    for (int i = 1; i <= 5; ++i)
        f.run(QStringLiteral("INSERT INTO Satz03 (zSNR, B03LfdNr, B03BELEG, B03KOMMENTAR) VALUES (?, ?, 'K81', ?)"),
              {school, QString::number(i), QStringLiteral("Anmerkung %1\r\nzweite Zeile").arg(i)});
    f.run(QStringLiteral("INSERT INTO Satz04 (zSNR, B04GL, B04FSP) VALUES (?, 'B01', 'LE')"), s);
    f.run(QStringLiteral("INSERT INTO Satz05 (zSNR, N05ANAME, N05ATNR, N05AEMAIL) "
                         "VALUES (?, 'Erika Muster', '0211 123', 'muster@bk.example')"), s);
    for (const char* form : {"KLD", "UVD", "LID", "SCD012"})
        f.run(QStringLiteral("INSERT INTO Satz20 (zSNR, I20Beleg, I20SVS, I20SVSVR, I20IDAT, I20IUHR) "
                             "VALUES (?, ?, 'Verwaltung', '4.2', '020523', '1030')"),
              {school, QLatin1String(form)});
    FillLargeReligionRows(f, school);

    FillLargeClasses(f, school, true, scale);

    FillLargeTeachers(f, school, scale);

    // 5,000 teaching lines: units of a main line, every second unit with two
    // follow lines, the rest with one, numbered as the teaching window keeps
    // them; their classes the block's first 80 short names or a short name
    // no class has (K8081 ...), their teachers the block's.
    for (int block = 0; block < scale; ++block) {
        int lines = 0;
        for (int unit = 1; lines < 5000; ++unit) {
            const int follow = unit % 2 ? 2 : 1;
            const int klass = unit % 200 + 1;
            const QString shortName = u"K" + pad(klass <= 80 ? block * 80 + klass : 8000 + klass, 4);
            for (int k = 0; k <= follow && lines < 5000; ++k, ++lines)
                f.run(QStringLiteral("INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71KOPN, U71ZM, U71JG, U71XYKL, "
                                     "U71FACH, U71LEHK, U71WST, U71S, aktiv) VALUES (?, ?, ?, ?, ?, '01', ?, 'DE', ?, 2, "
                                     "24, -1)"),
                      {school, UnitNumber(block, unit, false), k == 0 ? QStringLiteral("2") : QStringLiteral("3"),
                       pad(k + 1, 3), k == 0 ? QStringLiteral("H") : QStringLiteral("F"), shortName,
                       TeacherCode(block * 300 + unit % 300 + 1)});
        }
    }

    FillLargeLeavers(f, db, school, scale);
    FillLargeCandidates(f, school, true, 300 * scale);

    return f.ok() && transaction.commit().ok();
}

bool FillLargeComprehensiveSchool(core::App& app, const QString& school, int scale)
{
    if (!app.db.SurveyDb)
        return false;
    platform::db::Database& db = *app.db.SurveyDb;
    platform::db::Transaction transaction(db);
    if (!transaction.started().ok())
        return false;
    Filler f(db);
    for (const char* table : {"Satz42", "Satz43", "Satz51", "Satz54", "Satz61", "Satz62", "Satz63", "Satz64",
                              "Satz65", "Satz66", "Satz67", "Satz68", "Satz81", "Satz82", "Satz83", "Satz84",
                              "Satz88", "Satz94", "Satz95", "Satz96", "Satz98"})
        f.run(u"DELETE FROM " + QLatin1String(table) + u" WHERE zSNR = ?", {school});
    FillLargeReligionRows(f, school);
    FillLargeClasses(f, school, false, scale);
    // No places of training: they are a vocational college's, and the
    // start-up deletes those of any other school. Its classes have no short
    // name either, so their places would all share the key of an empty one.
    FillLargeTeachers(f, school, scale);
    FillLargeLeavers(f, db, school, scale);
    FillLargeCandidates(f, school, false, 300 * scale);
    if (!f.ok() || !transaction.commit().ok())
        return false;
    return FillLargeTeachingDistribution(app, false, school, scale);
}

bool FillLargeTeachingDistribution(core::App& app, bool vocational, const QString& school, int scale)
{
    if (!app.db.SurveyDb || scale < 1 || scale > kLargestScale)
        return false;
    platform::db::Database& db = *app.db.SurveyDb;
    platform::db::Transaction transaction(db);
    if (!transaction.started().ok())
        return false;
    Filler f(db);
    f.run(QStringLiteral("DELETE FROM Satz71 WHERE zSNR = ?"), {school});
    const QString subjects[] = {QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("E"), QStringLiteral("BI")};
    // The class of the classes above by its number 1 to 200 * scale.
    const auto classOf = [&](int c, QString& shortName, QString& grade, QString& parallel, QString& part) {
        const int inBlock = (c - 1) % 200 + 1;
        const int block = (c - 1) / 200;
        const int g = (inBlock - 1) % 80;
        const int p = (inBlock - 1) / 80;
        shortName = vocational ? QString(u"K" + pad(block * 80 + g + 1, 4)) : QString();
        grade = vocational ? QStringLiteral("01") : GradeOf(g);
        parallel = vocational ? QString() : ParallelOf(block, g);
        part = vocational ? QString(QChar(char16_t(u'A' + p))) : pad(p + 1, 2);
    };
    const QString insert = QStringLiteral(
        "INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71KOPN, U71ZM, U71JG, U71P, U71XYKL, U71TK, U71AG, U71FACH, "
        "U71LEHK, U71WST, U71S, U71SW, aktiv) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, -1)");
    const QString classLesson = QStringLiteral(
        "INSERT INTO Satz71 (zSNR, U71UENR, U71UEFZ, U71KOPN, U71ZM, U71JG, U71P, U71TK, U71FACH, U71LEHK, "
        "U71WST, U71S, U71SW, aktiv) VALUES (?, ?, '2', '001', 'H', ?, ?, ?, ?, ?, 2, 0, 0, -1)");
    // Block by block the same 5,000 lines on the block's classes and
    // teachers, units numbered within the block's range.
    for (int block = 0; block < scale; ++block) {
        const int firstClass = block * 200;
        const int firstTeacher = block * 300;
        int lines = 0;
        for (int unit = 1; lines < 5000; ++unit) {
            const QString number = UnitNumber(block, unit, true);
            const int c = (unit - 1) % 200 + 1;
            QString shortName, grade, parallel, part;
            classOf(firstClass + c, shortName, grade, parallel, part);
            const QString teacher = unit % 40 == 0 ? QString() : TeacherCode(firstTeacher + unit % 300 + 1);
            const QString subject = subjects[unit % 4];
            int position = 1;
            if (vocational) {
                f.run(insert, {school, number, QStringLiteral("2"), QStringLiteral("001"), QStringLiteral("H"), grade,
                               parallel, shortName, part, QString(), subject, teacher, 2, 12, 5});
                ++lines;
                if (lines < 5000) {
                    classOf(firstClass + c % 200 + 1, shortName, grade, parallel, part);
                    f.run(insert, {school, number, QStringLiteral("3"), pad(++position, 3), QStringLiteral("F"), grade,
                                   parallel, shortName, part, QString(), QString(), QString(), 0, 10, 4});
                    ++lines;
                }
            } else {
                // A general school's lesson of a whole class: the class by
                // grade, parallel and part class, no pupils, group kind or
                // branch of its own; and a second teacher of the block on a
                // team-teaching line.
                f.run(classLesson, {school, number, grade, parallel, part, subject, teacher});
                ++lines;
                if (lines < 5000) {
                    f.run(insert, {school, number, QStringLiteral("6"), pad(++position, 3), QStringLiteral("T"),
                                   QString(), QString(), QString(), QString(), QString(), QString(),
                                   TeacherCode(firstTeacher + (unit + 150) % 300 + 1), 2, 0, 0});
                    ++lines;
                }
            }
            for (int team = 0; team < (unit % 25 == 0 ? 2 : unit % 5 == 0 ? 1 : 0) && lines < 5000; ++team, ++lines)
                f.run(insert, {school, number, QStringLiteral("6"), pad(++position, 3), QStringLiteral("T"), QString(),
                               QString(), QString(), QString(), QString(), QString(),
                               TeacherCode(firstTeacher + (unit + 7) % 300 + 1), 2, 0, 0});
        }
    }
    return f.ok() && transaction.commit().ok();
}

LargeVocationalCollegeInstallation::LargeVocationalCollegeInstallation(LargeSchoolKind kind, int scale)
{
    if (!core::CreateInstallation(app, dir.path() + u"/prog").ok() || !core::OpenDatabases(app).ok())
        return;
    // Lesson hours of 45 minutes, as the school's master record gives them.
    app.school.MinutesPerUnit = 45;
    app.school.UnitsPerLessonHour = 1;
    if (kind == LargeSchoolKind::ComprehensiveSchool) {
        app.school.CurrentSchoolNumber = QStringLiteral("100003");
        app.school.SchoolForm = QStringLiteral("GE");
        app.school.IsGeneralSchool = true;
        filled = FillLargeComprehensiveSchool(app, app.school.CurrentSchoolNumber, scale);
        return;
    }
    app.school.CurrentSchoolNumber = QStringLiteral("100005");
    app.school.SchoolForm = QStringLiteral("BK");
    app.school.IsVocationalCollege = true;
    filled = FillLargeVocationalCollege(app, app.school.CurrentSchoolNumber, scale);
}

}  // namespace testing_support
