// The candidate checks of the examination results: for each check and
// school-form variant a candidate that breaks the rule and one that keeps
// it, with the code, the Id (the five-digit number) and the Info recorded.
#include "surveys/abitur/checks/AbiturCheckHarness.h"

#include "surveys/abitur/checks/AbiturCheckRun.h"

using namespace abitur_checks_testing;
using namespace surveys::abitur::checks;

namespace {

// A candidate that keeps every rule at a GY school.
QHash<QString, QVariant> Sound()
{
    // One base row serves all school forms: the subject class and leaving kind are there for BK,
    // the course mark X93BKZ for WB. The school number and the active mark are missing because the
    // harness adds them.
    return {{u"X93SLN"_s, u"00012"_s}, {u"X93SGL"_s, u"G9"_s},   {u"X93GEB"_s, u"2005"_s}, {u"X93MW"_s, u"3"_s},
            {u"X93NAT"_s, u"000"_s},   {u"X93STAT"_s, u"1"_s},  {u"X93NOTE"_s, u"2,3"_s}, {u"X93F1"_s, u"D"_s},
            {u"X93F2"_s, u"M"_s},      {u"X93F3"_s, u"BI"_s},   {u"X93F4"_s, u"GE"_s},    {u"X93F1A"_s, u"1"_s},
            {u"X93F2A"_s, u"3"_s},     {u"X93F3A"_s, u"2"_s},   {u"X93F4A"_s, u"1"_s},    {u"X93F1T"_s, u"1"_s},
            {u"X93FK"_s, u"10100"_s},  {u"X93ABGART"_s, u"5K"_s}, {u"X93BKZ"_s, u"G"_s}};
}

// One line of the table below: the form chooses the school and its checks, the code the single
// check to run.
struct CandidateCase {
    const char* form;
    const char* code;
    QHash<QString, QVariant> changes;  // to the sound candidate
    QStringList expected;              // "<code>|<Id>|<Info>"; empty: passes
};

// Builds a harness of its own for each case, so neither candidates nor findings pass from one case
// to the next.
QStringList RunCase(const CandidateCase& c)
{
    const QString form = QLatin1String(c.form);
    // Every form other than BK and WB runs at school 100002, which is enough for the GY cases of
    // the table.
    const QString number = form == u"BK" ? u"100005"_s : form == u"WB" ? u"100006"_s : u"100002"_s;
    AbiturCheckHarness h(number, form);
    QHash<QString, QVariant> values = Sound();
    // At BK the structure "G9" is replaced by "D01" and the grade by a whole one. This happens
    // before the case's changes, so a case can still set another structure, such as "D03" for B02.
    if (form == u"BK") {
        values.insert(u"X93SGL"_s, u"D01"_s);
        values.insert(u"X93NOTE"_s, u"2"_s);
    }
    // Inserting under an existing key replaces the value, so a change overrides the sound entry
    // and leaves the other columns alone.
    for (auto it = c.changes.cbegin(); it != c.changes.cend(); ++it)
        values.insert(it.key(), it.value());
    h.candidate(values);
    return h.runCandidateChecks({QLatin1String(c.code)});
}

}  // namespace

