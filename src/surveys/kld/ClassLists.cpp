#include "surveys/kld/ClassLists.h"

#include "core/App.h"
#include "core/SpecialSchools.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/JetTranslator.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/kld/ClassColumns.h"

namespace surveys::kld {

using platform::db::quoted;

namespace {

// A list read from the key tables; the statement's "?" take `params`.
ClassList keyList(const QString& statement, int width, QVector<int> columns, const QVariantList& params = {})
{
    return {ListSource::KeyTables, statement, {}, width, std::move(columns), params};
}

const QString kWaldorfOwn = QString::fromUtf16(core::kWaldorfSchoolWithOwnRules);
const QString kCollegeOwn = QString::fromUtf16(core::kCollegeWithOwnRules);
// The two schools as SQL text, for criteria that take no bound values.
const QString kCollegeOwnSql = platform::db::quoted(kCollegeOwn);
const QString kWaldorfOwnSql = platform::db::quoted(kWaldorfOwn);

// The Waldorf schools' condition on the support focus of the grades.
QString waldorfGradeFilter(core::App& app)
{
    const core::SchoolContext& s = app.school;
    if (s.SchoolKindCode.trimmed() == u"S" && s.AttachedSchoolFormCount == 1)
        return u" And IsNull(SNR) And " + plausi::BuildSchoolFormFilter(app, QStringLiteral("FSP"));
    return QStringLiteral(" And IsNull(SNR) And IsNull(FSP)");
}

QString sectionFlags(const QString& number)
{
    if (number == QStringView(core::kSchoolWithStructuresOfFlag8))
        return QStringLiteral("(Flag = '8')");
    if (number == kWaldorfOwn)
        return QStringLiteral("(Flag = '9')");
    return QStringLiteral("(Flag = '1' Or Flag = '4')");
}

}  // namespace

ClassList ClassEditList(core::App& app, const QString& column, const QString& parallel, const QString& section)
{
    // The lists follow the school's attached forms as they are now.
    plausi::LoadAttachedSchoolForms(app);
    const core::SchoolContext& s = app.school;
    const QString sf = quoted(s.SchoolForm);
    // The school's number, bound to the "?" that stands for it.
    const QVariantList school{s.CurrentSchoolNumber};
    const bool sForm = s.SchoolForm == u"S ";
    const bool other = !s.IsAdultEducationCollege && !s.IsWaldorfSchool && !sForm;

    if (column == u"K81JG") {
        QString q;
        if (other && !s.G8ListSchoolForm.isEmpty())
            return keyList(u"Select distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez INNER JOIN SchulnummernG8 "
                           u"ON ZulJahrgänge_Kurzbez.SNR = SchulnummernG8.Schulform Where "
                           u"ZulJahrgänge_Kurzbez.Schulform = "
                               + sf + u" And SchulnummernG8.Schulnummer = ? order by Jahrgang",
                           6300, {300, 6000}, school);
        if (other)
            q = u"Select distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = " + sf
                + u" And IsNull(ZulJahrgänge_Kurzbez.SNR) order by Jahrgang";
        else if (s.IsAdultEducationCollege)
            q = u"Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = " + sf
                + (s.CurrentSchoolNumber == kCollegeOwn
                       ? QString(u" And SNR = " + kCollegeOwnSql)
                       : QString(u" And " + plausi::BuildSchoolFormFilter(app, QStringLiteral("BKZ"))))
                + u" order by Jahrgang";
        else if (sForm)
            q = QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = 'S ' "
                               "order by Jahrgang");
        else if (s.CurrentSchoolNumber == kWaldorfOwn)
            q = u"Select Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = " + sf
                + u" And IsNull(FSP) And SNR =" + kWaldorfOwnSql + u" order by Jahrgang";
        else
            q = u"Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = " + sf
                + waldorfGradeFilter(app) + u" order by Jahrgang";
        return keyList(q, 6300, {300, 6000});
    }
    if (column == u"K81P" && s.IsAdultEducationCollege) {
        if (s.CurrentSchoolNumber == kCollegeOwn)
            return keyList(u"Select Kennzeichen, SGL, Fachklasse, Bemerkung From SF_Kennzeichen Where SNR = " + kCollegeOwnSql
                               + u" order by Kennzeichen",
                           5000, {300, 600, 600, 2700});
        return keyList(u"Select Kennzeichen, Bemerkung From SF_Kennzeichen Where IsNull(SNR) And "
                           + plausi::BuildSchoolFormFilter(app, QStringLiteral("Kennzeichen")) + u" order by Kennzeichen",
                       5000, {300, 2700});
    }
    if (column == u"K81SGL")
        return keyList(u"Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = " + sf + u" And "
                           + sectionFlags(s.CurrentSchoolNumber) + u" order by (BKAnlage & BKTyp)",
                       6500, {500, 6000});
    if (column == u"K81FK") {
        if (s.CurrentSchoolNumber == kCollegeOwn)
            return keyList(u"Select Fachklasse, Bemerkung From SF_Kennzeichen Where SNR = " + kCollegeOwnSql + u" And Not "
                               u"IsNull(Fachklasse) And Kennzeichen = "
                               + quoted(parallel),
                           5500, {700, 3000});
        if (s.CurrentSchoolNumber == kWaldorfOwn) {
            QString index = QStringLiteral("990");
            if (!section.isEmpty()) {
                bool ok = false;
                const qint64 n = core::DLookup(app, QStringLiteral("BKIndex"), QStringLiteral("Gliederung"),
                                               QString(u"(BKAnlage & BKTyp) = " + quoted(section) + u" And SF = " + sf
                                                       + u" And Flag = '9'"),
                                               app.paths.KeyTablesDbPath)
                                     .toLongLong(&ok);
                index = QString::number(ok ? n : -1);
            }
            return keyList(u"Select (FKS & AP) As FK, (IIF(Not IsNull(Status),(Beschreibung & ' - ' & Status), "
                           u"Beschreibung)) From Fachklasse Where BKIndex = "
                               + index + u" And (Flag = '1' Or Flag = '4') order by Sortierung, Fachklasse.Beschreibung",
                           5500, {700, 3000});
        }
        return {};
    }
    if (column == u"K81KART") {
        if (sForm)
            return keyList(QStringLiteral("Select Distinct KlArt, Bezeichnung From ZulKlArt where Schulform = 'S ' "
                                          "order by KlArt"),
                           7000, {300, 5500});
        return keyList(u"Select KlArt, Bezeichnung From ZulKlArt where Schulform = " + sf
                           + (s.IsWaldorfSchool ? QStringLiteral(" And IsNull(FSP)") : QString()) + u" order by KlArt",
                       7000, {300, 5500});
    }
    if (column == u"K81OF")
        return keyList(sForm ? QStringLiteral("Select Distinct OF, Beschreibung From Organisationsform where SF = 'S ' "
                                              "order by OF")
                             : QString(u"Select OF, Beschreibung From Organisationsform where SF = " + sf + u" order by OF"),
                       10000, {300, 9700});
    if (column == u"K81ADKZ")
        return {ListSource::Survey,
                QStringLiteral("Select B02MERKMAL, B02STR, B02HNR From Satz02 Where zSNR = ? "
                               "And (B02ART = '1' Or B02ART = '9') Order By B02MERKMAL"),
                {},
                5500,
                {300, 3000, 300},
                school};
    if (column == u"K81JGT") {
        QString q;
        if (other && !s.G8ListSchoolForm.isEmpty())
            return keyList(u"Select Jahrgang, Beschreibung From ZulJahrgänge INNER JOIN SchulnummernG8 ON "
                           u"ZulJahrgänge.SNR = SchulnummernG8.Schulform where ZulJahrgänge.Schulform = "
                               + sf + u" And SchulnummernG8.Schulnummer = ? And Flag = '1' order by Jahrgang",
                           5500, {300, 2700}, school);
        if (sForm)
            q = QStringLiteral("Select Distinct Jahrgang, Beschreibung From ZulJahrgänge where Schulform = 'S ' order "
                               "by Jahrgang");
        else if (s.IsWaldorfSchool && s.CurrentSchoolNumber == kWaldorfOwn)
            q = u"Select Jahrgang, Beschreibung From ZulJahrgänge where Schulform = " + sf
                + u" And SNR = " + kWaldorfOwnSql + u" order by Jahrgang";
        else if (s.IsWaldorfSchool)
            q = u"Select Distinct Jahrgang, Beschreibung From ZulJahrgänge where Schulform = " + sf
                + waldorfGradeFilter(app) + u" order by Jahrgang";
        else
            q = u"Select Jahrgang, Beschreibung From ZulJahrgänge where Schulform = " + sf
                + u" And IsNull(SNR) and Flag = '1' order by Jahrgang";
        return keyList(q, 5500, {300, 2700});
    }
    if (column == u"K81FSP")
        return keyList(sForm || s.IsWaldorfSchool
                           ? QString(u"Select Distinct FSP, Beschreibung From Förderschwerpunkt where SF = " + sf
                                     + u" And (Flag = '2' Or Flag = '1') order by FSP")
                           : QString(u"Select FSP, Beschreibung From Förderschwerpunkt where SF = " + sf
                                     + u" And not Flag = '3' And not Flag = '4' order by FSP"),
                       5000, {300, 2700});
    if (column == u"K81FSP2")
        return keyList(u"Select FSP2, Beschreibung From Förderschwerpunkt2 where SF = " + sf
                           + u" And not Flag = '3' And not Flag = '4' order by FSP2",
                       7000, {300, 4700});
    if (column == u"K81RPG")
        return keyList(u"SELECT RPG, Beschreibung FROM Reformpädagogik Where SF = " + sf + u" ORDER BY RPG", 5000,
                       {300, 2700});
    if (column == u"K81LEHK")
        return {ListSource::Survey,
                QStringLiteral("SELECT L61LEHK, L61LNAM, L61VNAM FROM Satz61 WHERE zSNR = ? ORDER BY L61LEHK"),
                {},
                5000,
                {600, 2700},
                school};
    return {};
}

