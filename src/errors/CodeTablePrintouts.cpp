/*
 * Prints one list of keys and their texts into the report document, chosen by PrintListCode of the
 * print request. A static table ties the list codes to a query builder, sort clauses and a cell
 * layout; code 51 is put together anew for each print. PrintCodeTable finds the member, lets it
 * build its statement, appends the clause that the sort flags pick, and turns the records into
 * table text with "|" between cells and "~" after a row. The sort flags and, but for the list in
 * two sections, the table format and heading must be set before the print. A refusal or an empty
 * result prints a message and counts as success, while database failures come back as the status.
 */
#include "errors/CodeTablePrintouts.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/SpecialSchools.h"
#include "errors/ErrorsHelpers.h"
#include "errors/PageHeaders.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/report/Document.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"

#include <functional>
#include <optional>
#include <vector>

namespace errors {

namespace {

using platform::db::Recordset;
using platform::report::Document;

// What a member reads: the statement (values bound), or a refusal message
// printed without a query.
struct MemberQuery {
    // PrintCodeTable appends the sort clause directly to this text, so a statement that brings its
    // own ORDER BY needs a member with empty sort clauses.
    QString sql;
    // Bound to the question marks of the statement in this order; empty when it has none.
    QVariantList values;
    // When this is set, the statement is never run and may be empty.
    QString refusal;
};

// The sort clauses of a member; empty: the flag adds nothing. textOtherwise:
// the text clause applies whenever ByKey1 is not set.
struct SortClauses {
    // Each clause starts with a blank, because it is joined to the statement without one.
    const char16_t* byKey1 = u"";
    const char16_t* byKey2 = u"";
    const char16_t* byKey3 = u"";
    const char16_t* byText = u"";
    bool textOtherwise = false;
};

// How the records reach the document: one table for the whole list, a table of its own for each
// record, or two titled sections split by the column Bereich.
enum class Rows { Table, TablePerRecord, TwoSections };

// One printable list. The query is a function because the statement depends on the school and the
// print request at the time of printing, while the member itself may sit in a static table.
struct Member {
    int code;
    std::function<MemberQuery(core::App&)> query;
    SortClauses sort;
    // The column names must match those the statement returns. Two names in one inner list give
    // one cell: {BKAnlage, BKTyp} with "A" and "01" prints "A01".
    std::vector<std::vector<const char16_t*>> cells;  // columns joined into one cell, per cell
    const char16_t* suffix;
    // Printed in place of the table when the query returns no record.
    const char16_t* empty;
    Rows rows = Rows::Table;
    const char16_t* rowFormat = nullptr;  // format of the rows when it differs from the header's
};

// A fixed statement without values. The lambda keeps the pointer and not the text, so the argument
// must outlive it, as string literals do.
std::function<MemberQuery(core::App&)> plain(const char16_t* sql)
{
    return [sql](core::App&) { return MemberQuery{str(sql), {}, {}}; };
}

// A query whose one value is the school form (SchoolForm, blank-padded).
std::function<MemberQuery(core::App&)> bySchoolForm(const char16_t* sql)
{
    // The school form is read when the query is built, not when the member table is, so a later
    // change of school takes effect.
    return [sql](core::App& app) { return MemberQuery{str(sql), {app.school.SchoolForm}, {}}; };
}

// A query whose one value is the school form of the print request.
std::function<MemberQuery(core::App&)> byPrintSchoolForm(const char16_t* sql)
{
    return [sql](core::App& app) { return MemberQuery{str(sql), {app.print.PrintSchoolForm}, {}}; };
}

// Waldorf schools (or another test) read the first statement, the others the second.
std::function<MemberQuery(core::App&)> waldorfOrOther(const char16_t* waldorf, const char16_t* other)
{
    return [waldorf, other](core::App& app) {
        return MemberQuery{str(app.school.IsWaldorfSchool ? waldorf : other), {}, {}};
    };
}

// Chooses the structures by the Flag column. The tests run in order and the first match decides:
// one of the flags 7, 8 or 9 for the schools with structures of their own, else the flags 1, 2, 4
// and 6 together.
MemberQuery schoolStructures(core::App& app)
{
    const char16_t* flag = nullptr;
    if (core::IsSchoolWithStructuresOfFlag7(app.school.CurrentSchoolNumber))
        flag = u"' And (Flag = '7')";
    else if (core::IsSchoolWithStructuresOfFlag8(app.school.CurrentSchoolNumber))
        flag = u"' And (Flag = '8')";
    else if (core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber))
        flag = u"' And (Flag = '9')";
    // The flag texts begin with an apostrophe that mid(1) cuts off: "' And (Flag = '7')" becomes "
    // And (Flag = '7')" behind the question mark.
    if (flag)
        return {u"Select (BKAnlage & BKTyp) As SGL, Beschreibung From Gliederung Where SF = ?"
                    + QString::fromUtf16(flag).mid(1),
                {app.school.SchoolForm}, {}};
    return {QStringLiteral("Select distinct (BKAnlage & BKTyp) As SGL, Beschreibung From Gliederung Where SF = ? "
                           "And (Flag = '1' Or Flag = '2' Or Flag = '4' or Flag = '6')"),
            {app.school.SchoolForm}, {}};
}

// Picks the filter for the grades from the kind of school and the number of its attached school
// forms. The order of the branches matters: ordinary schools leave before the attached forms are
// loaded, and the narrower Waldorf case stands before the general one.
MemberQuery admissibleGrades(core::App& app)
{
    const core::SchoolContext& s = app.school;
    const QString k = QStringLiteral("SELECT DISTINCT Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez Where Schulform = ?");
    // The form is blank-padded here, so it is compared with "S " and not with "S".
    if (s.SchoolForm != u"S " && !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !s.IsVocationalCollege) {
        // A school with a G8 list form reads the rows whose SNR starts with that form; the others
        // read the rows without an SNR.
        if (!s.G8ListSchoolForm.isEmpty())
            return {k + u" And left(SNR, 2) = ?", {s.SchoolForm, s.G8ListSchoolForm}, {}};
        return {k + u" And IsNull(SNR)", {s.SchoolForm}, {}};
    }
    // Must run before the branches below, which go by the attached forms. Its result is not tested
    // here, so the method goes on after a failed load as well.
    core::ShowReadFailureOf(app, plausi::LoadAttachedSchoolForms(app));
    // Filters by the focus of the first attached form. The check for an empty list protects
    // first(), which must not be called on one.
    const auto firstFsp = [&]() -> MemberQuery {
        // No attached school form: there is no focus to filter by.
        if (s.AttachedSchoolForms.isEmpty())
            return {{}, {}, str(kNoDataForSchoolForm)};
        return {k + u" And FSP = ?", {s.SchoolForm, s.AttachedSchoolForms.first().FSP}, {}};
    };
    // With fewer than two attached forms the grades of the school form are read unfiltered; from
    // two on, just those without a BKZ.
    if (s.IsAdultEducationCollege)
        return {s.AttachedSchoolFormCount < 2 ? k : k + u" And IsNull(BKZ)", {s.SchoolForm}, {}};
    if (s.IsWaldorfSchool && s.AttachedSchoolFormCount == 1 && s.SchoolKindCode == u"S")
        return firstFsp();
    if (s.IsWaldorfSchool) {
        // These schools have rows under their own number; the other Waldorf schools read the rows
        // that carry neither a focus nor a number.
        if (core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber))
            return {k + u" And IsNull(FSP) And SNR = ?", {s.SchoolForm, s.CurrentSchoolNumber}, {}};
        return {k + u" And IsNull(FSP) And IsNull(SNR)", {s.SchoolForm}, {}};
    }
    // Reads another table and binds the form of the print request, unlike the branches above,
    // which bind the form of the school.
    if (s.IsVocationalCollege)
        return {QStringLiteral("SELECT DISTINCT Jahrgang,Beschreibung FROM ZulJahrgänge WHERE Schulform = ?"),
                {app.print.PrintSchoolForm}, {}};
    // Only the form "S " gets this far. One attached form filters by its focus, none ends in the
    // refusal, and two or more read the rows without a focus.
    if (s.AttachedSchoolFormCount < 2)
        return firstFsp();
    return {k + u" And IsNull(FSP)", {s.SchoolForm}, {}};
}

