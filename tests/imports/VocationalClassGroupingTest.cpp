/*
 * Checks how pupil rows become class records, where each pupil's origin comes from, and how
 * origins, measure carriers and training places are counted into a class. The grouping tests build
 * rows, send them through group() and compare the collected records as short texts. The origin and
 * training place tests use FakeLookups, whose tables answer from fixed entries and list the
 * questions asked, so a test can check the result as well as whether a lookup took place. A row
 * keeps its Null marks apart from its texts, so code that changes a field has to bring the marks
 * up to date where Null matters.
 */
#include "imports/VocationalClassDetails.h"
#include "imports/VocationalClassGrouping.h"
#include "imports/VocationalOrigins.h"
#include "FakeTallyLookups.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using imports::VocationalClassAccumulator;
using imports::VocationalGroupingSettings;
using imports::VocationalPupil;

namespace {

// A pupil row as a loaded pupil file gives it: every empty field Null.
VocationalPupil vocationalPupil(const char* klasse, const char* gliederung = "A01")
{
    VocationalPupil p;
    p.row.klasse = QString::fromUtf8(klasse);
    p.row.gliederung = QString::fromUtf8(gliederung);
    p.nullWhereEmpty();
    return p;
}

// Works on a copy and sets the Null marks anew from the present texts. A row from
// vocationalPupil() got its marks while most fields were still empty, so call this after filling
// or clearing a field.
VocationalPupil withNulls(VocationalPupil p)
{
    // Start from no marks, or a column filled since the last call would stay Null in spite of its
    // text.
    p.nulls = 0;
    p.nullWhereEmpty();
    return p;
}

// The class records of the rows as "name/letter".
QList<VocationalClassAccumulator> group(const QList<VocationalPupil>& pupils,
                                        const VocationalGroupingSettings& settings = {})
{
    QList<VocationalClassAccumulator> classes;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed grouping the caller still gets the records collected so far.
    EXPECT_TRUE(imports::GroupVocationalPupils(pupils, settings, {}, [&](VocationalClassAccumulator& cls) {
        // The append copies the record, so the list does not depend on what happens to cls once
        // the callback has returned.
        classes.append(cls);
        return true;
    }));
    return classes;
}

// One text per record in the order of delivery, for example "UBK1/B", so that a single list
// comparison covers names, letters, order and count.
QStringList namesAndLetters(const QList<VocationalClassAccumulator>& classes)
{
    QStringList out;
    for (const VocationalClassAccumulator& c : classes)
        out << c.name + u'/' + c.letter;
    return out;
}

TEST(VocationalGroupingTest, RecordsAndLettersFollowTheGroupingKey)
{
    // Builds the rows of a case from a class name and an optional change; nullptr leaves the row
    // bare. The changes capture nothing, which is what lets the lambdas convert to plain function
    // pointers. The marks are renewed last, after the change has filled its fields.
    const auto rows = [](std::initializer_list<std::pair<const char*, void (*)(VocationalPupil&)>> list) {
        QList<VocationalPupil> out;
        for (const auto& [klasse, change] : list) {
            VocationalPupil p = vocationalPupil(klasse);
            if (change)
                change(p);
            out << withNulls(p);
        }
        return out;
    };
    struct Case {
        const char* what;
        QList<VocationalPupil> pupils;
        QStringList records;
    };
    // The second case traced: subject class 10101 opens A, the two rows with 10202 share B, the
    // row with only an organisation form opens C. UBK2 starts again at A, and its row with year 02
    // opens B. In the first case "1a", " 1A " and "1A" are one class, since blanks and letter case
    // do not count.
    const Case cases[] = {
        {"one class, one key", rows({{"1a", nullptr}, {" 1A ", nullptr}, {"1A", nullptr}}), {u"1A/A"_s}},
        {"three groups, then the next class back at A",
         rows({{"UBK1", [](VocationalPupil& p) { p.row.fachklasse = u"10101"_s; }},
               {"UBK1", [](VocationalPupil& p) { p.row.fachklasse = u"10202"_s; }},
               {"UBK1", [](VocationalPupil& p) { p.row.fachklasse = u"10202"_s; }},
               {"UBK1", [](VocationalPupil& p) { p.row.orgForm = u"v"_s; }},
               {"UBK2", nullptr},
               {"UBK2", [](VocationalPupil& p) { p.row.aktJahrgang = u"02"_s; }}}),
         {u"UBK1/A"_s, u"UBK1/B"_s, u"UBK1/C"_s, u"UBK2/A"_s, u"UBK2/B"_s}},
        // JVA is in the key but not in the building order: every change
        // between consecutive rows starts a record.
        {"rows that differ only in JVA",
         rows({{"JV1", [](VocationalPupil& p) { p.jva = u"-1"_s; }},
               {"JV1", nullptr},
               {"JV1", [](VocationalPupil& p) { p.jva = u"True"_s; }},
               {"JV1", [](VocationalPupil& p) { p.jva = u"0"_s; }}}),
         {u"JV1/A"_s, u"JV1/B"_s, u"JV1/C"_s, u"JV1/D"_s}},
        {"Staatsang orders the rows but splits nothing",
         rows({{"ST1", [](VocationalPupil& p) { p.row.staatsang = u"160"_s; }},
               {"ST1", [](VocationalPupil& p) { p.row.staatsang = u"000"_s; }}}),
         {u"ST1/A"_s}},
        {"leading rows without a class name are passed over",
         rows({{"", nullptr}, {"   ", nullptr}, {"K1", nullptr}}), {u"K1/A"_s}},
        {"no row with a class name", rows({{"", nullptr}, {" ", nullptr}}), {}},
    };
    // The texts in c.what name the failing case, and EXPECT lets the remaining cases run.
    for (const Case& c : cases)
        EXPECT_EQ(namesAndLetters(group(c.pupils)), c.records) << c.what;
}

// The letter is a character code counted up from 65, without a stop at Z: record 26 has 65 + 26 =
// 91, which is "[", and record 27 has 92, the backslash.
TEST(VocationalGroupingTest, LettersGoOnPastZIntoTheFollowingCharacters)
{
    QList<VocationalPupil> pupils;
    for (int i = 0; i < 28; ++i) {
        VocationalPupil p = vocationalPupil("BIG");
        // Padding to five digits, 27 becoming "00027", makes the order of the texts the same as
        // the order of the numbers, so record i belongs to pupil i.
        p.row.fachklasse = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        pupils << withNulls(p);
    }
    // A new class name after the long one shows that the letter returns to A and does not run on
    // from 92.
    pupils << vocationalPupil("NEXT");
    const QStringList records = namesAndLetters(group(pupils));
    // Stop here on a wrong count, because at() below needs a valid index.
    ASSERT_EQ(records.size(), 29);
    EXPECT_EQ(records.at(0), u"BIG/A");
    EXPECT_EQ(records.at(25), u"BIG/Z");
    EXPECT_EQ(records.at(26), u"BIG/[");
    EXPECT_EQ(records.at(27), u"BIG/\\");
    EXPECT_EQ(records.at(28), u"NEXT/A");
    // The argument is the character code itself, not a position counted from zero.
    EXPECT_EQ(imports::PartClassLetterOf(65), u"A");
    EXPECT_EQ(imports::PartClassLetterOf(91), u"[");
}

// The parts in order: " ma1 " gives MA1, then B06, ab123 with its case kept, V, 1, LE, SE, 1 for
// the severe disability "-1", 1 for the prison flag, and B. The row is not passed through
// withNulls(), so its marks date from before the changes and the expected key follows the texts.
TEST(VocationalGroupingTest, TheKeyJoinsItsTenPartsWithoutSeparator)
{
    VocationalPupil p = vocationalPupil(" ma1 ", "b06");
    p.row.fachklasse = u"ab123"_s;
    p.row.orgForm = u"v"_s;
    p.row.aktJahrgang = u"1"_s;
    p.row.foerderschwerp = u"le"_s;
    p.row.foerderschwerp2 = u"se"_s;
    p.row.schwerstbeh = u"-1"_s;
    p.jva = u"1"_s;
    p.row.adressmerkmal = u"b"_s;
    p.row.staatsang = u"160"_s;  // not part of the key
    p.row.lAbk = u"MUE"_s;       // nor the class teacher
    EXPECT_EQ(imports::VocationalGroupingKeyOf(p), u"MA1B06ab123V1LESE11B");
    // Empty text parts add nothing, while the two yes/no parts add a 0 each: MA1 + 0 + 0.
    EXPECT_EQ(imports::VocationalGroupingKeyOf(vocationalPupil("MA1", "")), u"MA100");
}

// Each case feeds rows of a single group and compares the ten values the record ends up with. Rows
// in a group may differ in the class teacher, which is not part of the key, so the teacher shows
// which row's value is kept.
TEST(VocationalGroupingTest, TheAccumulatorKeepsTheGroupsValues)
{
    struct Case {
        const char* what;
        const char* schoolForm;
        QList<VocationalPupil> pupils;
        // When false, the record's address marker is expected to stay empty even though the row
        // has one.
        bool singleAddressMarker;
        // track|subject|org|year|focus|focus2|severe|teacher|prison|marker
        const char* fields;
    };
    // Most values are given in lower case, and the teacher also with blanks around it, so the
    // expected texts show what is trimmed and raised to upper case. The subject class keeps its
    // case.
    VocationalPupil full = vocationalPupil("K1", "b06");
    full.row.fachklasse = u"ab123"_s;
    full.row.orgForm = u"v"_s;
    full.row.aktJahrgang = u"e1"_s;
    full.row.foerderschwerp = u"le"_s;
    full.row.foerderschwerp2 = u"se"_s;
    full.row.schwerstbeh = u"-1"_s;
    full.jva = u"-1"_s;
    full.row.lAbk = u" mue "_s;
    full.row.adressmerkmal = u"b"_s;
    full = withNulls(full);
    VocationalPupil noTeacher = full;
    noTeacher.row.lAbk.clear();
    noTeacher = withNulls(noTeacher);
    // Same empty text as noTeacher but without the Null mark. This is the difference under test:
    // after a Null teacher the earlier SCH stays, after an empty one the earlier MUE is replaced
    // by nothing.
    VocationalPupil emptyTeacher = noTeacher;
    emptyTeacher.nulls &= ~VocationalPupil::LAbk;  // an empty text, not Null
    // The marks need no renewal here, since full already had a teacher and its LAbk column is
    // therefore not Null.
    VocationalPupil otherTeacher = full;
    otherTeacher.row.lAbk = u"sch"_s;
    const VocationalPupil bare = vocationalPupil("K1", "");

    const Case cases[] = {
        {"every field from the row", "BK", {full}, true, "B06|ab123|V|E1|LE|SE|-1|MUE|-1|B"},
        {"a Null column leaves the field; the last teacher wins", "BK", {otherTeacher, noTeacher}, true,
         "B06|ab123|V|E1|LE|SE|-1|SCH|-1|B"},
        {"an empty teacher is a teacher too", "BK", {full, emptyTeacher}, true, "B06|ab123|V|E1|LE|SE|-1||-1|B"},
        {"without one address marker none is kept", "BK", {full}, false, "B06|ab123|V|E1|LE|SE|-1|MUE|-1|"},
        {"no support focus at BK", "BK", {bare}, true, "||||||0||0|"},
        {"support focus XX at SB", "SB", {bare}, true, "||||XX||0||0|"},
        {"a given support focus at SB", "SB", {full}, true, "B06|ab123|V|E1|LE|SE|-1|MUE|-1|B"},
    };
    for (const Case& c : cases) {
        VocationalGroupingSettings settings;
        settings.singleAddressMarker = c.singleAddressMarker;
        // The school form serves only to choose this setting. With it on, a row without a support
        // focus gives XX, while a given LE is kept.
        settings.supportFocusRequired = QString::fromUtf8(c.schoolForm) == u"SB";
        const QList<VocationalClassAccumulator> classes = group(c.pupils, settings);
        // first() needs a list that is not empty. A failure here leaves the whole test, so later
        // cases do not run.
        ASSERT_EQ(classes.size(), 1) << c.what;
        const VocationalClassAccumulator& k = classes.first();
        EXPECT_EQ(k.name, u"K1") << c.what;
        // The order must match the one noted at Case::fields. The two flags are numbers, -1 for
        // yes and 0 for no, so a bare row gives "||||||0||0|".
        EXPECT_EQ(QStringList({k.track, k.subjectClass, k.organisationForm, k.grade, k.supportFocus,
                               k.secondSupportFocus, QString::number(k.severeDisability), k.teacherCode,
                               QString::number(k.prisonClass), k.addressMarker})
                      .join(u'|'),
                  QString::fromUtf8(c.fields))
            << c.what;
    }
}

// The office's tables as the tests know them: directory forms by school
// number, a municipality key for Neuss, and certificate ranks that put "3"
// above "5" (as a table may).
class FakeLookups : public imports::VocationalLookups {
public:
    FakeLookups()
    {
        // The schools 100000 and 200000 have entries on purpose. Form 08 turns SO into S, as for
        // 150001, so a track that stays SO for 100000 shows that its entry was not used.
        tables.directoryForms = {{u"150001"_s, u"08"_s}, {u"150002"_s, u"18"_s}, {u"150003"_s, u"14"_s},
                                 {u"150004"_s, u"85"_s}, {u"150005"_s, u"17"_s}, {u"100000"_s, u"08"_s},
                                 {u"200000"_s, u"08"_s}};
        // Neuss is the one place with a key; Köln is left out so that the tests also cover a place
        // whose key comes back empty.
        tables.keys = {{u"Neuss"_s, u"05162024"_s}};
    }
    QString municipalityKey(const QString& place, const QString& postcode) override
    {
        // Passing the call on to tables also records the question there, as in "key:Neuss/41460".
        return tables.municipalityKey(place, postcode);
    }
    imports::MunicipalityCoordinates coordinates(const QString& key) override { return tables.coordinates(key); }
    QString directoryFormNumber(const QString& schoolNumber) override
    {
        return tables.directoryFormNumber(schoolNumber);
    }
    // Ranks by the last character alone: "33" gives 9 and beats "4" with 4, while "14" and "24"
    // tie at 4. An empty code ranks 0, and so does a last character that is not a digit, because
    // toInt() then returns 0.
    int certificateRank(const QString& code, const QString&) override
    {
        if (code.isEmpty())
            return 0;
        const QString last = code.right(1);
        return last == u"3" ? 9 : last.toInt();
    }