// Most cases change just the columns their rule reads. Numbers are padded to five digits in the
// Id: "0" is reported as 00000, while "AB" cannot be padded and stays as it is. Limits are tried
// from both sides: at GY the birth year 2007 passes and 2008 is reported, at BK 1963 passes and
// 2006 is reported.
TEST(AbiturCandidateChecks, EachRuleFailsOnceAndPassesOnce)
{
    // An empty expectation is also met when the form does not have the check at all, since the
    // harness leaves unknown codes out. A passing case therefore says something only beside a
    // failing one with the same form and code; keep the two together when adding rules.
    const QList<CandidateCase> cases = {
        // A02: the form of the number, then a number stored twice.
        {"GY", "A02", {}, {}},
        {"GY", "A02", {{u"X93SLN"_s, u"0"_s}}, {u"A02|00000|00000"_s}},
        {"GY", "A02", {{u"X93SLN"_s, u"12"_s}}, {}},
        {"GY", "A02", {{u"X93SLN"_s, u"AB"_s}}, {u"A02|AB|"_s}},
        {"WB", "B01B", {{u"X93BKZ"_s, u"X"_s}}, {u"B01B|00012|X"_s}},
        {"WB", "B01B", {{u"X93BKZ"_s, u"K"_s}}, {}},
        {"GY", "B02", {{u"X93SGL"_s, u"G7"_s}}, {u"B02|00012|00012"_s}},
        {"GY", "B02", {{u"X93SGL"_s, u"G8 "_s}}, {}},
        {"BK", "B02", {{u"X93SGL"_s, u"D03"_s}}, {u"B02|00012|00012"_s}},
        {"BK", "B02", {{u"X93SGL"_s, u"D06"_s}}, {}},
        // B05: not numeric (no Info), two digits (the year), out of range.
        {"GY", "B05", {{u"X93GEB"_s, u"ABCD"_s}}, {u"B05|00012|"_s}},
        {"GY", "B05", {{u"X93GEB"_s, u"05"_s}}, {u"B05|00012|05"_s}},
        {"GY", "B05", {{u"X93GEB"_s, u"2008"_s}}, {u"B05|00012|00012"_s}},
        {"GY", "B05", {{u"X93GEB"_s, u"2007"_s}}, {}},
        {"BK", "B05", {{u"X93GEB"_s, u"1963"_s}}, {}},
        {"BK", "B05", {{u"X93GEB"_s, u"2006"_s}}, {u"B05|00012|00012"_s}},
        {"GY", "B06", {{u"X93MW"_s, u"7"_s}}, {u"B06|00012|00012"_s}},
        {"GY", "B07", {{u"X93NAT"_s, u"999"_s}}, {u"B07|00012|00012"_s}},
        {"GY", "B07", {{u"X93NAT"_s, u"  "_s}}, {}},
        {"GY", "B09", {{u"X93STAT"_s, u"5"_s}}, {u"B09|00012|00012"_s}},
        {"GY", "B09", {{u"X93STAT"_s, u"4"_s}, {u"X93NOTE"_s, u"0,0"_s}}, {}},
        {"BK", "B09", {{u"X93STAT"_s, u"2"_s}}, {u"B09|00012|00012"_s}},
        // B10: 4 with a fraction, above 4, the comma too far right (no
        // Info), and the BK range (two places after the comma do not fit
        // the column; the grid case is the run's test).
        {"GY", "B10", {{u"X93NOTE"_s, u"4,1"_s}}, {u"B10|00012|00012"_s}},
        {"GY", "B10", {{u"X93NOTE"_s, u"5,0"_s}}, {u"B10|00012|00012"_s}},
        {"GY", "B10", {{u"X93NOTE"_s, u"12,"_s}}, {u"B10|00012|"_s}},
        {"GY", "B10", {{u"X93NOTE"_s, u"4,0"_s}}, {}},
        {"BK", "B10", {{u"X93NOTE"_s, u"5"_s}}, {u"B10|00012|00012"_s}},
        {"BK", "B10", {{u"X93NOTE"_s, u"A"_s}}, {u"B10|00012|00012"_s}},
        {"BK", "B10", {{u"X93NOTE"_s, u""_s}}, {}},
        // B14: each position, an empty subject too.
        {"GY", "B14", {{u"X93F3"_s, u"XY"_s}}, {u"B14|00012|Fach 3 XY"_s}},
        {"GY", "B14", {{u"X93F4"_s, u""_s}}, {u"B14|00012|Fach 4"_s}},
        {"GY", "C01", {{u"X93GEB"_s, u"0000"_s}}, {u"C01|00012|00012"_s}},
        {"GY", "C01", {{u"X93F2"_s, u" "_s}}, {u"C01|00012|00012"_s}},
        {"BK", "C01", {{u"X93FK"_s, u""_s}}, {u"C01|00012|00012"_s}},
        {"BK", "C01", {}, {}},
        {"WB", "C01", {{u"X93BKZ"_s, u""_s}}, {u"C01|00012|00012"_s}},
        {"GY", "C03", {{u"X93NOTE"_s, u""_s}}, {u"C03|00012|00012"_s}},
        {"GY", "C03", {{u"X93NOTE"_s, u"4,5"_s}}, {u"C03|00012|00012"_s}},
        {"GY", "C04", {{u"X93STAT"_s, u"2"_s}, {u"X93NOTE"_s, u"2,5"_s}}, {u"C04|00012|00012"_s}},
        {"GY", "C04", {{u"X93STAT"_s, u"2"_s}, {u"X93NOTE"_s, u",5"_s}}, {}},
        {"BK", "C05", {{u"X93NAT"_s, u"299"_s}}, {u"C05|00012|00012"_s}},
        {"BK", "C05", {{u"X93NAT"_s, u"121"_s}}, {}},
        {"BK", "D01", {{u"X93ABGART"_s, u"4K"_s}}, {u"D01|00012|00012"_s}},
        {"BK", "D01", {{u"X93SGL"_s, u"D05"_s}, {u"X93ABGART"_s, u"8Q"_s}}, {}},
        {"BK", "D02", {{u"X93FK"_s, u"10800"_s}}, {u"D02|00012|00012"_s}},
        {"BK", "D02", {{u"X93FK"_s, u"ABC"_s}}, {u"D02|00012|00012"_s}},
        {"BK", "D02", {{u"X93SGL"_s, u"D02"_s}, {u"X93FK"_s, u"11300"_s}, {u"X93ABGART"_s, u"4K"_s}}, {}},
        {"GY", "F07", {{u"X93F1T"_s, u"2"_s}}, {u"F07|00012|00012"_s}},
        {"GY", "F07", {{u"X93F1T"_s, u""_s}}, {}},
        {"GY", "F10", {{u"X93F1"_s, u"HR"_s}, {u"X93F2"_s, u"OR"_s}}, {u"F10|00012|OR"_s}},
        {"GY", "F12", {{u"X93F4A"_s, u"2"_s}}, {u"F12|00012|00012 Kombination Aufgabenfeld: 1-3-2-2"_s}},
        {"GY", "F13", {{u"X93F3"_s, u"KR"_s}, {u"X93F4"_s, u"SP"_s}}, {u"F13|00012|00012"_s}},
        {"GY", "F14", {{u"X93F3"_s, u"SP"_s}}, {u"F14|00012|00012"_s}},
        {"WB", "F14", {{u"X93F4"_s, u"SP"_s}}, {u"F14|00012|00012"_s}},
        // Without an entry in the school directory sport is no examination
        // subject there.
        {"GY", "F14", {{u"X93F4"_s, u"SP"_s}}, {u"F14|00012|00012"_s}},
        {"GY", "F15", {{u"X93F1"_s, u"D"_s}, {u"X93F2"_s, u"D"_s}, {u"X93F3"_s, u"M"_s}, {u"X93F4"_s, u"E"_s}},
         {u"F15|00012|00012"_s}},
        {"GY", "F15", {{u"X93F3"_s, u"KR"_s}, {u"X93F4"_s, u"ER"_s}}, {u"F15|00012|00012"_s}},
        {"GY", "F21", {{u"X93F1"_s, u"BI"_s}, {u"X93F2"_s, u"CH"_s}, {u"X93F3"_s, u"PH"_s}, {u"X93F4"_s, u"SP"_s}},
         {u"F21|00012|"_s}},
        {"GY", "F21", {{u"X93F1"_s, u"D"_s}, {u"X93F2"_s, u"E"_s}, {u"X93F3"_s, u"F"_s}, {u"X93F4"_s, u"BI"_s}}, {}},
        {"GY", "F22", {{u"X93F1"_s, u"BI"_s}, {u"X93F2"_s, u"CH"_s}, {u"X93F3"_s, u"PH"_s}, {u"X93F4"_s, u"SP"_s}},
         {u"F22|00012|"_s}},
        {"GY", "F22", {{u"X93F4"_s, u"IF"_s}}, {u"F22|00012|"_s}},
        {"GY", "F22", {{u"X93F4"_s, u"E"_s}}, {}},
        {"GY", "F23", {{u"X93F1"_s, u"D"_s}, {u"X93F2"_s, u"E"_s}, {u"X93F3"_s, u"F"_s}, {u"X93F4"_s, u"BI"_s}},
         {u"F23|00012|"_s}},
        {"GY", "F23", {{u"X93F3"_s, u"SP"_s}}, {}},
    };
    // The message names the form, the code and the changed columns, but not their values; that is
    // enough to find the line in the table.
    for (const CandidateCase& c : cases)
        EXPECT_EQ(RunCase(c), c.expected) << c.form << ' ' << c.code << ' '
                                          << QStringList(c.changes.keys()).join(u',').toStdString();
}