// Schools of the form "S " choose their subjects by the attached school forms, the others by Flag
// alone. The attached forms are loaded for this one query and emptied again before the return.
MemberQuery subjects(core::App& app)
{
    core::SchoolContext& s = app.school;
    const QString start =
        QStringLiteral("SELECT DISTINCT Fach, Bezeichnung FROM ZulFächer WHERE Schulform = ?");
    if (s.SchoolForm != u"S ")
        return {start + u" And Not Flag = '3'", {app.print.PrintSchoolForm}, {}};
    core::ShowReadFailureOf(app, plausi::LoadAttachedSchoolForms(app));
    // Filled in one of three ways: two or more attached forms read the rows without a focus, an
    // empty list gives the refusal, and otherwise the focus of the first form is bound.
    MemberQuery q;
    if (s.AttachedSchoolFormCount >= 2)
        q = {start + u" And IsNull(FSP)", {app.print.PrintSchoolForm}, {}};
    else if (s.AttachedSchoolForms.isEmpty())
        q = {{}, {}, str(kNoDataForSchoolForm)};
    else
        q = {start + u" And FSP = ?", {app.print.PrintSchoolForm, s.AttachedSchoolForms.first().FSP}, {}};
    // Has to follow the building of the query, which takes the FSP from the list; the values in q
    // no longer depend on it.
    if (s.AttachedSchoolFormCount > 0) {
        s.AttachedSchoolFormCount = 0;
        s.AttachedSchoolForms.clear();
    }
    return q;
}