    // Public so that a test can read tables.asked after the calls.
    testing_support::FakeTallyLookups tables;
};

// An origin as "school|track|kind".
QString originOf(const VocationalPupil& p, bool numeric, FakeLookups& lookups)
{
    // "100005" stands for the pupil's present school, so it is the number expected when the pupil
    // was already there last year.
    const imports::VocationalOrigin o = imports::DeriveVocationalOrigin(p, u"100005"_s, numeric, lookups);
    return o.schoolNumber + u'|' + o.track + u'|' + o.kind;
}

// Derives the origin of each row twice, under numeric and under letter codes. Most rows agree;
// those with two different expectations show where the code system matters.
TEST(VocationalOriginTest, CodesWhereThePupilCameFrom)
{
    // Field values of a row; "~" stands for Null, every other text as given.
    struct Row {
        const char* gliederung = "B06";  // the class's track
        // Null or not decides between the two cases below. An empty but given text still means the
        // own school and gives "100005||", while the Null default leads to the previous school's
        // fields and, with those empty too, to "||A".
        const char* versetzung = "~";
        const char* lsVersetz = "~";
        // Only the four columns sent through set() below understand "~"; here and in the other
        // plain fields it would be taken as ordinary text.
        const char* voGliederung = "";
        // Compared with the pupil's 10101 by the first three characters: "10199", "101" and
        // "101xx" all count as the same subject class.
        const char* voFachklasse = "";
        const char* lsSchulnummer = "";
        // Used as the track when lsGliederung is Null or blank. The directory form may then
        // replace it: for 150002 with form 18, SO becomes FW under numeric codes but stays SO
        // under letter codes.
        const char* lsSchulform = "~";
        const char* lsGliederung = "~";
        const char* lsFachklasse = "";
        // The last character becomes the kind, and a leading 3 adds Y: "33" gives 3Y and "31"
        // gives 1Y. A single "3" is read as "03" and so stays 3 without Y.
        const char* lsQual = "";
        // Competes with lsQual by certificateRank(), and a tie goes to this field. "4" with rank 4
        // beats "2", but loses to "33" with rank 9. Here a leading 5 adds the Y, so "52" gives 2Y.
        const char* zeugnis = "";
        // Y is appended to whatever kind was found, so A becomes AY and 2 becomes 2Y.
        const char* berufsabschluss = "";
    };
    struct Case {
        const char* what;
        Row row;
        // For the same subject class and track at the own school, Versetzung 0 gives V and 1 gives
        // W, but only here. Letter codes leave both without a kind and go by the letter W and by
        // LSVersetz instead.
        const char* numeric;  // the origin under numeric codes
        const char* letters;  // and under letter codes
    };
    // The pupil is in subject class "10101" of the track "B06" unless the
    // row says otherwise.
    const Case cases[] = {
        // Case 1: at this school last year.
        {"own school, no track last year", {.versetzung = "0"}, "100005||", "100005||"},
        {"own school, an empty Versetzung is given", {.versetzung = ""}, "100005||", "100005||"},
        {"same subject class and track, 0", {.versetzung = "0", .voGliederung = "b06", .voFachklasse = "10199"},
         "100005|B06|V", "100005|B06|"},
        {"same subject class and track, 1", {.versetzung = "1", .voGliederung = "B06", .voFachklasse = "101"},
         "100005|B06|W", "100005|B06|"},
        {"same subject class and track, 3", {.versetzung = "3", .voGliederung = "B06", .voFachklasse = "101"},
         "100005|B06|", "100005|B06|"},
        {"letter W with LSVersetz 5 gives V",
         {.versetzung = "W", .lsVersetz = "5", .voGliederung = "B06", .voFachklasse = "101"}, "100005|B06|",
         "100005|B06|V"},
        {"letter W alone", {.versetzung = "W", .voGliederung = "B06", .voFachklasse = "101"}, "100005|B06|",
         "100005|B06|W"},
        {"LSVersetz 2x gives W under letter codes",
         {.versetzung = "X", .lsVersetz = "2x", .voGliederung = "B06", .voFachklasse = "101"}, "100005|B06|",
         "100005|B06|W"},
        {"C05 to C06 is P whatever the qualification",
         {.gliederung = "C06", .versetzung = "0", .voGliederung = "C05", .lsQual = "3", .zeugnis = "5"}, "100005|C05|P", "100005|C05|P"},
        {"another track without certificates", {.versetzung = "0", .voGliederung = "A01"}, "100005|A01|A",
         "100005|A01|A"},
        {"the better ranked certificate", {.versetzung = "0", .voGliederung = "A01", .lsQual = "2", .zeugnis = "4"},
         "100005|A01|4", "100005|A01|4"},
        {"an equal rank takes the certificate",
         {.versetzung = "0", .voGliederung = "A01", .lsQual = "14", .zeugnis = "24"}, "100005|A01|4", "100005|A01|4"},
        {"the better ranked qualification, Y for its 3",
         {.versetzung = "0", .voGliederung = "A01", .lsQual = "33", .zeugnis = "4"}, "100005|A01|3Y",
         "100005|A01|3Y"},
        {"one-character qualification is padded, 03 gets no Y",
         {.versetzung = "0", .voGliederung = "A01", .lsQual = "3", .zeugnis = "2"}, "100005|A01|3", "100005|A01|3"},
        {"a certificate beginning with 5 gives Y", {.versetzung = "0", .voGliederung = "A01", .zeugnis = "52"},
         "100005|A01|2Y", "100005|A01|2Y"},
        {"a vocational qualification gives Y",
         {.versetzung = "0", .voGliederung = "A01", .berufsabschluss = "Y"}, "100005|A01|AY", "100005|A01|AY"},
        // Case 2: from another school.
        {"track at the previous school", {.lsSchulnummer = " 170001 ", .lsSchulform = "BS", .lsGliederung = "a02"},
         "170001|A02|A", "170001|A02|A"},
        {"a blank track gives way to the school form", {.lsSchulnummer = "170001", .lsSchulform = "BS", .lsGliederung = "  "},
         "170001|BS|A", "170001|BS|A"},
        {"directory form 08 and SO", {.lsSchulnummer = "150001", .lsSchulform = "SO"}, "150001|S|A", "150001|S|A"},
        {"directory form 18 and SO: FW only under numeric codes", {.lsSchulnummer = "150002", .lsSchulform = "SO"},
         "150002|FW|A", "150002|SO|A"},
        {"directory form 17 and LB", {.lsSchulnummer = "150005", .lsSchulform = "LB"}, "150005|FW|A", "150005|FW|A"},
        {"directory form 14 whatever the form", {.lsSchulnummer = "150003", .lsSchulform = "H"}, "150003|SE|A",
         "150003|SE|A"},
        {"directory form 85", {.lsSchulnummer = "150004", .lsSchulform = "R"}, "150004|S|A", "150004|S|A"},
        {"the directory only strictly between 100000 and 200000",
         {.lsSchulnummer = "100000", .lsSchulform = "SO"}, "100000|SO|A", "100000|SO|A"},
        {"200000 is outside too", {.lsSchulnummer = "200000", .lsSchulform = "GB"}, "200000|GB|A", "200000|GB|A"},
        {"same subject class and track at the previous school",
         {.lsVersetz = "0", .lsSchulnummer = "170001", .lsGliederung = "B06", .lsFachklasse = "101xx"},
         "170001|B06|V", "170001|B06|V"},
        {"same track, LSVersetz 4 under letter codes",
         {.lsVersetz = "4", .lsSchulnummer = "170001", .lsGliederung = "B06", .lsFachklasse = "101"}, "170001|B06|W",
         "170001|B06|W"},
        {"C05 to C06 from another school", {.gliederung = "c06", .lsSchulnummer = "170001", .lsGliederung = "C05", .lsQual = "2"},
         "170001|C05|P", "170001|C05|P"},
        {"LSQual 2", {.lsSchulnummer = "170001", .lsSchulform = "BS", .lsQual = "2"}, "170001|BS|2", "170001|BS|2"},
        {"LSQual 2 with a vocational qualification",
         {.lsSchulnummer = "170001", .lsSchulform = "BS", .lsQual = "2", .berufsabschluss = "Y"}, "170001|BS|2Y",
         "170001|BS|2Y"},
        {"LSQual 31", {.lsSchulnummer = "170001", .lsSchulform = "BS", .lsQual = "31"}, "170001|BS|1Y",
         "170001|BS|1Y"},
        {"from abroad without qualification", {.lsVersetz = "0X", .lsSchulform = "AS"}, "|AS|A", "|AS|X"},
        {"unknown school, Null LSVersetz", {.lsSchulform = "UN"}, "|UN|A", "|UN|"},
        {"no origin data at all", {}, "||A", "||A"},
    };
    for (const Case& c : cases) {
        const auto text = [](const char* v) { return QString::fromUtf8(v); };
        const Row& r = c.row;
        VocationalPupil p = vocationalPupil("K1", r.gliederung);
        p.row.fachklasse = u"10101"_s;
        // vocationalPupil() marked the empty fields Null. Clearing the marks makes "" a given
        // text, so that only "~" means Null; calling withNulls() on this row would undo that.
        p.nulls = 0;
        // For "~" only the mark is set and the text stays empty; any other value goes into the
        // field, whose mark is already clear.
        const auto set = [&](QString& field, const char* value, VocationalPupil::Column column) {
            if (QString::fromUtf8(value) == u"~")
                p.nulls |= column;
            else
                field = text(value);
        };
        set(p.row.versetzung, r.versetzung, VocationalPupil::Versetzung);
        set(p.row.lsVersetz, r.lsVersetz, VocationalPupil::LSVersetz);
        set(p.row.lsSchulform, r.lsSchulform, VocationalPupil::LSSchulform);
        set(p.row.lsGliederung, r.lsGliederung, VocationalPupil::LSGliederung);
        p.row.voGliederung = text(r.voGliederung);
        p.row.voFachklasse = text(r.voFachklasse);
        p.row.lsSchulnummer = text(r.lsSchulnummer);
        p.row.lsFachklasse = text(r.lsFachklasse);
        p.row.lsQual = text(r.lsQual);
        p.row.zeugnis = text(r.zeugnis);
        p.row.berufsabschluss = text(r.berufsabschluss);
        FakeLookups lookups;
        EXPECT_EQ(originOf(p, true, lookups), text(c.numeric)) << c.what << " (numeric)";
        EXPECT_EQ(originOf(p, false, lookups), text(c.letters)) << c.what << " (letters)";
    }
}

// Both limits are exclusive: 100000 and 200000 ask nothing, and 100001 is the first number that
// does.
TEST(VocationalOriginTest, OnlySchoolsBetweenTheLimitsAskTheDirectory)
{
    FakeLookups lookups;
    for (const char* number : {"", "100000", "200000", "990001", "05"}) {
        VocationalPupil p = vocationalPupil("K1");
        p.row.lsSchulnummer = QString::fromUtf8(number);
        p.row.lsSchulform = u"SO"_s;
        (void)imports::DeriveVocationalOrigin(withNulls(p), u"100005"_s, true, lookups);
    }
    // On failure the message lists the questions that were asked.
    EXPECT_TRUE(lookups.tables.asked.isEmpty()) << lookups.tables.asked.join(u' ').toStdString();
    VocationalPupil p = vocationalPupil("K1");
    p.row.lsSchulnummer = u"100001"_s;
    (void)imports::DeriveVocationalOrigin(withNulls(p), u"100005"_s, true, lookups);
    // One question for one derivation, asked although this row has no school form.
    EXPECT_EQ(lookups.tables.asked, QStringList{u"directory:100001"_s});
}

// Counts a row of origin data into a class of the given track.
void countOrigin(VocationalClassAccumulator& cls, const char* school, const char* track, const char* kind,
                 const char* nationality, const char* geschlecht, const char* bkazvo)
{
    // The row only supplies sex and training time; school, track, kind and nationality go to the
    // count as separate arguments.
    VocationalPupil p = vocationalPupil("K1");
    p.row.geschlecht = QString::fromUtf8(geschlecht);
    p.bkazvo = QString::fromUtf8(bkazvo);
    // Renewed after the fields are filled, so that an empty bkazvo counts as Null and not as a
    // time of zero.
    p = withNulls(p);
    imports::CountVocationalOrigin(cls, {QString::fromUtf8(school), QString::fromUtf8(track), QString::fromUtf8(kind)},
                                   p, QString::fromUtf8(nationality));
}

// The first six rows fall into one entry, because "b06" and "a" equal "B06" and "A". They give 6
// pupils, 2 female (code 4), 2 foreign (nationality not 000) and 1 both. The times 6, 12, 18 and 0
// count once each, 24 and Null not at all, so the durations add up to 4 for 6 pupils.
TEST(VocationalOriginTest, CountsOriginsWithTheirTrainingTimes)
{
    VocationalClassAccumulator cls;
    cls.track = u"A01"_s;
    countOrigin(cls, "170001", "b06", "a", "000", "4", "6");
    countOrigin(cls, "170001", "B06", "A", "160", "4", "12");
    countOrigin(cls, "170001", "B06", "A", "160", "3", "18");
    countOrigin(cls, "170001", "B06", "A", "000", "3", "0");
    countOrigin(cls, "170001", "B06", "A", "000", "3", "24");  // no such reduction
    countOrigin(cls, "170001", "B06", "A", "000", "3", "");    // Null: not counted
    countOrigin(cls, "170001", "A02", "A", "000", "4", "6");   // not a duration track
    countOrigin(cls, "", "", "", "160", "4", "6");             // no origin at all
    countOrigin(cls, "100005", "", "", "000", "3", "");        // only the school's number

    // Nine rows leave three entries: the row without any origin adds none, while a school number
    // alone is enough for one.
    ASSERT_EQ(cls.origins.size(), 3);
    // The two lists run in parallel, entry i of one belonging to entry i of the other. An origin
    // without counted times still has its durations, all zero.
    ASSERT_EQ(cls.originDurations.size(), 3);
    // Each arg() call fills the lowest marker still open, so the calls must stay in the order of
    // the text: pupils, female, foreign, foreign female, then the four times and their sum.
    const auto counts = [&](int i) {
        const imports::OriginEntry& e = cls.origins.at(i);
        const imports::OriginDurations& d = cls.originDurations.at(i);
        return QStringLiteral("%1|%2|%3 %4/%5/%6/%7 %8/%9/%10/%11=%12")
            .arg(e.schoolNumber, e.originForm, e.kind)
            .arg(e.pupils)
            .arg(e.femalePupils)
            .arg(e.foreignPupils)
            .arg(e.foreignFemalePupils)
            .arg(d.withoutReduction)
            .arg(d.sixMonths)
            .arg(d.twelveMonths)
            .arg(d.eighteenMonths)
            .arg(d.sum());
    };
    EXPECT_EQ(counts(0), u"170001|B06|A 6/2/2/1 1/1/1/1=4");
    EXPECT_EQ(counts(1), u"170001|A02|A 1/1/0/0 0/0/0/0=0");
    EXPECT_EQ(counts(2), u"100005|| 1/0/0/0 0/0/0/0=0");
    EXPECT_TRUE(imports::IsDurationTrack(u"D02"_s));
    EXPECT_FALSE(imports::IsDurationTrack(u"C02"_s));
}

TEST(VocationalDetailsTest, MeasureCarriersAndTrainingPlacesOnlyForTracksA01ToA04)
{
    struct Case {
        const char* track;
        bool trains;
    };
    for (const Case& c : {Case{"A01", true}, Case{"A04", true}, Case{"A02", true}, Case{"A05", false},
                          Case{"B06", false}, Case{"Z01", false}, Case{"", false}}) {
        VocationalClassAccumulator cls;
        cls.track = QString::fromUtf8(c.track);
        // New for every track, because the list of questions is compared as a whole at the end.
        FakeLookups lookups;
        // Sends one row through both counts, with the pupil in the same track as the class.
        const auto add = [&](const char* carrier, const char* betriebsort, const char* ausbildort) {
            VocationalPupil p = vocationalPupil("K1", c.track);
            p.massnahmentraeger = QString::fromUtf8(carrier);
            p.betriebsort = QString::fromUtf8(betriebsort);
            p.ausbildort = QString::fromUtf8(ausbildort);
            p = withNulls(p);
            imports::CountMeasureCarrier(cls, p);
            imports::CountTrainingPlace(cls, p, lookups);
        };
        // A row with nothing filled in already creates the carrier record in a training track,
        // with both counts at zero, but adds no training place.
        add("", "", "");
        EXPECT_EQ(cls.measureCarriers.has_value(), c.trains) << c.track;
        if (cls.measureCarriers) {
            EXPECT_EQ(cls.measureCarriers->companies + cls.measureCarriers->measureCarriers, 0) << c.track;
        }
        // The carrier flags -1 and 1 count as measure carriers and the two 0 as companies, giving
        // 2 and 2. The three spellings of Neuss differ only in blanks and make one place with 3
        // pupils.
        add("-1", "Neuss", " 41460 ");
        add("0", " Neuss ", "41464");
        add("1", "Neuss  ", "");
        add("0", "Köln", "50667");
        if (!c.trains) {
            EXPECT_FALSE(cls.measureCarriers.has_value()) << c.track;
            EXPECT_TRUE(cls.trainingPlaces.isEmpty()) << c.track;
            EXPECT_TRUE(lookups.tables.asked.isEmpty()) << c.track;
            // The checks below expect filled counts, which the other tracks do not have.
            continue;
        }
        // The optional must hold a value before it is read through the arrow.
        ASSERT_TRUE(cls.measureCarriers.has_value());
        EXPECT_EQ(cls.measureCarriers->companies, 2) << c.track;
        EXPECT_EQ(cls.measureCarriers->measureCarriers, 2) << c.track;
        ASSERT_EQ(cls.trainingPlaces.size(), 2) << c.track;
        EXPECT_EQ(cls.trainingPlaces.at(0).place, u"Neuss");
        EXPECT_EQ(cls.trainingPlaces.at(0).pupils, 3);
        EXPECT_EQ(cls.trainingPlaces.at(0).municipalityKey, u"05162024");
        EXPECT_EQ(cls.trainingPlaces.at(1).place, u"Köln");
        EXPECT_EQ(cls.trainingPlaces.at(1).municipalityKey, u"");
        // Ausbildort serves as the postcode; a known place asks nothing.
        EXPECT_EQ(lookups.tables.asked, (QStringList{u"key:Neuss/41460"_s, u"key:Köln/50667"_s})) << c.track;
    }
}

}  // namespace
