// Every rule-table loader against the sample rule tables of a fresh
// installation: which rows it takes for each demo school and for the schools
// of the office's individual numbers, and which it leaves.
#include "RuleSchools.h"

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "plausi/rules/ClassRuleTables.h"
#include "plausi/rules/FurtherRuleTables.h"
#include "plausi/rules/LeaverRuleTables.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "plausi/rules/TeacherRuleTables.h"
#include "plausi/rules/TeachingRuleTables.h"

#include <gtest/gtest.h>

#include <QSet>

#include <vector>

using namespace plausi;
using testing_support::InstalledSchool;
using testing_support::RuleSchools;

namespace {

// The rows a school gets: elements separated by ";", fields by "|". A
// leading "=" compares in the order loaded (the statement orders the rows);
// otherwise the order does not count. The school "*" stands for every demo
// school the case does not name.
struct Expect {
    // A key of RuleSchools, or "*". Schools beyond the seven demo schools, such as "G9" or
    // "164264", are checked only where a case names them, because "*" does not reach them.
    const char* school;
    // Some examples: "=G01;G03" is two rows of one field in this order, "03|1;04|1" is two rows of
    // two fields in any order, and ";LE" is a row with an empty text and a row LE. A row with an
    // empty last field keeps its bar, as in "GY|LE|", which has three fields.
    const char* rows;
};

// Ties a loader's name in the catalogue to the function under test and to its expected rows. The
// name serves to find the loader's definition, with the row set and the number of fields, while
// the rows are loaded by calling the function directly, so a function paired with the wrong name
// shows up as wrong rows.
struct LoaderCase {
    const char* loader;
    // Takes the app alone. A loader that needs a further argument has to be wrapped, as
    // loadAdmissibleGrades() does.
    platform::Status (*load)(core::App&);
    // "*" may stand at any place in the list, since it is spread over the remaining schools after
    // the whole list has been read. A case has at most one "*": a second would replace the first.
    std::vector<Expect> expected;
};

// Brings the loader with two arguments into the form LoaderCase expects. "KLD" is also what the
// check-run tests pass for this table.
platform::Status loadAdmissibleGrades(core::App& app)
{
    return LoadRuleTableZulJahrgaenge_Kurzbez(app, QStringLiteral("KLD"));
}

// Gives the one table of cases that the completeness test and the row test share, so a loader
// cannot be counted as checked without having its rows compared. The individual school numbers
// show how far a rule goes: ZulJahrgaenge expects grade 11 for both 164264 and 864264, while
// GliederungFlag12 gives W09 to the first and W01 to the second.
const std::vector<LoaderCase>& Cases()
{
    // Built at the first call and kept for the whole program, so the reference returned stays
    // valid. The minute model can be followed in ZulPflichtstundenSoll: the school "G" expects
    // 25.5 and 28 for the model 45, "G-min" expects 1147.5 and 1260 for the model 1, which is 25.5
    // x 45 and 28 x 45. For "FW" and "FW-min" it is 20 x 45 = 900 and again 28 x 45 = 1260.
    static const std::vector<LoaderCase> cases = {
        // --- leavers ---------------------------------------------------------------
        {"Nationalitaeten", LoadRuleTableNationalitaeten, {{"*", "000;121;129;137;160;163;199;   "}}},  // a Null key: three blanks
        {"GliederungFlag12",
         LoadRuleTableGliederungFlag12,
         {{"G", "=G01;G03"}, {"GY", "GY8;GY9;Y01"}, {"GE", "=E01;E02"}, {"S", "S01"}, {"BK", "=A01;A05;B01;D01;D02;D05;D06;E14"}, {"WB", "A02;B02;D01"},
          {"FW", "W01"}, {"190354", "E08"}, {"164264", "W09"}, {"864264", "W01"}}},
        {"FoerderschwerpunktFlag24",
         LoadRuleTableFoerderschwerpunktFlag24,
         {{"G", ";LE"}, {"GY", ";LE"}, {"GE", ";LE"}, {"S", "LE;ES;GG"}, {"BK", ";LE;GG"}, {"WB", "''"}, {"FW", ";ES"}}},
        {"Foerderschwerpunkt2Flag24",
         LoadRuleTableFoerderschwerpunkt2Flag24,
         {{"G", ";LE"}, {"GY", ";LE"}, {"GE", ";LE"}, {"S", ";ES;GG"}, {"BK", ";LE;GG"}, {"WB", "''"}, {"FW", ";ES"}}},
        {"ZulJahrgaenge",
         LoadRuleTableZulJahrgaenge,
         {{"G", ";03;04;1E;2E;E1;E2"}, {"GY", ";05;06;07;08;09;EF;Q1;Q2"}, {"GE", ";05;10"}, {"S", "=;01;03;05;07"}, {"BK", "01;02;03"}, {"WB", "01;02"},
          {"FW", ";01;05;12"}, {"164264", "11"}, {"864264", "11"}, {"G9", "10"}, {"FW-S", "13"}, {"FW-AS", ";01;05;12"}}},
        {"AG_Fehler2", LoadRuleTableAG_Fehler2, {{"*", "A01|A12|10900|10999|01|03;B01|B01|50000|50099|01|02"}}},
        {"BH_Fehler", LoadRuleTableBH_Fehler, {{"*", "A01|A12|10900|10999|01|03|01"}}},
        {"RA4_Fehler", LoadRuleTableRA4_Fehler, {{"*", "A01|A01|10900|10999|01|03"}}},
        {"Abgangsart", LoadRuleTableAbgangsart, {{"BK", "0K;1;2;3;4K;5K;8K;8Q"}, {"GE", "2"}, {"FW", "2;4K"}, {"*", ""}}},  // trimmed
        {"AbgangsartBereiche",
         LoadRuleTableAbgangsartBereiche,
         {{"BK", "=A01|01| 1 ;A01|02| 1 ;A01|03|2;A12|01| 1 ;A12|02| 1 ;A12|03|2;B01|01|3;B01|02|3"}, {"*", ""}}},
        {"TJ_Fehler",
         LoadRuleTableTJ_Fehler,
         {{"G", "G |LE|GG"}, {"GY", "GY|LE|ES;GY|LE|"}, {"GE", "GE|LE|ES"}, {"S", "S |LE|ES;S |LE|"}, {"FW", "FW|LE|ES"},
          {"BK", "BK|LE|GG;BK||;BK|LB|"}, {"WB", ""}}},
        {"DG_Fehler", LoadRuleTableDG_Fehler, {{"*", "A01|10900;B01|"}}},
        {"BA40_Fehler",
         LoadRuleTableBA40_Fehler,
         {{"G", "04"}, {"GY", "05;06;07;08;09;10;EF;Q1;Q2"}, {"GE", "10"}, {"S", "10"}, {"FW", "12;13"}, {"WB", "01"}, {"BK", ""}}},
        {"BF61A_Fehler",
         LoadRuleTableBF61A_Fehler,
         {{"G", "|1"}, {"GY", "|2;100002|4"}, {"GE", "|2"}, {"S", "|1;|2"}, {"FW", "|2"}, {"WB", "|3;|K"}, {"BK", ""}}},
        {"CA41_Fehler",
         LoadRuleTableCA41_Fehler,
         {{"G", "G01||03|04"}, {"GY", "Y01||05|09"}, {"GE", "E01||05|10"}, {"S", "S01||01|10"}, {"FW", "W01||01|12"},
          {"WB", "A02|AR|01|04;A02|A|01|04;B02|B|01|06;B02|G|01|06;D03|K|01|06"}, {"BK", ""}}},
        {"CI61A_Fehler", LoadRuleTableCI61A_Fehler,
         {{"*", "01|04|AR|1;01|06|AG|2;01|04|A|1;01|06|B|2;01|06|G|2;01|06|G|K;01|06|K|2"}}},
        {"CK61B_Fehler",
         LoadRuleTableCK61B_Fehler,
         {{"G", "04|2012|2015"}, {"GY", "09|2006|2010"}, {"GE", "10|2005|2009"}, {"S", "10|2004|2009"},
          {"FW", "12|2003|2007"}, {"WB", "01|1960|2006"}, {"BK", ""}}},
        {"FC61A_Fehler",
         LoadRuleTableFC61A_Fehler,
         {{"G", "03|04||G01|LE||2"}, {"GY", "05|09||Y01|||2"}, {"GE", "05|10||E01|LE||2"}, {"S", "01|10||S01|LE|ES|2"},
          {"FW", "01|12||W01|LE||2"}, {"WB", "01|04|AR|A02|||1"}, {"BK", ""}}},
        {"CB42_Fehler", LoadRuleTableCB42_Fehler, {{"*", "Y01|000;S01|000"}}},
        {"CD44A_Fehler", LoadRuleTableCD44A_Fehler, {{"*", "01|10|LE;01|10|"}}},
        {"CE44A_Fehler", LoadRuleTableCE44A_Fehler, {{"*", "05|10|S01|000|LE"}}},
        {"CM61B_Fehler",
         LoadRuleTableCM61B_Fehler,
         {{"G", "G |04|G01"}, {"GY", "GY|09|Y01"}, {"GE", "GE|10|E01"}, {"S", "S |10|S01"}, {"FW", "FW|12|W01"},
          {"*", ""}}},
        {"DA43_Fehler",
         LoadRuleTableDA43_Fehler,
         {{"G", "|1E|04"}, {"GY", "|05|Q2"}, {"GE", "|05|Q2"}, {"S", "|01|10"}, {"FW", "|01|13"}, {"*", ""}}},
        {"DB47_Fehler",
         LoadRuleTableDB47_Fehler,
         {{"G", "03|04|LE"}, {"GY", "05|09|LE"}, {"GE", "05|10|LE"}, {"S", "01|10|ES"}, {"FW", "01|12|LE"}, {"*", ""}}},
        {"DJ_Fehler",
         LoadRuleTableDJ_Fehler,
         {{"G", "04"}, {"GY", "Q2"}, {"GE", "Q2"}, {"S", "10"}, {"FW", "13"}, {"*", ""}}},
        {"CG61A_Fehler",
         LoadRuleTableCG61A_Fehler,
         {{"G", "03|04|LE|1|G01"}, {"GY", "05|09||2|Y01"}, {"GE", "05|10||2|E01"}, {"S", "01|10|LE|1|S01;01|10|LE|2|S01"},
          {"FW", "01|12||2|W01"}, {"*", ""}}},
        {"CH61A_Fehler", LoadRuleTableCH61A_Fehler,
         {{"*", "100002|05|09|Y01||2;|01|10|S01|LE|1;|09|13|W01||2;|09|13|W01||4K"}}},
        {"DC51_Fehler",
         LoadRuleTableDC51_Fehler,
         {{"G", "|03|04"}, {"GY", "|05|Q2"}, {"GE", "|05|Q2"}, {"S", "|01|10"}, {"FW", "|01|13"}, {"*", ""}}},
        {"DD53_Fehler",
         LoadRuleTableDD53_Fehler,
         {{"G", "|03|04|LE"}, {"GY", "|05|09|"}, {"GE", "|05|10|LE"}, {"S", "|01|10|LE"}, {"FW", "|01|12|"}, {"*", ""}}},
        {"SchulnummernG8_G9", LoadRuleTableSchulnummernG8_G9, {{"*", "100002"}}},
        {"SchulnummernG9", LoadRuleTableSchulnummernG9, {{"*", "199002"}}},
        {"FoerderschwerpunktFlag12",
         LoadRuleTableFoerderschwerpunktFlag12,
         {{"G", ";LE"}, {"GY", ";LE"}, {"GE", ";LE"}, {"S", "LE;ES"}, {"FW", ";LE"}, {"WB", ";LE"}, {"BK", ";LE;SQ"}}},
        {"Foerderschwerpunkt2Flag12",
         LoadRuleTableFoerderschwerpunkt2Flag12,
         {{"G", ";LE"}, {"GY", ";LE"}, {"GE", ";LE"}, {"S", ";LE;ES"}, {"FW", ";LE"}, {"WB", ";LE"}, {"BK", ";LE"}}},

        // --- classes ---------------------------------------------------------------
        {"Herkunftsschulform",
         LoadRuleTableHerkunftsschulform,
         {{"G", "ES;G;KT"}, {"GY", "G ;GE"}, {"GE", "G "}, {"S", "G "}, {"FW", "FW;KT"}, {"WB", "BK"}, {"BK", "GY;GE"}}},
        {"Herkunftsart",
         LoadRuleTableHerkunftsart,
         {{"G", "04;1;51"}, {"GY", "2;3"}, {"GE", "2"}, {"S", "3"}, {"FW", "04;1"}, {"WB", "4;V;W"}, {"BK", "5"}}},
        {"Grundschulempfehlung",
         LoadRuleTableGrundschulempfehlung,
         {{"GY", ";G;R"}, {"GE", "H"}, {"S", "H"}, {"FW", ";G"}, {"*", ""}}},
        {"GliederungFlag14",
         LoadRuleTableGliederungFlag14,
         {{"G", "=G01;G02"}, {"GY", "GY8;GY9;Y01"}, {"GE", "=E01;E04"}, {"S", "S01"}, {"FW", "=W01;W04"}, {"WB", "=A02;B02;D01;D02"},
          {"BK", "=A01;A05;A12;D01;D02;D05;D06;E14"}, {"190354", "E08"}, {"190354G", "G08"}, {"164264", "W09"}, {"864264", "=W01;W04"}}},
        {"GliederungFachklasse",
         LoadRuleTableGliederungFachklasse,
         {{"G", "00000;00010"}, {"GY", "00000"}, {"GE", "00000;00040"}, {"S", "00000"}, {"FW", "00000"},
          {"WB", "00000"}, {"BK", "00000;00000;00000;10100;10100;10100;10500;10900;10900;12000"}, {"164264", "90000"}, {"864264", "00000"}}},
        {"ZulKlArt",
         LoadRuleTableZulKlArt,
         {{"G", "00"}, {"GY", "00"}, {"GE", "00;SG"}, {"S", "00;RK"}, {"FW", "00"}, {"WB", "00"}, {"BK", ""}}},
        {"CA1_Fehler",
         LoadRuleTableCA1_Fehler,
         {{"G", "||0|1E|04|A|F|G01|00000|00|1"},
          {"GY", "||0|05|Q2|A|F|Y01|00000|00|1;||0|05|10|A|F|GY9|00000|00|1;||0|EF|Q2||F|GY9|00000|00|1"},
          {"G9", "G9||0|05|10|A|F|Y01|00000|00|1"},
          {"GE", "||0|05|Q2|A|H|E01|00000|00|1;||0|05|Q2|A|H||00000|00|2"},
          {"S", "|LE|0|01|10|A|D||00000|RK|1;|LE|0|01|10|A|D||00000|RK|3"},  // every row of "S "
          {"FW", "||0|01|12|A|C|W01|00000|00|1;||0|01|12|A|C|||00|1"},
          {"FW-S", "|LE|1|01|13|A|C|W01|00000|00|3"},
          {"FW-AS", "||0|01|12|A|C|W01|00000|00|1;||0|01|12|A|C|||00|1"},
          {"164264", "164264||0|01|11|A|B|W09|90000|00|1"},
          {"864264", "164264||0|01|11|A|B|W09|90000|00|1"},
          {"WB", "||0|01|06|A|Z|A02|00000|00|1"},
          {"BK", ""}}},
        {"CD_Fehler",
         LoadRuleTableCD_Fehler,
         {{"G", "03|04||1"}, {"GY", "05|09||1"}, {"G9", "10|10||1"}, {"GE", "05|10||1"}, {"S", "01|10|LE|2"},
          {"FW", "01|12||1"}, {"164264", "11|13||1"}, {"864264", "11|13||1"}, {"WB", "01|04||0"}, {"BK", ""}}},
        {"Organisationsform",
         LoadRuleTableOrganisationsform,
         {{"G", "1"}, {"GY", "1"}, {"GE", "1;2"}, {"S", "1"}, {"FW", "1;3"}, {"WB", "1;T;V"}, {"BK", "1;4"}}},
        {"Betreuung",
         LoadRuleTableBetreuung,
         {{"G", "1;0"}, {"GY", "1;0"}, {"GE", "1"}, {"S", "1;0"}, {"FW", "0;1"}, {"WB", "1"}, {"BK", ""}}},
        {"SF_Kennzeichen",
         LoadRuleTableSF_Kennzeichen,
         {{"WB", "R;G"}, {"163910", "KS"}, {"863910", "KS"}, {"*", ""}}},
        {"CA1_Fehler_WB",
         LoadRuleTableCA1_Fehler_WB,
         {{"WB", "01|04|R||V;01|04|R||T;01|06|G||V;01|06|G||T"}, {"163910", "01|06|KS||1"}, {"863910", "01|06|KS||1"}, {"*", ""}}},
        {"FF_Fehler1_WB", LoadRuleTableFF_Fehler1_WB, {{"*", "01|02|R|T|1"}}},
        {"FF_Fehler2_WB", LoadRuleTableFF_Fehler2_WB, {{"*", "1|GY|1;1|BK|1"}}},
        {"FF_Fehler3_WB", LoadRuleTableFF_Fehler3_WB, {{"*", "1|4;1|V;1|W"}}},
        {"Reformpaedagogik",
         LoadRuleTableReformpaedagogik,
         {{"G", ";C;J;M;P;S"}, {"GY", ";C;D;J;M;P;S"}, {"GE", ";C;J;M;P;S"}, {"S", ";C;J;M;P;S"}, {"FW", "W"}, {"*", ""}}},
        {"PrimSEKI_Schueler",
         LoadRuleTablePrimSEKI_Schueler,
         {{"G", "15|29"}, {"GY", "20|31"}, {"GE", "20|30"}, {"S", "8|16"}, {"FW", "15|35"}, {"*", ""}}},
        {"SEKII_Schueler", LoadRuleTableSEKII_Schueler, {{"GY", "12|200"}, {"GE", "12|25"}, {"FW", "10|30"}, {"*", ""}}},
        {"CE_Fehler",
         LoadRuleTableCE_Fehler,
         {{"G", "|G01|00000|03|04|03|04|a|f|00|1|0"},
          {"GY", "|Y01|00000|05|09|05|09|a|f|00|1|0"},
          {"G9", "|Y01|00000|10|10|10|10|a|f|00|1|0"},
          {"GE", "|E01|00000|05|10|05|10|a|h|00|1|0"},
          {"S", "|S01|00000|01|10|01|10|a|d|00|1|1"},  // only the rows without support focus
          {"FW", "|W01|00000|01|12|01|12|a|c|00|1|0"},
          {"164264", "|W09|90000|01|11|01|11|a|b|00|1|0"},
          {"864264", "|W09|90000|01|11|01|11|a|b|00|1|0"},
          {"*", ""}}},
        {"FF_Fehler",
         LoadRuleTableFF_Fehler,
         {{"G", "1E|1E|01|01|G01||KT|1"}, {"GY", "05|05|05|05|Y01||G |2"}, {"GE", "05|05|05|05|E01||G |2"},
          {"S", "01|10|01|10|S01|LE|G |3"}, {"FW", "01|01|01|01|W01||KT|1"}, {"*", ""}}},
        {"GliederungPlain",
         LoadRuleTableGliederungPlain,
         {{"BK", "A01;A05;A12;D01;D02;D05;D06;E14"}, {"G", "G01;G02"}, {"GY", "GY8;GY9;Y01"}, {"GE", "E01;E04"}, {"S", "S01"}, {"WB", "A02;B02;D01;D02"},
          {"FW", "W01;W04"}}},
        {"RA2_Fehler", LoadRuleTableRA2_Fehler, {{"*", "A01|A12|1|4"}}},
        {"Gliederung_TZ", LoadRuleTableGliederung_TZ, {{"*", "A12|2;A01|1"}}},
        {"ZulJG_AuslBG", LoadRuleTableZulJG_AuslBG, {{"*", "1|109|01|03;1|10900|01|03"}}},
        {"APOBK_neu", LoadRuleTableAPOBK_neu, {{"*", "10500|B06|01|10510|B06|01"}}},
        {"SL_Fehler", LoadRuleTableSL_Fehler, {{"*", "A01|A12|01|03|H ;A01|A12|01|03|GE;A01|A12|01|03|GY"}}},
        {"SM_Fehler", LoadRuleTableSM_Fehler, {{"*", "A01|A12|01|1;A12|A12|01|5 "}}},
        {"SN_Fehler", LoadRuleTableSN_Fehler, {{"*", "B01|B01|01|02|2"}}},
        {"SO_Fehler", LoadRuleTableSO_Fehler, {{"*", "GY|3"}}},
        {"SP_Fehler", LoadRuleTableSP_Fehler, {{"*", "4|BK"}}},
        {"ZulJahrgaenge_Kurzbez",
         loadAdmissibleGrades,
         {{"G", "1E|1;2E|2;03|3;04|4"},
          {"GY", "05|1;06|2;07|3;08|4;09|5;EF|6;Q1|7;Q2|8"},
          {"G9", "10|6"},
          {"GE", "05|1;06|2;07|3;08|4;09|5;10|6;EF|7;Q1|8;Q2|9"},
          {"S", "1E|1;2E|2;03|3;04|4;05|5;06|6;07|7;08|8;09|9;10|10"},  // distinct rows
          {"BK", "01|1;02|2;03|3;04|4"},
          // one attached track: every row, those of the tracks AR and AG too
          {"WB", "01|1;01|1;01|1;02|2;02|2;02|2;03|3;03|3;03|3;04|4;04|4;04|4;05|5;05|5;06|6;06|6;07|7"},
          {"WB-2", "01|1;02|2;03|3;04|4;05|5;06|6"},
          {"FW", "01|1;02|2;03|3;04|4;05|5;06|6;07|7;08|8;09|9;10|10;11|11;12|12;13|13"},
          {"FW-S", "13|13"},
          {"164264", "11|11"},
          {"864264", "11|11"}}},

        // --- teaching distribution ---------------------------------------------------
        {"ZulJahrgaenge_UVD",
         LoadRuleTableZulJahrgaenge_UVD,
         {{"G", "03|1;04|1;1E|1;2E|1"}, {"190860", "05|1"}, {"890860", "05|1"}, {"184883", "06|1"}, {"GY", "05|1;EF|1;EF|2;Q2|1"},
          {"GE", "05|1;05|2;06|1;06|2;07|1;07|2;08|1;08|2;09|1;09|2;10|1;10|2;EF|2"}, {"S", "01|1;03|1;03|2;07|1;07|2"}, {"WB", "01|1;02|2;03|1"}, {"FW", "01|1;05|1"}, {"164264", "11|1"}, {"864264", "11|1"},
          {"BK", "01|1;02|1"}}},
        {"ZulKuArt",
         LoadRuleTableZulKuArt,
         {{"G", "KL|1"}, {"GY", "71|1;72|1;GK|1;LK|2"}, {"GE", "71|1;KL|1;LK|2"}, {"S", "KL|1"}, {"FW", "KL|1;FK|1"}, {"WB", "71|1;72|1;KL|1"},
          {"BK", "KL|1;DF|2"}}},
        {"ZulFaecher",
         LoadRuleTableZulFaecher,
         {{"G", "D|1;M|1;SU|1"}, {"G-V", "D|1;M|1;SU|1;SU|1"}, {"GY", "D|1;ER|1;E|1;GE|1;KR|1;M|1"}, {"GE", "BI|1;BI|2;D|1;E|1;M|1;|2"}, {"S", "D|1;M|1"}, {"FW", "D|1;E|1;EU|1;G|1;M|1"},
          {"WB", "D|1;E|1;ER|1;M|1;TC|1"}, {"BK", "D|1;WI|2"}}},
        {"ErteilteWoStd",
         LoadRuleTableErteilteWoStd,
         {{"G", "1|30"}, {"GY", "1|34"}, {"GE", "1|34"}, {"S", "1|30"}, {"FW", "1|35"}, {"WB", "1|30"}, {"BK", "1|40"}}},
        {"Bilingual", LoadRuleTableBilingual, {{"GY", ";E;F"}, {"GE", "E;"}, {"G", "''"}, {"*", ""}}},
        {"UC_Fehler",
         LoadRuleTableUC_Fehler,
         {{"G", "F|03|04|a|z||2;KL|03|04|A|Z||12;K|03|04|a|z||1"},
          {"190860", "F|03|04|a|z||2"},
          {"184883", "F|03|04|a|z||2"},
          {"890860", "F|03|04|a|z||2;KL|03|04|A|Z||12;K|03|04|a|z||1"},
          {"GY", "GK|05|10|A|Z||13;GK|EF|Q2|||GY9|15;K|05|Q2|a|z||4;LK|EF|Q2||||14;L|EF|Q2|a|z||5"},
          {"184871", "L|EF|Q2|a|z||5"},
          {"GE", "K|05|10|a|z||6"},
          {"S", "KL|01|10|A|Z||15;K|01|10|a|z||7"},
          {"FW", "KL|01|12|A|A||18;K|01|12|a|z||9"},
          {"WB", "KL|01|06|R|R||16;KL|01|06|G|G||19;KL|01|06|K|K||17;K|01|06|a|z|AR|10"},
          {"BK", ""}}},
        {"UD_Fehler",
         LoadRuleTableUD_Fehler,
         {{"G", "1|1|5;2|2|6"}, {"GY", "13|1|6;14|2|5;4|1|4;5|2|6"}, {"GE", "6|1|4"}, {"S", "7|1|3;8|1|2"}, {"FW", "9|1|5"},
          {"WB", "10|1|4"}, {"BK", ""}}},
        {"UE_Fehler1_Neu",
         LoadRuleTableUE_Fehler1_Neu,
         {{"G", "DAZ||1;FOE||2;KL||9"},
          {"190860", "FOE||2"},
          {"890860", "DAZ||1;FOE||2;KL||9"},
          {"GY", "AG||4;PK||5"},
          {"184871", "AG||4;PK||5"},
          {"GE", "AG||4"},
          {"S", "DAZ||1"},
          {"FW", "EP||6"},
          {"WB", "VK||7"},
          {"BK", ""}}},
        {"UE_Fehler2_Neu",
         LoadRuleTableUE_Fehler2_Neu,
         {{"G", "1|D;2|M;9|D"}, {"190860", "2|M"}, {"GY", "4|IF;5|PL"}, {"184871", "4|IF;5|PL"}, {"GE", "4|IF"},
          {"S", "1|D"}, {"FW", "6|EU"}, {"WB", "7|D"}, {"BK", ""}}},
        {"GliederungBildungsgang",
         LoadRuleTableGliederungBildungsgang,
         {{"G", "G06"}, {"GY", "GY9;Y06"}, {"GE", "E06"}, {"S", "S06"}, {"FW", "W06"}, {"WB", "D06"}, {"BK", ""},
          {"190354", "E08"}, {"190354G", "G06"}}},
        {"UFN_Fehler_W", LoadRuleTableUFN_Fehler_W, {{"*", "EU|01|12|A;GA|09|12|S"}}},
        {"UGN_Fehler_W", LoadRuleTableUGN_Fehler_W, {{"*", "D|KL|A;EU|K|A"}}},
        {"Bildungsbereich",
         LoadRuleTableBildungsbereich,
         {{"G", "A"}, {"GY", "A"}, {"GE", "A"}, {"S", "S"}, {"FW", "A"}, {"WB", "=A;B;K;S;X"}, {"BK", "=A;B;K;S;X"},
          {"FW-S", "S"}, {"FW-AS", "=A;S"}, {"FW-AB", "=A;B;K"}}},
        {"UF_Fehler_Neu",
         LoadRuleTableUF_Fehler_Neu,
         {{"G", "D|03|04|A|Z|;D|03|04|a|z|;D|1E|2E|A|Z|;E|03|04|A|Z|;M|03|04|A|Z|;M|03|04|a|z|;M|1E|2E|A|Z|"},  // unmarked, also a blank mark
          {"190860", "E|03|04|a|z|"},
          {"890860", "D|03|04|A|Z|;D|03|04|a|z|;D|1E|2E|A|Z|;E|03|04|A|Z|;M|03|04|A|Z|;M|03|04|a|z|;M|1E|2E|A|Z|"},
          {"GY", "D|05|10|A|Z|GY9;D|05|Q2|A|Z|;D|05|Q2|a|z|;D|EF|Q2|||GY9"},
          {"184871", "D|05|10|A|Z|GY9;D|05|Q2|A|Z|;D|05|Q2|a|z|;D|EF|Q2|||GY9"},
          {"GE", "BI|05|10||Z|;D|05|10|a|z|;D|05|10||Z|;E|05|10||Z|;M|05|10||Z|"},
          {"S", "D|01|10|a|z|;D|01|10|A|Z|"},
          {"WB", "D|01|06|a|z|AR;D|01|06|A|Z|"},
          {"*", ""}}},
        {"UGN_Fehler",
         LoadRuleTableUGN_Fehler,
         {{"G", "D|;D|F;D|KL"}, {"GY", "D|;D|GK;E|;E|GK;E|K"}, {"GE", "BI|;D|;E|;M|;M|K"}, {"S", "D|;D|F"}, {"WB", "D|V;D|KL"}, {"*", ""}}},
        {"KB_Fehler1", LoadRuleTableKB_Fehler1, {{"BK", "1|3|A01|A12|1"}, {"G", "1|3|G01|G01|2"}, {"*", ""}}},
        {"KB_Fehler2", LoadRuleTableKB_Fehler2, {{"*", "1|D|0"}}},
        {"KD_Fehler1_B", LoadRuleTableKD_Fehler1_B, {{"*", "A01|A12|1"}}},
        {"KD_Fehler2_B", LoadRuleTableKD_Fehler2_B, {{"*", "1|BW;1|D;1|PO;1|WI"}}},

        // --- teachers --------------------------------------------------------------
        {"Beschaeftigungsart", LoadRuleTableBeschaeftigungsart, {{"*", "V;T;TA"}}},
        {"AndereSchule", LoadRuleTableAndereSchule, {{"*", "1"}}},
        {"Geschlecht", LoadRuleTableGeschlecht, {{"*", "3;4;5"}}},
        {"Fachrichtung", LoadRuleTableFachrichtung, {{"BK", "01|1;02|1;50|5"}, {"*", "01|1;02|1"}}},
        {"Lehrbefaehigungen", LoadRuleTableLehrbefaehigungen, {{"*", "BW;D;E;ER;GE;KR;M;MB;SP;WI"}}},
        {"Lehramt", LoadRuleTableLehramt, {{"*", "01;05"}}},
        {"Rechtsverhaeltnis", LoadRuleTableRechtsverhaeltnis, {{"*", "L;U;P;B"}}},
        {"RV_BA", LoadRuleTableRV_BA, {{"*", "L|V;U|T;P|V;B|T;U|TA"}}},
        {"ZulQualifikation",
         LoadRuleTableZulQualifikation,
         {{"G", "1|Lehramt der Schulform (Beispieldaten);2|anderes Lehramt (Beispieldaten)"},  // "G" and "G "
          {"GY", "1|Lehramt der Schulform (Beispieldaten)"},
          {"GE", "1|Lehramt der Schulform (Beispieldaten)"},
          {"S", "1|Lehramt für Sonderpädagogik (Beispieldaten)"},
          {"FW", "3|Waldorflehrerausbildung (Beispieldaten)"},
          {"WB", "1|Lehramt der Schulform (Beispieldaten)"},
          {"BK", "1|Lehramt an Berufskollegs (Beispieldaten)"}}},
        {"Bildungsstufe", LoadRuleTableBildungsstufe,
         {{"*", "A|1;S|2;A|WL;A|HB;F|BL;F|EZ;F|GB;F|KR;F|LB;A|P;S|S1;S|S2;F|KB;F|SH;A|K;F|GH;F|SG;F|SB"}}},
        {"ZulPflichtstundenSoll",
         LoadRuleTableZulPflichtstundenSoll,
         {{"G", "A|45|25.5|28;|45|20|28"},  // any kind, "G" and "G "
          {"G-min", "A|1|1147.5|1260"},
          {"GY", "|45|25.5|25.5"},
          {"GE", "|45|25.5|28"},
          {"S", "|45|25.5|28"},
          {"FW", "A|45|20|28"},  // only the school's kind
          {"FW-min", "A|1|900|1260"},
          {"FW-S", "S|45|18|26"},
          {"WB", "W|45|20|25"},
          {"BK", "B|45|25.5|25.5"}}},

        // --- religion, electives, examination, addresses, age structure -------------
        {"AA42JG",
         LoadRuleTableAA42JG,
         {{"G", "03;1E;04;E1;E2"}, {"GY", "05;06;07;08;09;10;EF;Q1;Q2"}, {"GE", "05;06"}, {"S", "01"}, {"FW", "01"}, {"WB", "01"}, {"BK", "01"}}},
        {"GliederungOrdered",
         LoadRuleTableGliederungOrdered,
         {{"G", "=G01;G02"}, {"GY", "GY8;GY9;Y01"}, {"GE", "=E01;E04"}, {"S", "S01"}, {"FW", "=W01;W04"}, {"WB", "=A02;B02;D01;D02"},
          {"BK", "=A01;A05;A12;D01;D02;D05;D06;E14"}}},
        {"ZulFaecherWahlPflicht1", LoadRuleTableZulFaecherWahlPflicht1, {{"*", "F;IF"}}},
        {"ZulFaecherWahlPflicht2", LoadRuleTableZulFaecherWahlPflicht2, {{"*", "L"}}},
        {"Abiturfaecher",
         LoadRuleTableAbiturfaecher,
         {{"GY", "BI;CH;D;E;EK;ER;F;GE;IF;KR;KU;L;M;MU;PA;PH;SP;SW"},
          {"GE", "BI;CH;D;E;ER;GE;KU;M;PA;SP;SW"},
          {"WB", "BI;D;E;F;GE;M;PH;SW"},
          {"FW", "D"},
          {"184871", "D;IB"},
          {"*", ""}}},
        {"ArtAdresse", LoadRuleTableArtAdresse, {{"*", "1;2;3;5;6;7;9"}}},
        {"CA35_Fehler", LoadRuleTableCA35_Fehler,
         {{"WB", "01|1960|2006"}, {"*", "01|2016|2018;03|2014|2016;04|2013|2015;05|2010|2014;1E|2016|2018;2E|2015|2017;E1|2016|2018;E2|2015|2017"}}},
        {"CA36_Fehler", LoadRuleTableCA36_Fehler, {{"*", "1E|2016|2018;2E|2015|2016"}}},
    };
    return cases;
}

// Writes loaded rows in the notation of Expect, one text for each row with its fields joined by
// "|". The number of fields comes from the caller, who takes it from the loader's definition, and
// the rows keep the order in which they were loaded.
QStringList rowTexts(const RuleRows& rows, int fields)
{
    QStringList out;
    for (int r = 0; r < rows.count(); ++r) {
        QStringList values;
        // Empty fields are joined as well, so a row LE with an empty second field gives "LE|" and
        // cannot be mistaken for a row of one field.
        for (int f = 0; f < fields; ++f)
            values.append(rows.text(r, f));
        out.append(values.join(u'|'));
    }
    return out;
}

class RuleTableLoadersTest : public ::testing::Test {
protected:
    // One installation serves a whole test. Rows that a school's first use adds, such as the list
    // entry of "G9", therefore remain for the cases that follow in the same test.
    InstalledSchool t;
    // Must follow t, whose reference it takes in its constructor.
    RuleSchools schools{t};
};

// Compares the names in Cases() with those in the catalogue, both ways. A loader added to the
// catalogue without a case fails here, and so does a case whose loader has left the catalogue.
TEST_F(RuleTableLoadersTest, EveryLoaderOfTheCatalogueIsCheckedAndNamedOnce)
{
    QSet<QString> checked;
    for (const LoaderCase& c : Cases()) {
        // A set would swallow a second case of the same name, so repetition is tested before the
        // insertion.
        EXPECT_FALSE(checked.contains(QLatin1String(c.loader))) << c.loader;
        checked.insert(QLatin1String(c.loader));
        // Names the loader that cannot be found, where the comparison of the two sets at the end
        // would print both in full.
        EXPECT_NE(FindRuleTableLoader(QString(QLatin1String(c.loader))), nullptr) << c.loader;
    }
    QSet<QString> catalogue;
    for (const RuleTableLoader* l : AllRuleTableLoaders()) {
        // Loaders are looked up by name, so two entries of one name would leave one of them out of
        // reach.
        EXPECT_FALSE(catalogue.contains(l->name)) << l->name.toStdString();
        catalogue.insert(l->name);
    }
    EXPECT_EQ(checked, catalogue);
}

// Works in two steps for each case: first the expectations are spread into pairs of school and
// rows, then each pair is loaded and compared. Because the whole row list is compared, a row too
// many fails just as a missing one does.
TEST_F(RuleTableLoadersTest, EachLoaderTakesTheRowsOfTheSchoolAndNoOthers)
{
    for (const LoaderCase& c : Cases()) {
        const RuleTableLoader* loader = FindRuleTableLoader(QString(QLatin1String(c.loader)));
        ASSERT_NE(loader, nullptr) << c.loader;
        // The row set can be named differently from the loader, so the release and the reading
        // below use the name in the definition and not the name of the case.
        const QString rowsName = loader->def.name;
        // The definition decides how many fields are compared, so a field added to a loader
        // changes its row texts and needs new expectations.
        const int fields = static_cast<int>(loader->def.fields.size());

        std::vector<std::pair<QString, QString>> expected;
        // Remembers the schools with rows of their own, which "*" must not cover a second time
        // with other rows.
        QStringList named;
        // Null means the case has no "*", and the demo schools it does not name are left out. An
        // empty text is something else: it demands that those schools get no row. That is why a
        // pointer is kept here and not a string.
        const char* others = nullptr;
        for (const Expect& e : c.expected) {
            // Wrapped on both sides so that the characters are compared; two plain pointers would
            // be compared by address.
            if (QLatin1String(e.school) == QLatin1String("*")) {
                others = e.rows;
            } else {
                // The rows are read as UTF-8 because some hold umlauts, as in "Lehramt für
                // Sonderpädagogik". The keys are plain ASCII.
                expected.emplace_back(QLatin1String(e.school), QString::fromUtf8(e.rows));
                named.append(QLatin1String(e.school));
            }
        }
        // Abgangsart, for example, names BK, GE and FW, so its empty "*" becomes four more pairs:
        // G, GY, S and WB, each expecting no rows.
        if (others)
            for (const QString& demo : RuleSchools::DemoSchools())
                if (!named.contains(demo))
                    expected.emplace_back(demo, QString::fromUtf8(others));

        for (const auto& [school, rowsText] : expected) {
            SCOPED_TRACE(std::string(c.loader) + " for " + school.toStdString());
            // Sets the whole school context before the load, since the loaders choose their rows
            // by it.
            schools.use(school);
            // Removes the rows of the school before, so that a load which does nothing cannot pass
            // with them.
            State(t.app).rules.release(rowsName);
            t.ui.messages.clear();
            // Loading has to succeed even where no rows are expected: an empty result is not a
            // failure and must not bring up a message.
            EXPECT_TRUE(c.load(t.app).ok());
            EXPECT_TRUE(t.ui.messages.isEmpty());

            const bool ordered = rowsText.startsWith(u'=');
            // Rows are parted by ";"; an empty part is a row of empty texts
            // (a Null key), an empty list no row at all, and "''" the one
            // row of empty texts alone.
            const QString listed = ordered ? rowsText.mid(1) : rowsText;
            // Splitting an empty text gives a list with one empty part, not an empty list, so the
            // case of no rows is decided first. "=;01;03;05;07" loses its "=" and splits into five
            // rows, the first one empty. The form "''" suits loaders with a single field, where
            // rowTexts() writes such a row as an empty text.
            QStringList want = listed.isEmpty()  ? QStringList()
                               : listed == u"''" ? QStringList{QString()}
                                                 : listed.split(u';');
            // Read from the state and not returned by the loader, so this also shows that the rows
            // were stored under the name in the definition.
            QStringList got = rowTexts(State(t.app).rules.rows(rowsName), fields);
            if (!ordered) {
                // Both sides are sorted and none of the rows is dropped, so repeated rows still
                // count: for WB, ZulJahrgaenge_Kurzbez expects "01|1" three times, which a
                // comparison of sets would not notice.
                want.sort();
                got.sort();
            }
            EXPECT_EQ(got, want);
        }
    }
}

}  // namespace