// Refuses school forms outside the list without touching the database. One group of schools has a
// table of its own, which needs no school form as a value.
MemberQuery examinationSubjects(core::App& app)
{
    static const QStringList forms{QStringLiteral("GE"), QStringLiteral("GY"), QStringLiteral("SG"),
                                   QStringLiteral("WB"), QStringLiteral("BK"), QStringLiteral("SB")};
    if (!forms.contains(app.print.PrintSchoolForm))
        return {{}, {}, QStringLiteral("Für diese Schulform werden keine Abiturfächer eingetragen!")};
    if (core::IsSchoolWithOwnExaminationSubjects(app.school.CurrentSchoolNumber))
        return {QStringLiteral("SELECT DISTINCT Fach, Bezeichnung FROM Abiturfächer184871"), {}, {}};
    return {QStringLiteral("SELECT DISTINCT Fach, Bezeichnung FROM Abiturfächer  WHERE SF = ?"),
            {app.print.PrintSchoolForm}, {}};
}

// Goes by the form of the print request, whereas rowOf and PrintCodeTable ask IsVocationalCollege
// of the school. Keep the two tests apart when changing either.
bool isVocational(const core::App& app)
{
    return app.print.PrintSchoolForm == u"BK" || app.print.PrintSchoolForm == u"SB";
}