TEST(AbiturCandidateChecks, SportAsFourthSubjectFollowsTheSchoolDirectory)
{
    AbiturCheckHarness h;
    QHash<QString, QVariant> v = Sound();
    v.insert(u"X93F4"_s, u"SP"_s);
    h.candidate(v);
    // The candidate stays the same in both runs and only the directory entry changes, so the
    // differing results come from that entry alone.
    h.sportInAbitur(1);
    EXPECT_EQ(h.runCandidateChecks({u"F14"_s}), QStringList());
    // Changed between two runs on the same harness, without school() in between: the check has to
    // go by the present directory value and not by the one of the first run.
    h.sportInAbitur(0);
    EXPECT_EQ(h.runCandidateChecks({u"F14"_s}), QStringList{u"F14|00012|00012"_s});
}

TEST(AbiturCandidateChecks, ANumberStoredTwiceIsReported)
{
    AbiturCheckHarness h;
    h.candidate(Sound());
    h.candidate(Sound());
    // Each of the two rows gets its own finding. Their Info is empty, unlike that of a number such
    // as "0", which is repeated in the Info.
    EXPECT_EQ(h.runCandidateChecks({u"A02"_s}), (QStringList{u"A02|00012|"_s, u"A02|00012|"_s}));
}

// A number counts as stored twice by the school's rows, active or not;
// another school's rows with the number do not count.
TEST(AbiturCandidateChecks, ARepeatedNumberCountsEveryRowOfTheSchoolOnly)
{
    // 00034 is stored once for the own school and once for 999999, which is no repetition. 00056
    // is stored twice for the own school, once inactive, and is reported.
    AbiturCheckHarness h;
    const auto numbered = [](const QString& number, const QString& school, bool active) {
        QHash<QString, QVariant> row = Sound();
        row.insert(u"X93SLN"_s, number);
        // An empty school leaves the column out, and the harness then enters the current school's
        // number.
        if (!school.isEmpty())
            row.insert(u"zSNR"_s, school);
        row.insert(u"aktiv"_s, active);
        return row;
    };
    h.candidate(numbered(u"00034"_s, {}, true));
    h.candidate(numbered(u"00034"_s, u"999999"_s, true));
    h.candidate(numbered(u"00056"_s, {}, true));
    h.candidate(numbered(u"00056"_s, {}, false));
    // One finding for 00056, where two active rows gave two above: the inactive row counts towards
    // the repetition but gets no finding itself.
    EXPECT_EQ(h.runCandidateChecks({u"A02"_s}), QStringList{u"A02|00056|"_s});
}

