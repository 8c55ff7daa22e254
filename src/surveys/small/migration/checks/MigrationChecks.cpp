// The 24 checks of the migration history, each named by its code: 15 on a
// class row (PER pupils with a migration history, ZG born abroad and moved
// here, SIE a parent born abroad and moved here, NDVS a non-German family
// language) and 9 on the whole form.
#include "surveys/small/migration/checks/MigrationCheckRun.h"

#include "core/App.h"
#include "platform/ui/MessageService.h"


namespace surveys::small::migration::checks {

namespace {

using plausi::data::ClassCheckRow;

// True means nothing was found; false is returned after the code has been recorded. The checks
// pass their condition here, so one row can collect several codes.
bool Judge(MigrationRun& run, const char* code, bool found)
{
    if (!found)
        return true;
    run.record(QString::fromLatin1(code));
    return false;
}

// The class of the row by the run's key; null when none matches.
const ClassCheckRow* ClassOf(MigrationRun& run, const Row& r)
{
    // The look-up is exact, upper and lower case included. The pointer leads into the run's own
    // class list and is valid as long as that list is unchanged.
    const MigrationRunData& d = run.extra();
    const auto it = d.classByKey.constFind(r.X98KLAKX);
    return it == d.classByKey.cend() ? nullptr : &d.classes.at(*it);
}

// Outside vocational colleges this finds the same class as ClassOf, since both maps then have the
// same keys. At vocational colleges the two can differ.
const ClassCheckRow* ClassOfGeneralKey(MigrationRun& run, const QString& key)
{
    const MigrationRunData& d = run.extra();
    const auto it = d.classByGeneralKey.constFind(key);
    return it == d.classByGeneralKey.cend() ? nullptr : &d.classes.at(*it);
}

bool IsAny(const QString& value, std::initializer_list<const char16_t*> list)
{
    for (const char16_t* v : list)
        if (value == QStringView(v))
            return true;
    return false;
}

bool NotVocational(MigrationRun& run, const Row&)
{
    return !run.extra().vocational;
}

bool NotWaldorfOrAdult(MigrationRun& run, const Row&)
{
    return !run.app.school.IsWaldorfSchool && !run.app.school.IsAdultEducationCollege;
}

bool GeneralSchoolForms(MigrationRun& run, const Row&)
{
    // The codes are two characters wide and compared whole, so "G " matches while "G" without the
    // blank would not.
    return IsAny(run.extra().schoolForm,
                 {u"G ", u"GE", u"GM", u"GY", u"H ", u"PS", u"R ", u"SK", u"V ", u"S ", u"SR", u"SG"});
}

bool VocationalSchoolForms(MigrationRun& run, const Row&)
{
    return IsAny(run.extra().schoolForm, {u"BK", u"SB"});
}

// --- per class -------------------------------------------------------------------

bool N212(MigrationRun& run, const Row& r)
{
    const ClassCheckRow* c = ClassOf(run, r);
    // Foreigners in the class but four zeros in the row. A row without a class passes here and is
    // left to N3.
    return Judge(run, "N212", c && c->K81AL > 0 && r.X98PER == 0 && r.X98ZG == 0 && r.X98SIE == 0 && r.X98NDVS == 0);
}

bool N213(MigrationRun& run, const Row& r)
{
    // Zero persons are covered elsewhere: by N212 when the class has foreigners and the other
    // counts are zero too, by N574 when one of them is not.
    if (r.X98PER <= 0)
        return true;
    // The foreigners of the class by the general key, at every school kind;
    // without such a class there is nothing to compare with: nothing is
    // recorded, and department mode is shown that the value could not be read.
    const ClassCheckRow* c = ClassOfGeneralKey(run, r.X98KLAKX);
    if (!c) {
        run.tellCannotJudge("N213", QStringLiteral("Typen unverträglich"));
        return true;
    }
    const int a = c->K81AL;
    // Both limits must be broken, so small classes get a leeway of one pupil. With 10 foreigners,
    // 9 persons pass and 8 are a finding; with 30 foreigners, 28 pass although two are lacking,
    // because 28 is not below 27.
    return Judge(run, "N213", a - r.X98PER > 1 && r.X98PER < 0.9 * a);
}

bool N3(MigrationRun& run, const Row& r)
{
    const ClassCheckRow* c = ClassOf(run, r);
    // A row whose class is missing is measured against 0 pupils, so one person is enough for a
    // finding.
    return Judge(run, "N3", r.X98PER > (c ? c->K81S : 0));
}

bool N4(MigrationRun& run, const Row& r)
{
    // Such a row also meets N57, since 5 persons exceed a sum of 0; both codes are then recorded.
    return Judge(run, "N4", r.X98PER > 0 && r.X98ZG == 0 && r.X98SIE == 0 && r.X98NDVS == 0);
}

bool N57(MigrationRun& run, const Row& r)
{
    // Each person should show at least one of the three traits, so their sum may not fall short:
    // 10 persons against 4 + 3 + 2 = 9 is a finding.
    return Judge(run, "N57", r.X98PER > r.X98ZG + r.X98SIE + r.X98NDVS);
}

bool N571(MigrationRun& run, const Row& r)
{
    return Judge(run, "N571", r.X98PER < r.X98ZG);
}

bool N572(MigrationRun& run, const Row& r)
{
    return Judge(run, "N572", r.X98PER < r.X98SIE);
}

bool N573(MigrationRun& run, const Row& r)
{
    // One person can appear once in each of the three counts, so three times the persons is the
    // ceiling. With 4 persons a sum of 13 is over 12; one count must then exceed 4, so N571, N572
    // or N575 strikes as well.
    return Judge(run, "N573", 3 * r.X98PER < r.X98ZG + r.X98SIE + r.X98NDVS);
}

bool N574(MigrationRun& run, const Row& r)
{
    return Judge(run, "N574", r.X98PER == 0 && (r.X98ZG > 0 || r.X98SIE > 0 || r.X98NDVS > 0));
}

bool N575(MigrationRun& run, const Row& r)
{
    return Judge(run, "N575", r.X98PER < r.X98NDVS);
}

bool N61(MigrationRun& run, const Row& r)
{
    // One pupil of leeway: with X98SIE at 4, an X98ZG of 5 passes and 6 is a finding.
    return Judge(run, "N61", r.X98ZG - 1 > r.X98SIE);
}

bool N62(MigrationRun& run, const Row& r)
{
    // The leeway here is ten: with X98SIE at 5, an X98NDVS of 15 passes and 16 is a finding.
    return Judge(run, "N62", r.X98NDVS - 10 > r.X98SIE);
}

bool N721(MigrationRun& run, const Row& r)
{
    const ClassCheckRow* c = ClassOf(run, r);
    // In these classes each pupil has to be counted, so a difference in either direction is a
    // finding.
    return Judge(run, "N721", c && c->K81KART == u"SG" && r.X98PER != c->K81S);
}

bool N722(MigrationRun& run, const Row& r)
{
    // Only at vocational colleges, whose key is K81KLAK & K81TK.
    const ClassCheckRow* c = ClassOf(run, r);
    if (!c)
        return true;
    const bool measure = (c->K81SGL == u"A12" && (c->K81FK == u"10900" || c->K81FK == u"11000"))
                         || (c->K81SGL == u"A13" && c->K81FK == u"50000");
    return Judge(run, "N722", measure && r.X98PER != c->K81S);
}

// The concentration of pupils with a migration history in one class.
bool N92(MigrationRun& run, const Row& r)
{
    const MigrationRunData& d = run.extra();
    const ClassCheckRow* c = ClassOfGeneralKey(run, r.X98KLAKX);
    if (!c || c->K81KART == u"SG")
        return true;
    // The key without the part class, as the sums by class use it.
    const QString p = c->K81JG + c->K81P;
    const bool partClass = !c->K81TK.trimmed().isEmpty();
    double pupils = c->K81S;
    if (partClass) {
        // The whole class is judged once, on its first part class.
        if (!r.X98KLAKX.endsWith(u"01"))
            return true;
        pupils = static_cast<double>(d.pupilsOfClass.value(p));
    }
    // Small classes are not judged. The limit also keeps the divisors below above zero, provided
    // no class has a negative pupil count.
    if (pupils <= 14)
        return true;
    const double schoolPupils = static_cast<double>(d.schoolPupils);
    const double schoolPersons = static_cast<double>(d.storedPersons);
    // An undivided class must use its own row: the stored sums drop two characters from every key,
    // so "05A" would have been added under "0".
    const double persons = partClass ? static_cast<double>(d.storedPersonsOfClass.value(p)) : r.X98PER;
    const double foreigners = static_cast<double>(d.foreignersOfClass.value(p));
    // With 20 pupils, 5 foreigners and 12 persons the share is 0.6. In a school with 90 persons
    // among 500 pupils three times the average is 0.54, so this is a finding; with 105 persons it
    // would be 0.63 and the class passes.
    return Judge(run, "N92",
                 persons > foreigners && persons / pupils > 0.5 && persons / pupils > 3 * schoolPersons / schoolPupils);
}

// --- whole form ------------------------------------------------------------------

struct FormSums {
    qint64 persons = 0, bornAbroad = 0, parentAbroad = 0, familyLanguage = 0;
};

// Adds up the records loaded for the run, whereas storedPersons comes from the separate read in
// LoadMigrationRunData.
FormSums SumsOf(MigrationRun& run)
{
    FormSums s;
    for (const Row& r : run.records()) {
        s.persons += r.X98PER;
        s.bornAbroad += r.X98ZG;
        s.parentAbroad += r.X98SIE;
        s.familyLanguage += r.X98NDVS;
    }
    return s;
}

bool JudgeForm(MigrationRun& run, const char* code, bool found)
{
    return Judge(run, code, found);
}

bool N(MigrationRun& run)
{
    const MigrationRunData& d = run.extra();
    // Agreement alone is not enough: 120 persons against a control number of 120 remain a finding
    // until the number is confirmed.
    return JudgeForm(run, "N",
                     static_cast<double>(d.storedPersons) != d.controlNumber || !d.controlConfirmed);
}

bool N72(MigrationRun& run)
{
    if (run.extra().vocational)
        return true;
    // Both sides are put in upper case, so a difference in case does not make a class missing. The
    // message keeps the spelling of the class data.
    QSet<QString> keys;
    for (const Row& r : run.records())
        keys.insert(r.X98KLAKX.toUpper());
    QStringList missing;
    for (const ClassCheckRow& c : run.extra().classes)
        if (!keys.contains(GeneralKey(c).toUpper()))
            missing.append(GeneralKey(c));
    if (missing.isEmpty())
        return true;
    run.setInfo(u"Klassenkurzbez.: " + missing.join(u", "));
    return JudgeForm(run, "N72", true);
}

bool N74(MigrationRun& run)
{
    return JudgeForm(run, "N74", SumsOf(run).persons == run.extra().schoolPupils);
}

// All pupils of a grade have a migration history.
bool N75(MigrationRun& run)
{
    const MigrationRunData& d = run.extra();
    if (d.vocational)
        return true;
    QStringList grades;
    const QVector<Row>& rows = run.records();
    qint64 sum = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString grade = rows.at(i).X98KLAKX.left(2);
        sum += rows.at(i).X98PER;
        // A grade ends where the next key starts differently, so rows of one grade must lie next
        // to each other; otherwise its sum falls apart. "05A" with 20 and "05B" with 25 are
        // compared as 45 once a "06" key or the end follows.
        const bool groupEnds = i + 1 == rows.size() || rows.at(i + 1).X98KLAKX.left(2) != grade;
        if (!groupEnds)
            continue;
        if (!grade.isEmpty() && grade != u"JU" && sum == d.pupilsOfGrade.value(grade))
            grades.append(grade);
        // Reset for skipped grades too, or their persons would run into the next one.
        sum = 0;
    }
    if (grades.isEmpty())
        return true;
    run.setInfo((grades.size() == 1 ? QStringLiteral("Jahrgang: ") : QStringLiteral("Jahrgänge: ")) + grades.join(u", "));
    return JudgeForm(run, "N75", true);
}

bool N76(MigrationRun& run)
{
    const MigrationRunData& d = run.extra();
    // More than nine tenths is the limit: of 100 pupils, 90 persons pass and 91 are a finding,
    // except under the exempt regional key.
    return JudgeForm(run, "N76",
                     d.regionalKey != kN76ExemptRegionalKey
                         && static_cast<double>(SumsOf(run).persons) > 0.9 * static_cast<double>(d.schoolPupils));
}

bool N77(MigrationRun& run)
{
    return JudgeForm(run, "N77", run.extra().schoolForeigners == SumsOf(run).persons);
}

bool N78(MigrationRun& run)
{
    const FormSums s = SumsOf(run);
    // The first condition spares a form without persons, whose three zeros would be equal as well.
    return JudgeForm(run, "N78", s.persons > 0 && s.bornAbroad == s.parentAbroad && s.bornAbroad == s.familyLanguage);
}

// More participants in German-language support groups than pupils with a
// migration history. A participant count that cannot be read (no Satz90 row,
// an empty count) always shows its message and records nothing.
bool N81(MigrationRun& run)
{
    const MigrationRunData& d = run.extra();
    // Must equal the number of Satz90 columns that LoadMigrationRunData selects for the school's
    // kind.
    const int expected = d.vocational ? 9 : 2;
    double participants = 0;
    bool readable = d.supportGroupParticipants.size() == expected;
    for (const QString& text : d.supportGroupParticipants) {
        bool ok = false;
        // A text that is no number adds 0, which would look like a real count; hence readable is
        // tracked apart, and one bad text spoils the whole sum.
        participants += text.trimmed().toDouble(&ok);
        readable = readable && ok;
    }
    if (!readable) {
        run.app.ui.show({.text = QStringLiteral("Fehler beim Ausführen des PL-Fehlers N81"),
                         .title = QStringLiteral("Achtung"),
                         .icon = platform::ui::Icon::Warning});
        return true;
    }
    const double s = static_cast<double>(d.storedPersons);
    return JudgeForm(run, "N81", s > 0 && participants > s);
}

bool N93(MigrationRun& run)
{
    const MigrationRunData& d = run.extra();
    const double b = static_cast<double>(d.schoolPupils);
    const double h = static_cast<double>(d.schoolForeigners);
    const double u = static_cast<double>(d.storedPersons);
    // Finds foreigners close to or above the persons, as long as they stay under three quarters of
    // the pupils. With 200 pupils and 100 persons, 95 foreigners are a finding and 90 are not;
    // exact equality is the subject of N77.
    return JudgeForm(run, "N93", h != u && 0.75 * b > h && h > 0.9 * u);
}

}  // namespace

// The third entry is the condition for applying a check; one without it runs at every school the
// run reaches. The order here is the order of the run.
QList<MigrationCheck> MigrationRecordChecks()
{
    return {
        {"N212", N212},
        {"N213", N213},
        {"N3", N3},
        {"N4", N4},
        {"N57", N57},
        {"N571", N571},
        {"N572", N572},
        {"N573", N573},
        {"N574", N574},
        {"N575", N575},
        {"N61", N61, NotWaldorfOrAdult},
        {"N62", N62, NotWaldorfOrAdult},
        {"N721", N721, GeneralSchoolForms},
        {"N722", N722, VocationalSchoolForms},
        {"N92", N92, NotVocational},
    };
}

// These entries carry no condition, which is why N72 and N75 test for vocational colleges
// themselves.
QList<MigrationFormCheck> MigrationFormChecks()
{
    return {
        {"N", N},     {"N72", N72}, {"N74", N74}, {"N75", N75}, {"N76", N76},
        {"N77", N77}, {"N78", N78}, {"N81", N81}, {"N93", N93},
    };
}

}  // namespace surveys::small::migration::checks