// The members by list code, except 51, which leavingKinds supplies.
const std::vector<Member>& members()
{
    // Built once, on the first call. The query functions get the application as an argument and
    // capture none, so the table holds nothing of a particular print. The members 27, 41 and 28
    // have empty sort clauses because their statements end in an ORDER BY; a second one would make
    // the SQL invalid.
    static const std::vector<Member> table{
        {64, plain(u"SELECT DISTINCT  Klartext, Schlüssel FROM Religionen"),
         {u" ORDER BY Schlüssel;", u"", u"", u" ORDER BY Klartext;", true}, {{u"Schlüssel"}, {u"Klartext"}},
         u"Religionen", kNoData},
        {14, plain(u"SELECT DISTINCT Schlüssel,Klartext FROM Nationalitäten"),
         {u" ORDER BY Schlüssel;", u"", u"", u" ORDER BY Klartext;"}, {{u"Schlüssel"}, {u"Klartext"}},
         u"Staatsangehörigkeiten", kNoData},
        {21, plain(u"SELECT DISTINCT Beschäftigungsart, Klartext FROM Beschäftigungsart"),
         {u" ORDER BY Beschäftigungsart;", u"", u"", u" ORDER BY Klartext;"},
         {{u"Beschäftigungsart"}, {u"Klartext"}}, u"Beschäftigungsart", kNoData},
        {22, plain(u"SELECT DISTINCT  AndereSchule, Klartext FROM AndereSchule"),
         {u" ORDER BY AndereSchule;", u"", u"", u" ORDER BY Klartext;", true}, {{u"AndereSchule"}, {u"Klartext"}},
         u"Einsatzstatus", kNoData},
        {65, plain(u"SELECT DISTINCT Art, Beschreibung FROM ArtAdresse"),
         {u" ORDER BY Art;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"Art"}, {u"Beschreibung"}}, u"ArtderAdresse",
         kNoData},
        {68, plain(u"SELECT DISTINCT Fach, Bezeichnung FROM ZulFächerWahlPflicht1"),
         {u" ORDER BY Fach;", u"", u"", u" ORDER BY Bezeichnung;"}, {{u"Fach"}, {u"Bezeichnung"}},
         u"Wahlpflichtunterricht Fach 1", kNoData},
        {69, plain(u"SELECT DISTINCT Fach, Bezeichnung FROM ZulFächerWahlPflicht2"),
         {u" ORDER BY Fach;", u"", u"", u" ORDER BY Bezeichnung;"}, {{u"Fach"}, {u"Bezeichnung"}},
         u"Wahlpflichtunterricht Fach 2", kNoData},
        {12, bySchoolForm(u"SELECT DISTINCT  FSP, Beschreibung FROM Förderschwerpunkt WHERE SF = ? And Not Flag = '3'"),
         {u" ORDER BY FSP;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"FSP"}, {u"Beschreibung"}},
         u"Förderschwerpunkt 1", kNoDataForSchoolForm},
        {15,
         bySchoolForm(u"SELECT DISTINCT  FSP2, Beschreibung FROM Förderschwerpunkt2 WHERE SF = ? And Not Flag = '3'"),
         {u" ORDER BY FSP2;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"FSP2"}, {u"Beschreibung"}},
         u"Förderschwerpunkt 2", kNoDataForSchoolForm},
        {67, bySchoolForm(u"SELECT DISTINCT Qualifikation, Klartext FROM ZulQualifikation where Schulform = ?"),
         {u" ORDER BY Qualifikation;", u"", u"", u" ORDER BY Klartext;"}, {{u"Qualifikation"}, {u"Klartext"}},
         u"Qualifikation", kNoData},
        {23, bySchoolForm(u"Select Schlüssel, Klartext From Ermgrund_2014 Where SF = ? And Bereich = 3"),
         {u" ORDER BY Schlüssel;", u"", u"", u" ORDER BY Klartext;"}, {{u"Schlüssel"}, {u"Klartext"}},
         u"Ermässigungen", kNoDataForSchoolForm},
        {31, byPrintSchoolForm(u"SELECT DISTINCT Art,Beschreibung FROM Herkunftsart WHERE SF= ?"),
         {u" ORDER BY Art;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"Art"}, {u"Beschreibung"}}, u"Herkunftsart",
         kNoDataForSchoolForm},
        {32, byPrintSchoolForm(u"SELECT DISTINCT HSF,Beschreibung FROM Herkunftsschulform WHERE SF= ?"),
         {u" ORDER BY HSF;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"HSF"}, {u"Beschreibung"}},
         u"Herkunftsschulform", kNoDataForSchoolForm},
        {38, byPrintSchoolForm(u"SELECT DISTINCT HGSEM, Beschreibung FROM Grundschulempfehlung WHERE SF= ?"),
         {u" ORDER BY HGSEM;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"HGSEM"}, {u"Beschreibung"}},
         u"Grundschulempfehlung", kNoDataForSchoolForm},
        {33, byPrintSchoolForm(u"SELECT DISTINCT KlArt,Bezeichnung FROM ZulKlArt WHERE Schulform = ?"),
         {u" ORDER BY KlArt;", u"", u"", u" ORDER BY Bezeichnung;"}, {{u"KlArt"}, {u"Bezeichnung"}}, u"Klassenart",
         kNoDataForSchoolForm},
        {34, byPrintSchoolForm(u"SELECT DISTINCT OF, Beschreibung FROM Organisationsform WHERE SF = ?"),
         {u" ORDER BY OF", u"", u"", u" ORDER BY Beschreibung"}, {{u"OF"}, {u"Beschreibung"}}, u"Organisationsform",
         kNoDataForSchoolForm},
        {37, byPrintSchoolForm(u"SELECT DISTINCT RPG, Beschreibung FROM Reformpädagogik WHERE SF = ?"),
         {u" ORDER BY RPG;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"RPG"}, {u"Beschreibung"}},
         u"Reformpädagogik", kNoDataForSchoolForm},
        {43, byPrintSchoolForm(u"SELECT DISTINCT Fach, Beschreibung FROM Bilingual WHERE SF = ?"),
         {u" ORDER BY Fach;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"Fach"}, {u"Beschreibung"}}, u"Bilingual",
         kNoDataForSchoolForm},
        {25,
         waldorfOrOther(u"SELECT DISTINCT Lehramt, Klartext FROM Lehramt WHERE Lehramt = '1'",
                        u"SELECT DISTINCT Lehramt, Klartext FROM Lehramt"),
         {u" ORDER BY Lehramt;", u"", u"", u" ORDER BY Klartext;"}, {{u"Lehramt"}, {u"Klartext"}}, u"Lehramt",
         kNoData},
        {26,
         waldorfOrOther(
             u"SELECT DISTINCT Lehrbefähigung, Klartext FROM Lehrbefähigungen WHERE Lehrbefähigung = '1'",
             u"SELECT DISTINCT Lehrbefähigung, Klartext FROM Lehrbefähigungen"),
         {u" ORDER BY Lehrbefähigung;", u"", u"", u" ORDER BY Klartext;"}, {{u"Lehrbefähigung"}, {u"Klartext"}},
         u"Aus-/Fortbildungsfach", kNoData},
        {24,
         [](core::App& app) {
             // The Waldorf test comes first: those schools get the single key '1', vocational
             // colleges the whole table, and the rest the rows with Flag_SF '2'.
             if (app.school.IsWaldorfSchool)
                 return MemberQuery{QStringLiteral(
                     "SELECT DISTINCT Fachrichtung, Klartext FROM Fachrichtung where Fachrichtung = '1'"), {}, {}};
             if (app.school.IsVocationalCollege)
                 return MemberQuery{QStringLiteral("SELECT DISTINCT Fachrichtung, Klartext FROM Fachrichtung"), {}, {}};
             return MemberQuery{
                 QStringLiteral("SELECT DISTINCT Fachrichtung, Klartext FROM Fachrichtung WHERE Flag_SF = '2'"), {}, {}};
         },
         {u" ORDER BY Fachrichtung;", u"", u"", u" ORDER BY Klartext;"}, {{u"Fachrichtung"}, {u"Klartext"}},
         u"Fachrichtung", kNoData},
        {27,
         waldorfOrOther(u"SELECT DISTINCT Rechtsverhältnis, Klartext, Sort FROM Rechtsverhältnis WHERE "
                        u"Rechtsverhältnis = '1' ORDER BY Sort;",
                        u"SELECT DISTINCT Rechtsverhältnis, Klartext, Sort FROM Rechtsverhältnis ORDER BY Sort;"),
         {}, {{u"Rechtsverhältnis"}, {u"Klartext"}}, u"Rechtsverhältnis", kNoData},
        {29,
         [](core::App& app) {
             // The statement binds no school form, so the limit to "FW" has to be made here,
             // before any query.
             if (app.print.PrintSchoolForm != u"FW")
                 return MemberQuery{{}, {}, str(kNoDataForSchoolForm)};
             return MemberQuery{QStringLiteral("SELECT DISTINCT Bildungsstufe, Beschreibung FROM Bildungsstufe"), {}, {}};
         },
         {u" ORDER BY Bildungsstufe;", u"", u"", u" ORDER BY Beschreibung;", true},
         {{u"Bildungsstufe"}, {u"Beschreibung"}}, u"Bildungsstufen", kNoData},
        {41,
         byPrintSchoolForm(u"SELECT DISTINCT Kursart,Kurzart2,Bezeichnung FROM ZulKuArt WHERE SF = ? And Not Flag = "
                           u"'3' ORDER BY Kursart, Kurzart2;"),
         {}, {{u"Kursart"}, {u"Kurzart2"}, {u"Bezeichnung"}}, u"ArtderGruppe", kNoDataForSchoolForm, Rows::Table,
         u"<700|<700|<8000~"},
        {28,
         byPrintSchoolForm(u"SELECT DISTINCT Schlüssel, Klartext,Bereich From Ermgrund_2014 WHERE SF = ? AND "
                           u"(Bereich = 1 OR Bereich = 2) ORDER BY Bereich, Schlüssel;"),
         {}, {{u"Schlüssel"}, {u"Klartext"}}, u"ZuvielZuwenigUnterricht", kNoDataForSchoolForm, Rows::TwoSections},
        {11,
         [](core::App& app) {
             // The right to this list hangs on the school itself, while the rows are then chosen
             // by the form of the print request.
             const bool listed = app.school.IsVocationalCollege
                                 || core::IsWaldorfSchoolWithOwnRules(app.school.CurrentSchoolNumber)
                                 || core::IsCollegeWithOwnRules(app.school.CurrentSchoolNumber);
             if (!listed)
                 return MemberQuery{{}, {}, QStringLiteral("Keine Daten für diese Schule vorhanden!")};
             return MemberQuery{
                 QStringLiteral("SELECT DISTINCT FKS, AP, Fachklasse.Beschreibung, BKAnlage, BKTyp  FROM Fachklasse "
                                "INNER JOIN Gliederung ON Fachklasse.BKIndex = Gliederung.BKIndex WHERE SF = ? AND "
                                "(Fachklasse.Flag = '1' or Fachklasse.Flag = '2' or Fachklasse.Flag = '4')"),
                 {app.print.PrintSchoolForm}, {}};
         },
         {u" ORDER BY BKAnlage, BKTyp, Fachklasse.Beschreibung;", u" ORDER BY FKS, AP, BKAnlage, BKTyp;", u"",
          u" ORDER BY Fachklasse.Beschreibung;"},
         {{u"BKAnlage", u"BKTyp"}, {u"FKS", u"AP"}, {u"Beschreibung"}}, u"Fachklassen", kNoDataForSchoolForm,
         Rows::TablePerRecord},
        {13, schoolStructures, {u" ORDER BY (BKAnlage & BKTyp);", u"", u"", u" ORDER BY Beschreibung;"},
         {{u"SGL"}, {u"Beschreibung"}}, u"Schulgliederung", kNoDataForSchoolForm},
        {35, admissibleGrades, {u" ORDER BY Jahrgang;", u"", u"", u" ORDER BY Beschreibung;"},
         {{u"Jahrgang"}, {u"Beschreibung"}}, u"ZulässigeJahrgänge", kNoDataForSchoolForm},
        {42, subjects, {u" ORDER BY Sortierung, Sortierung2;", u"", u"", u" ORDER BY Bezeichnung;"},
         {{u"Fach"}, {u"Bezeichnung"}}, u"Fächertabelle", kNoDataForSchoolForm},
        {61, examinationSubjects, {u" ORDER BY Fach;", u"", u"", u" ORDER BY Bezeichnung;", true},
         {{u"Fach"}, {u"Bezeichnung"}}, u"Abiturfächer", kNoData},
    };
    return table;
}

// List code 51 by the school form of the print request.
Member leavingKinds(const core::App& app)
{
    // Three partial keys: structure, grade and kind. Each of the three key clauses puts another of
    // them first and sorts by the remaining two after it.
    if (isVocational(app))
        return {51,
                [](core::App& a) {
                    // The joins spread one kind over its areas: a record matching 3 rows of
                    // Bereiche_BK and 2 of Bereiche_Jahrgang gives 3 x 2 = 6 combinations before
                    // DISTINCT removes repeats.
                    return MemberQuery{
                        QStringLiteral(
                            "SELECT DISTINCT Bereiche_BK.SGL, Bereiche_Jahrgang.JG, Abgangsart.Art, "
                            "Abgangsart.Beschreibung FROM (Abgangsart INNER JOIN Bereiche_BK ON "
                            "Abgangsart.KZ_Bereich=Bereiche_BK.ID_Bereich) INNER JOIN Bereiche_Jahrgang ON "
                            "Abgangsart.KZ_Bereich_JG=Bereiche_Jahrgang.ID_Bereich where ((Abgangsart.KZ_Bereich = "
                            "bereiche_bk.ID_Bereich And Abgangsart.KZ_Bereich_JG = Bereiche_Jahrgang.ID_Bereich)) "
                            "And  Abgangsart.SF = ?"),
                        {a.school.SchoolForm}, {}};
                },
                {u" ORDER BY Bereiche_BK.SGL, Bereiche_Jahrgang.JG, Abgangsart.Art;",
                 u" ORDER BY Bereiche_Jahrgang.JG, Bereiche_BK.SGL, Abgangsart.Art;",
                 u" ORDER BY Abgangsart.Art, Bereiche_BK.SGL, Bereiche_Jahrgang.JG;",
                 u" ORDER BY Abgangsart.Beschreibung;"},
                {{u"SGL"}, {u"JG"}, {u"Art"}, {u"Beschreibung"}}, u"Abgangsart", kNoDataForSchoolForm};
    // This form is listed without a grade, so it has a single key and no second clause.
    if (app.print.PrintSchoolForm == u"WB")
        return {51, byPrintSchoolForm(u"SELECT DISTINCT Art,Beschreibung FROM Abgangsart WHERE SF = ?"),
                {u" ORDER BY Art;", u"", u"", u" ORDER BY Beschreibung;"}, {{u"Art"}, {u"Beschreibung"}},
                u"Abgangsart", kNoDataForSchoolForm};
    // Two partial keys, grade and kind; rows whose grade is '-1' are left out.
    return {51,
            byPrintSchoolForm(
                u"SELECT DISTINCT AbgangsJG, Art, Beschreibung FROM Abgangsart WHERE SF = ? AND AbgangsJG <> '-1'"),
            {u" ORDER BY AbgangsJG, Art;", u" ORDER BY Art, AbgangsJG;", u"", u" ORDER BY Beschreibung;"},
            {{u"AbgangsJG"}, {u"Art"}, {u"Beschreibung"}}, u"Abgangsart", kNoDataForSchoolForm};
}

// Returns the clause of the first flag set, in the order key 1, 2, 3, text. A chosen key without a
// clause gives an empty text and does not fall through to the text clause: with ByKey2 set, member
// 64 is read unsorted although it has textOtherwise.
QString sortClause(const SortClauses& sort, const plausi::PlausiState& flags)
{
    if (flags.ByKey1)
        return str(sort.byKey1);
    if (flags.ByKey2)
        return str(sort.byKey2);
    if (flags.ByKey3)
        return str(sort.byKey3);
    if (flags.ByText || sort.textOtherwise)
        return str(sort.byText);
    return {};
}

// Joins the columns without a separator, which makes one printed key out of partial keys.
QString cellOf(const Recordset& rs, const std::vector<const char16_t*>& columns)
{
    QString cell;
    for (const char16_t* column : columns)
        cell += text(rs.value(str(column)));
    return cell;
}

// Builds the table text of the current record. Two cells "01" and "Text" give "01|Text~"; for code
// 33 at a vocational college the extra bar makes it "01||Text~", three cells with an empty one in
// the middle.
QString rowOf(const Recordset& rs, const Member& m, const core::App& app)
{
    QString row;
    for (std::size_t i = 0; i < m.cells.size(); ++i) {
        row += cellOf(rs, m.cells[i]) + (i + 1 < m.cells.size() ? u'|' : u'~');
        // The class kinds of a vocational college stand under the three
        // columns of the partial keys: key, an empty cell, text.
        if (m.code == 33 && i == 0 && app.school.IsVocationalCollege)
            row += u'|';
    }
    return row;
}

// Prints the heading as a small table of its own, in bold and style 9, then switches to style 7
// and normal type for the rows. It uses ListTableFormat as it stands, so a different row format
// may be set only afterwards.
void columnHeader(Document& d, const core::PrintRequest& r)
{
    d.TableStyle(9);
    d.HeaderFontSize(10);
    d.FontBold(true);
    d.AddTable(r.ListTableFormat + r.ListTableHeader);
    d.FontBold(false);
    d.TableStyle(7);
}

// Prints the rows of Bereich 1 and then those of Bereich 2 from a single pass over the records.
// This works because the statement sorts by Bereich first; in another order, rows would be missing
// from their section.
platform::Status printTwoSections(PrintContext& c, Recordset& rs, const Member& m)
{
    core::PrintRequest& r = c.app.print;
    Document& d = c.doc;
    // Replaces the format and heading of the print request, which is why PrintCodeTable comes here
    // without calling columnHeader.
    r.ListTableFormat = QStringLiteral("<1200|<9000~");
    r.ListTableHeader = QStringLiteral("Schlüssel|Klartext~");
    d.TableStyle(9);
    d.HeaderFontSize(10);
    d.FontBold(true);
    d.FontSize(10);
    d.TableStyle(7);
    const auto section = [&](const QString& title, int area) -> platform::Status {
        // The buffer starts afresh with the format in each section. Title and heading are printed
        // even when the area has no rows.
        r.ListTableBuffer = r.ListTableFormat;
        d.FontBold(true);
        d.FontSize(10);
        d.Paragraph(title);
        d.AddTable(r.ListTableFormat + r.ListTableHeader);
        d.FontBold(false);
        d.FontSize(8);
        // The rows of the area, from where the area before stopped.
        const platform::Status walked = platform::db::ForEachRow(rs, [&] {
            // Stops at the first row of another area and leaves it for the next section. With the
            // areas 1, 1, 2 the first call takes two rows and the second call begins at the third.
            if (rs.value(QStringLiteral("Bereich")).toInt() != area)
                return false;
            r.ListTableBuffer += rowOf(rs, m, c.app);
            return true;
        });
        // Added before the status is returned, so rows read ahead of a failure still appear.
        d.AddTable(r.ListTableBuffer);
        return walked;
    };
    // A failure in the first section ends the print before the second title is written.
    if (platform::Status s = section(QStringLiteral("Mehrleistung:"), 1); !s.ok())
        return s;
    d.Paragraph(QString());
    d.Paragraph(QString());
    if (platform::Status s = section(QStringLiteral("Minderleistung:"), 2); !s.ok())
        return s;
    // Set after both sections have succeeded; a failed print leaves the suffix as it was.
    r.PrintFileSuffix = str(m.suffix);
    return {};
}

}  // namespace

// Prints the list that PrintListCode names, in a fixed order: find the member, build the query,
// print a refusal, open the records, then heading and rows. The document stays untouched until a
// refusal, an empty result or the first heading is printed. The file suffix is set only when rows
// were printed without failure.
platform::Status PrintCodeTable(PrintContext& c)
{
    core::App& app = c.app;
    core::PrintRequest& r = app.print;
    Document& d = c.doc;
    const int code = r.PrintListCode;
    // Holds a copy, since leavingKinds returns its member by value; the reference taken below
    // stays valid until the method ends.
    std::optional<Member> found;
    if (code == 51) {
        found = leavingKinds(app);
    } else {
        // The search does not stop at a hit, so with a repeated code the later entry would win.
        // The codes in the table are distinct and should stay so.
        for (const Member& m : members())
            if (m.code == code)
                found = m;
    }
    // An unknown code prints nothing and reports success.
    if (!found)
        return {};
    const Member& m = *found;

    const MemberQuery q = m.query(app);
    // Comes before the check of the database, so a refusal is printed even when the key tables are
    // not open.
    if (!q.refusal.isEmpty()) {
        PrintNoDataMessage(d, q.refusal);
        return {};
    }
    const bool vocationalClassKinds = code == 33 && app.school.IsVocationalCollege;
    // With the second partial key chosen, these class kinds get no sort clause and come in the
    // order the database delivers them.
    const QString sort = vocationalClassKinds && plausi::State(app).ByKey2 ? QString()
                                                                           : sortClause(m.sort, plausi::State(app));
    // Checked before the pointer is used; the caller gets an error instead of a printed message.
    if (!app.db.KeyTablesDb)
        return platform::Error{3024, QStringLiteral("KVQTABS.MDB ist nicht geöffnet.")};
    auto opened = app.db.KeyTablesDb->openRecordset(q.sql + sort, q.values);
    if (!opened.ok())
        return opened.error();
    Recordset& rs = *opened.value();
    // No records is not a failure: the member's message is printed and the suffix stays unchanged.
    if (rs.eof()) {
        PrintNoDataMessage(d, str(m.empty));
        return {};
    }

    // Branches off ahead of columnHeader, because the sections print headings of their own.
    if (m.rows == Rows::TwoSections)
        return printTwoSections(c, rs, m);

    columnHeader(d, r);
    // Must follow columnHeader: the heading keeps the format of the request, and just the rows
    // take the new one. Member 41 uses this for its three columns.
    if (m.rowFormat)
        r.ListTableFormat = str(m.rowFormat);
    if (m.rows == Rows::TablePerRecord) {
        if (platform::Status walked = platform::db::ForEachRow(rs, [&] {
            // The format is repeated for each record, as each becomes a table of its own. Records
            // printed before a failure stay in the document.
            r.ListTableBuffer = r.ListTableFormat + rowOf(rs, m, app);
            d.AddTable(r.ListTableBuffer);
        }); !walked.ok())
            return walked;
    } else {
        // The format stands once at the front and the rows follow it, as in "<700|<700|<8000~" and
        // then "a|b|c~". The table is added after the walk, so a failure leaves the heading
        // without rows.
        r.ListTableBuffer = r.ListTableFormat;
        if (platform::Status walked = platform::db::ForEachRow(rs, [&] {
            r.ListTableBuffer += rowOf(rs, m, app);
        }); !walked.ok())
            return walked;
        d.AddTable(r.ListTableBuffer);
    }
    // The note on focuses follows the list of leaving kinds, except at vocational colleges.
    if (code == 51 && !app.school.IsVocationalCollege) {
        d.Paragraph(QString());
        d.Paragraph(QString());
        d.Paragraph(QString());
        d.Paragraph(QStringLiteral("In dieser Darstellung ist nicht berücksichtigt, dass Abgangsarten teilweise nur in "
                                   "Kombination mit bestimmten Förderschwerpunkten zulässig sind."));
        d.Paragraph(QStringLiteral(
            "In der SCD012 von KVQPC wird dem Benutzer nach der Festlegung eines Jahrgangs und eines "
            "Förderschwerpunkts möglicherweise nur eine Teilmenge der hier dargestellten Abgangsarten pro Jahrgang zur "
            "Auswahl angeboten."));
    }
    r.PrintFileSuffix = str(m.suffix);
    return {};
}

// Tells which sort choices a list offers: the caption of the first key, then whether a second and
// a third partial key exist. Code 51 with "BK" gives true and true, with "GY" true and false, and
// with "WB" the plain "Schlüssel" with neither.
SortOptions SortOptionsFor(int listCode, const QString& schoolForm)
{
    const bool vocational = schoolForm == u"BK" || schoolForm == u"SB";
    if (listCode == 51 && vocational)
        return {QStringLiteral("1. Teilschlüssel"), true, true};
    // For code 51 the vocational forms have already returned above, so here the test separates
    // "WB" from the remaining forms.
    if (listCode == 11 || (listCode == 33 && vocational) || (listCode == 51 && schoolForm != u"WB"))
        return {QStringLiteral("1. Teilschlüssel"), true, false};
    return {QStringLiteral("Schlüssel"), false, false};
}

// Makes the first key the sort order, the same as choosing option 1.
void ResetSortFlags(core::App& app)
{
    ChooseSortOption(app, 1);
}

// Sets all four flags anew, so at most one is true: option 3 leaves ByKey3 alone set. A number
// outside 1 to 4 clears them all, and sortClause then sorts by text for members with textOtherwise
// and not at all for the others.
void ChooseSortOption(core::App& app, int option)
{
    plausi::PlausiState& flags = plausi::State(app);
    flags.ByKey1 = option == 1;
    flags.ByKey2 = option == 2;
    flags.ByKey3 = option == 3;
    flags.ByText = option == 4;
}

}  // namespace errors