namespace {

using namespace Qt::Literals::StringLiterals;

// The values of the school context a selection depends on, as an SQL text
// literal spells them: the school form as stored, the school numbers and
// the school list's form. None of them may stand in a statement's text.
QStringList QuotedContextValues(core::App& app)
{
    const core::SchoolContext& s = app.school;
    QStringList values;
    // Blank values are left out, because their literal would be '' or a few blanks in quotes,
    // which a statement may well contain as a constant. An apostrophe is doubled as in SQL, so X'
    // is searched for as 'X'''. The form is not trimmed, since its trailing blank belongs to the
    // stored value.
    for (const QString& v : {s.SchoolForm, s.CurrentSchoolNumber, LookupSchoolNumber(app), s.G8ListSchoolForm})
        if (!v.trimmed().isEmpty())
            values.append(u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'');
    return values;
}

// Looks at the statement each loader builds for each school before any rows are compared. The
// values must travel as parameters, the placeholders must match them in number, and the database
// must accept the result.
TEST_F(RuleTableLoadersTest, EverySelectionBindsTheSchoolsValuesOneForEachPlaceholder)
{
    // These are the 25 keys that RuleSchools knows. The list is wider than the demo schools
    // because the loaders build their selections from the context, and the individual numbers, the
    // attached structures and the minute model can each lead to another statement. A key added to
    // RuleSchools has to be added here by hand.
    const char* keys[] = {"G",       "GY",     "GE",     "S",      "BK",     "WB",     "FW",    "WB-2",
                          "G-min",   "FW-min", "190354", "190354G", "164264", "864264", "163910", "863910",
                          "190860",  "890860", "184883", "184871", "G9",     "G-V",    "FW-S",  "FW-AS",
                          "FW-AB"};
    for (const char* key : keys) {
        schools.use(QLatin1String(key));
        // Taken after schools.use(), because the values are those of the school now logged in.
        const QStringList quoted = QuotedContextValues(t.app);
        for (const RuleTableLoader* l : AllRuleTableLoaders()) {
            SCOPED_TRACE(l->name.toStdString() + " for " + key);
            // Builds the statement and its parameters without storing rows, so no release is
            // needed between the loaders.
            const platform::db::BoundStatement s = l->def.select(t.app);
            // The adult-education colleges' age rows are those of the fixed
            // form 'WB', whatever the school's form: a constant, not a value.
            if (l->name != u"CA35_Fehler") {
                for (const QString& q : quoted)
                    EXPECT_FALSE(s.statement.contains(q)) << s.statement.toStdString();
            }
            // Counts the question marks in the text, so a question mark inside a text constant
            // would count as a placeholder too.
            EXPECT_EQ(s.statement.count(u'?'), s.params.size()) << s.statement.toStdString();
            // A selection may be empty for a school that has nothing to load. The check above has
            // then shown that it has no parameters either, and there is nothing to open.
            if (s.statement.isEmpty())
                continue;
            // Each statement runs on the installed rule tables as it stands.
            EXPECT_TRUE(t.app.db.KeyTablesDb->openRecordset(s.statement, s.params).ok()) << s.statement.toStdString();
        }
    }
}

// A school form, school list or school kind holding an apostrophe is a value
// like any other: the selections read the rows that hold it, and only those.
TEST_F(RuleTableLoadersTest, AQuoteInTheSchoolsValuesNeitherBreaksNorWidensASelection)
{
    // The form under test, X', has two neighbours: X, which is what remains when the apostrophe is
    // lost, and the apostrophe alone. Rows are stored for these too, so a selection that mangles
    // the value finds a wrong row and does not merely come back empty.
    const QString form = QStringLiteral("X'");
    const QString other = QStringLiteral("X");
    const QString quote = QStringLiteral("'");
    // Stores the rows one at a time with bound values, so the apostrophes reach the tables
    // unchanged. The statement is read as UTF-8 because of the umlaut in ZulJahrgänge_Kurzbez.
    const auto insert = [&](const char* statement, const QList<QVariantList>& rows) {
        for (const QVariantList& row : rows)
            t.keyTables(QString::fromUtf8(statement), row);
    };
    insert("INSERT INTO Herkunftsschulform (SF, HSF) VALUES (?, ?)", {{form, u"Q1"_s}, {other, u"Q2"_s}, {quote, u"Q3"_s}});
    // Three rows share the form X' and differ in SNR: Null for schools outside a list, L' for the
    // list under test and L for its neighbour. The fourth has the other form. Without a list the
    // result must be 05, with the list L' it must be 06, and 07 and 08 must not appear at all.
    insert("INSERT INTO ZulJahrgänge_Kurzbez (Schulform, Jahrgang, Sortierung, SNR) VALUES (?, ?, ?, ?)",
           {{form, u"05"_s, 5, QVariant()},
            {form, u"06"_s, 6, u"L'"_s},
            {form, u"07"_s, 7, u"L"_s},
            {other, u"08"_s, 8, QVariant()}});
    // Stored with the form X' without a trailing blank, which is what the case of the trimmed
    // school form reads.
    insert("INSERT INTO ZulQualifikation (Schulform, Qualifikation, Klartext) VALUES (?, ?, ?)",
           {{form, u"7"_s, u"mit"_s}, {other, u"8"_s, u"ohne"_s}});
    // Only the first row fits both the form X' and the kind A'. The second has the kind without
    // its apostrophe, the third the form without it, so an error in either value shows by its
    // figures, 3 and 4 or 5 and 6.
    insert("INSERT INTO ZulPflichtstundenSoll (SFKZ, sArt, model, PFSTDMIN, PFSTDMAX) VALUES (?, ?, ?, ?, ?)",
           {{form, u"A'"_s, 45, 1, 2}, {form, u"A"_s, 45, 3, 4}, {other, u"A'"_s, 45, 5, 6}});

    // One loader with the parts of the context that vary; form, kind and minutes are the same in
    // all five cases.
    struct Case {
        const char* name;
        // UTF-16 text, so that it can be passed on as a QStringView without a conversion.
        const char16_t* loader;
        const char* g8List;  // the school list's form
        // Switches the Waldorf branch on. In the cases above, the primary school gets the hours of
        // any kind and the Waldorf school just those of its own, so the kind code matters to this
        // one expectation.
        bool waldorf;
        // The same notation as in Expect but without "=", "*" or "''"; each case expects exactly
        // one row.
        const char* rows;
    };
    const Case cases[] = {
        {"the school form", u"Herkunftsschulform", "", false, "Q1"},
        {"the school form, outside a school list", u"ZulJahrgaenge_Kurzbez", "", false, "05|5"},
        {"the school form and a school list with a quote", u"ZulJahrgaenge_Kurzbez", "L'", false, "06|6"},
        {"the trimmed school form", u"ZulQualifikation", "", false, "7|mit"},
        {"the school form and the school kind with a quote", u"ZulPflichtstundenSoll", "", true, "A'|45|1|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts back the stored context of "G" before the fields are overwritten, so nothing set
        // for one case is carried into the next. The overrides change the app's copy and leave the
        // stored context alone.
        schools.use(QStringLiteral("G"));
        t.app.school.SchoolForm = form;
        t.app.school.G8ListSchoolForm = QString::fromUtf8(c.g8List);
        t.app.school.IsWaldorfSchool = c.waldorf;
        t.app.school.SchoolKindCode = QStringLiteral("A'");
        // Matches the 45 stored in the model column of the rows above; with another value none of
        // them would fit.
        t.app.school.MinutesPerUnit = 45;
        const RuleTableLoader* loader = FindRuleTableLoader(QStringView(c.loader));
        ASSERT_NE(loader, nullptr);
        t.ui.messages.clear();
        // Loads by the catalogue name. Two cases in a row use ZulJahrgaenge_Kurzbez without a
        // release between them and expect 05 and then 06, so this call has to read the table again
        // and replace the rows even when the set is already filled.
        EXPECT_TRUE(LoadRuleTable(t.app, QStringView(c.loader)).ok());
        EXPECT_TRUE(t.ui.messages.isEmpty());
        QStringList got = rowTexts(State(t.app).rules.rows(loader->def.name), static_cast<int>(loader->def.fields.size()));
        // With a single row expected, the joined text needs no sorting, and a second row would
        // show up behind a ";".
        EXPECT_EQ(got.join(u';'), QString::fromUtf8(c.rows));
    }
}

}  // namespace