ClassList ClassFilterList(core::App& app, const QString& column, const QString& parallel, const QString& section)
{
    const core::SchoolContext& s = app.school;
    const QString sf = quoted(s.SchoolForm);
    const bool sForm = s.SchoolForm == u"S ";
    if (column == u"K81JG") {
        if (!s.IsAdultEducationCollege && !sForm && !s.IsWaldorfSchool && s.CurrentSchoolNumber != kWaldorfOwn)
            return keyList(u"Select Distinct Jahrgang, Beschreibung From ZulJahrgänge_Kurzbez where Schulform = " + sf
                               + u" order by Jahrgang",
                           5000, {300, 2700});
        ClassList l = ClassEditList(app, column, parallel, section);
        l.listWidthTwips = 5000;
        l.columnWidthsTwips = {300, 2700};
        return l;
    }
    if (column == u"K81P") {
        if (!s.IsAdultEducationCollege)
            return {};
        ClassList l = ClassEditList(app, column, parallel, section);
        l.listWidthTwips = 5000;
        return l;
    }
    if (column == u"K81MK") {
        if (sForm)
            return keyList(u"Select Distinct MKTyp, Bezeichnung From ZulMKTyp where Schulform = 'S ' And "
                               + plausi::BuildSchoolFormFilter(app, QStringLiteral("FSP"), QStringLiteral("ZulMKTyp"))
                               + u" order by MKTyp",
                           5000, {300, 2700});
        return keyList(u"Select MKTyp, Bezeichnung From ZulMKTyp where Schulform = " + sf + u" order by MKTyp", 5000,
                       {300, 2700});
    }
    if (column == u"K81SGL") {
        const QString flags = s.CurrentSchoolNumber == QStringView(core::kSchoolWithStructuresOfFlag7) ? QStringLiteral("(Flag = '7')")
                                                                  : sectionFlags(s.CurrentSchoolNumber);
        return keyList(u"Select (BKAnlage & BKTyp) As GL, Beschreibung From Gliederung Where SF = " + sf + u" And " + flags
                           + u" order by (BKAnlage & BKTyp)",
                       6000, {500, 5500});
    }
    if (column == u"K81FK") {
        if (s.CurrentSchoolNumber == kWaldorfOwn) {
            if (section.isEmpty())
                return {};
            bool ok = false;
            const qint64 n = core::DLookup(app, QStringLiteral("BKIndex"), QStringLiteral("Gliederung"),
                                           QString(u"(BKAnlage & BKTyp) = " + quoted(section) + u" And SF = " + sf),
                                           app.paths.KeyTablesDbPath)
                                 .toLongLong(&ok);
            return keyList(u"Select (FKS & AP) As FK, (IIF(Not IsNull(Status),(Beschreibung & ' - ' & Status), "
                           u"Beschreibung)) From Fachklasse Where BKIndex = "
                               + QString::number(ok ? n : -1) + u" And Flag = '1' order by Sortierung, Fachklasse.Beschreibung",
                           5500, {700, 3000});
        }
        return ClassEditList(app, column, parallel, section);
    }
    if (column == u"K81KK" || column == u"K81SBH")
        return {ListSource::Items, {}, {QStringLiteral("ja"), QStringLiteral("nein")}, 1000, {}};
    if (column == u"K81ADKZ")
        return {ListSource::Survey,
                QStringLiteral("Select B02MERKMAL, B02STR, B02HNR From Satz02 Where zSNR = ? And B02ART = '1' "
                               "Order By B02MERKMAL"),
                {},
                5500,
                {300, 3000, 300},
                {s.CurrentSchoolNumber}};
    if (column == u"Fehler")
        return {ListSource::Items, {}, {QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")}, 1200, {}};
    ClassList l = ClassEditList(app, column, parallel, section);
    if (column == u"K81OF" || column == u"K81JGT" || column == u"K81FSP") {
        l.listWidthTwips = 5000;
        l.columnWidthsTwips = {300, 2700};
    } else if (column == u"K81LEHK") {
        l.listWidthTwips = 5600;
        l.columnWidthsTwips = {600, 5000};
    }
    return l;
}

}  // namespace surveys::kld