TEST(AbiturCandidateChecks, GermanNumbersDoNotDependOnTheProcessLocale)
{
    // A default-constructed QLocale is a copy of the present default, kept here to be put back at
    // the end.
    const QLocale before;
    // English reads "2.5" as a number and takes the comma for a group separator, the reverse of
    // German. A conversion relying on the default locale would fail the next two lines.
    QLocale::setDefault(QLocale(QLocale::English));
    EXPECT_EQ(GermanNumber(u" 2,5 "_s), std::optional<double>(2.5));
    EXPECT_EQ(GermanNumber(u"2.5"_s), std::nullopt);
    EXPECT_EQ(GermanNumber(u""_s), std::nullopt);
    EXPECT_EQ(GermanNumber(u"AB"_s), std::nullopt);
    // Takes the whole number before the comma: 2 for "2,3", and 0 where nothing stands before it,
    // as in ",5".
    EXPECT_EQ(LeadingNumber(u"2,3"_s), 2);
    EXPECT_EQ(LeadingNumber(u",5"_s), 0);
    EXPECT_EQ(LeadingNumber(u" 0,0"_s), 0);
    // The throwing counterpart to GermanNumber, which answers the same kind of text with nullopt.
    EXPECT_THROW((void)AsGermanNumber(u"x"_s), std::exception);
    // The default locale belongs to the whole process, so later tests would inherit English. The
    // checks above are EXPECTs, which go on after a failure and so reach this line; a failing
    // ASSERT would return before it.
    QLocale::setDefault(before);
}

// Pins both the selection and the order, so a check added, dropped or moved for one form shows up
// as a difference in that form's line.
TEST(AbiturCandidateChecks, TheSchoolFormChoosesTheChecksInTheirOrder)
{
    const auto codes = [](const QString& number, const QString& form) {
        // The bare app is enough, as the choice is made from the school context that SetSchoolKind
        // fills; no candidates are stored and no check is run.
        testing_support::TestApp test;
        SetSchoolKind(test.app, number, form);
        QStringList out;
        for (const AbiturCheck& c : AbiturCandidateChecks(test.app))
            out << QLatin1String(c.code);
        return out.join(u' ');
    };
    // BK has the class and leaving-kind checks D01 and D02 but none on subjects; FW, in the next
    // line, has neither these nor the structure check B02.
    EXPECT_EQ(codes(u"100005"_s, u"BK"_s), u"A02 B02 B05 B06 B07 B09 B10 C01 C05 D01 D02"_s);
    EXPECT_EQ(codes(u"100007"_s, u"FW"_s), u"A02 B05 B06 B07 B09 B10 C01 C03 C04"_s);
    // B14 appears once for each of the four subject positions, which is how its Info can name
    // "Fach 3" or "Fach 4".
    EXPECT_EQ(codes(u"100002"_s, u"GY"_s), u"A02 B02 B05 B06 B07 B09 B10 B14 B14 B14 B14 C01 C03 C04 C056 F07 F10 "
                                           u"F12 F13 F14 F15 F21 F22 F23"_s);
    // GE differs from GY in having C054 instead of C056 and in lacking F07 and F10.
    EXPECT_EQ(codes(u"184871"_s, u"GE"_s), u"A02 B02 B05 B06 B07 B09 B10 B14 B14 B14 B14 C01 C03 C04 C054 F12 F13 "
                                           u"F14 F15 F21 F22 F23"_s);
    // WB has B01B, the check of the course mark, where GY has B02, and it ends with F21, without
    // F22 and F23.
    EXPECT_EQ(codes(u"100006"_s, u"WB"_s), u"A02 B01B B05 B06 B07 B09 B10 B14 B14 B14 B14 C01 C03 C04 F07 F10 F12 "
                                           u"F13 F14 F15 F21"_s);
}
