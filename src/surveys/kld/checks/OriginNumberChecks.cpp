// The origin school number of each origin row of a class: a school of the
// directory in operation or one of the office's special numbers, how many
// pupils a special number may carry, origin schools in neighbouring
// districts or too far away, and the school itself as origin.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "core/setup/IniSettings.h"
#include "plausi/PlausiState.h"
#include "plausi/SchoolFormContext.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;
using namespace origins;

namespace {

// Whether the office's list of other primary schools holds the number;
// outside vocational colleges only its rows without a school form.
bool OtherPrimarySchool(ClassRun& run, const QString& number)
{
    // Both answers are stored, so a number missing from the list is not looked up again in the
    // same run.
    ClassRunData& d = run.extra();
    auto it = d.otherPrimarySchools.constFind(number);
    if (it == d.otherPrimarySchools.cend()) {
        core::App& app = run.app;
        // A vocational college accepts any row with the number. Elsewhere a row that names a
        // school form is ignored, and a number that has only such rows counts as not listed.
        const QString criteria = app.school.IsVocationalCollege ? QStringLiteral("SNR = ?")
                                                                : QStringLiteral("SNR = ? And IsNull(SF)");
        const QString found = d.domain.lookup(app, app.db.KeyTablesDb.get(), QStringLiteral("SNR"),
                                              QStringLiteral("AndereGrundschulen"), criteria, {number});
        it = d.otherPrimarySchools.insert(number, !found.isEmpty());
    }
    return *it;
}

// The reference date of the check settings as a number in text: digits
// without leading zeros; empty when the settings give no number.
const QString& ReferenceDate(ClassRun& run)
{
    ClassRunData& d = run.extra();
    // The optional separates not read yet from read but empty; an unusable setting is thus read
    // only once per run.
    if (!d.referenceDate) {
        const QString raw = core::ReadCheckIni(run.app, QStringLiteral("LID123"), QStringLiteral("Vergleichsdatum1"))
                                .trimmed();
        bool digits = !raw.isEmpty();
        // QChar::isDigit also accepts the digits of other scripts, so the range is limited to
        // ASCII.
        for (QChar ch : raw)
            digits = digits && ch.isDigit() && ch.unicode() < 128;
        QString date;
        if (digits) {
            qsizetype first = 0;
            // Stopping before the last character leaves one digit of a value that is all zeros:
            // 00120 becomes 120, and 000 becomes 0, which is then turned into an empty text below.
            while (first < raw.size() - 1 && raw.at(first) == u'0')
                ++first;
            date = raw.mid(first);
        }
        d.referenceDate = date == u"0" ? QString() : date;
    }
    return *d.referenceDate;
}

// Rule FA100 for one origin row.
bool OriginNumberAcceptable(ClassRun& run, const ClassCheckRow& c, const OriginCheckRow& o)
{
    const QString& number = o.K82SNR;
    const bool vocational = run.app.school.IsVocationalCollege;
    // Numbers that do not start with 9 must be found in the directory. An empty number takes this
    // path too.
    if (!number.startsWith(u'9')) {
        const ClassRunData::DirectorySchool& school = DirectoryRow(run, number);
        if (!school.found)
            return false;
        const QString& key = school.operationKey;
        // An operation key outside this list is rejected before any date is looked at.
        if (!In(key, {u"0", u"1", u"2", u"3", u"4", u"9"}))
            return false;
        // A closed school counts from the reference date on; without a
        // reference date there is nothing to compare with.
        if (vocational && In(key, {u"1", u"3"})) {
            const QString& reference = ReferenceDate(run);
            // The dates are compared as text, which needs both to be written as year, month and
            // day with the same length. A date equal to the reference is already rejected.
            if (!reference.isEmpty() && school.operationDate.compare(reference) >= 0)
                return false;
        }
        const int y = SurveyYear(run);
        // The window is the school year that ends in the survey year. For survey year 2000 it runs
        // from 19990801 to 20000731, both days included, and a school with key 4 and a date inside
        // it is rejected.
        const QString from = QString::number(y - 1) + u"0801";
        const QString to = QString::number(y) + u"0731";
        if (key == u"4" && school.operationDate.compare(from) >= 0 && school.operationDate.compare(to) <= 0)
            return false;
        return true;
    }
    // Only a vocational college gets this special case; for other schools 999500 goes to the list
    // of other primary schools like the rest of the numbers starting with 9.
    if (vocational && number == u"999500") {
        core::App& app = run.app;
        ClassRunData& d = run.extra();
        // The query joins class key and part-class mark in the same way as the value passed to it,
        // so both sides must keep that order. If nothing is found, the text is empty and the
        // number is rejected.
        const QString track =
            d.domain.lookup(app, app.db.SurveyDb.get(), QStringLiteral("K81SGL"), QStringLiteral("Satz81"),
                            QStringLiteral("zSNR = ? And K81XYKL & K81TK = ?"),
                            {app.school.CurrentSchoolNumber, QString(c.K81XYKL + c.K81TK)});
        return In(track, {u"A12", u"A13"});
    }
    return OtherPrimarySchool(run, number);
}

// Rule N: the school lies in a municipality bordering the district.
bool InNeighbouringMunicipality(ClassRun& run, const char16_t* district)
{
    ClassRunData& d = run.extra();
    // The municipality does not change during a run, so it is looked up once and an empty result
    // is kept too.
    if (!d.ownMunicipality) {
        core::App& app = run.app;
        d.ownMunicipality = d.domain.lookup(app, app.db.SchoolDirectoryDb.get(), QStringLiteral("RegSchl"),
                                            QStringLiteral("DBS"), QStringLiteral("Schulnr = ?"),
                                            {d.lookupSchoolNumber});
    }
    const QString& municipality = *d.ownMunicipality;
    // Without a known municipality the school gets no exemption, and the limit of four pupils
    // applies.
    if (municipality.isEmpty())
        return false;
    const plausi::RuleRows& rows = plausi::State(run.app).rules.rows(QStringLiteral("AngrenzendeGemeinden"));
    // The first column holds the district and the second the municipality; the pair must stand in
    // one row.
    for (int i = 0; i < rows.count(); ++i)
        if (rows.text(i, 0) == QStringView(district) && rows.text(i, 1) == municipality)
            return true;
    return false;
}

// A special number that may carry at most four pupils unless the school
// lies next to its district; per failing row, Info B.
bool SpecialNumberNearDistrict(ClassRun& run, const ClassCheckRow& c, const char16_t* number,
                               const char16_t* district, const char* code)
{
    bool passed = true;
    for (const OriginCheckRow* o : OriginRowsOfGeneralKey(run, c)) {
        // The neighbour test comes last, so its lookup is made only for a row that has the number
        // and more than four pupils. Four pupils pass anywhere, and five pass only next to the
        // district.
        if (o->K82SNR != QStringView(number) || o->K82S <= 4 || InNeighbouringMunicipality(run, district))
            continue;
        run.setInfo(InfoB(*o));
        passed = Fail(run, code);
    }
    return passed;
}

}  // namespace

bool FA100(ClassRun& run, const ClassCheckRow& c)
{
    // Grade 71 is exempt from FA100, FA101 and FA115. Because FA21 runs only where FA100 did not
    // fail, a change here also decides which classes reach FA21.
    if (AdultEducationOrHospital(run) || c.K81JG == u"71")
        return true;
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FA100", [&](const OriginCheckRow& o) { return !OriginNumberAcceptable(run, c, o); },
        InfoA);
}

bool FA101(ClassRun& run, const ClassCheckRow& c)
{
    if (AdultEducationOrHospital(run) || c.K81JG == u"71")
        return true;
    // Number and pupils depend on each other: a row without a number must have no pupils, and a
    // row with one must not have 0. A negative count passes in both cases and is left to FA4.
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FA101",
        [](const OriginCheckRow& o) { return o.K82SNR.isEmpty() ? o.K82S > 0 : o.K82S == 0; }, InfoB);
}

bool FA102(ClassRun& run, const ClassCheckRow& c)
{
    // The || both skips the exempt schools and avoids the lookups for them, since a true on the
    // left already passes the class. FA103, FA104, FA106 and FA108 work alike with their own
    // number and district.
    return AdultEducationOrHospital(run) || SpecialNumberNearDistrict(run, c, u"980003", u"03", "FA102");
}

bool FA103(ClassRun& run, const ClassCheckRow& c)
{
    return AdultEducationOrHospital(run) || SpecialNumberNearDistrict(run, c, u"980006", u"06", "FA103");
}

bool FA104(ClassRun& run, const ClassCheckRow& c)
{
    return AdultEducationOrHospital(run) || SpecialNumberNearDistrict(run, c, u"980007", u"07", "FA104");
}

bool FA105(ClassRun& run, const ClassCheckRow& c)
{
    if (AdultEducationOrHospital(run))
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA105",
        [](const OriginCheckRow& o) {
            // For these numbers the limit of four pupils holds without regard to neighbouring
            // districts. 980003, 980006 and 980007 are missing because FA102 to FA104 judge them
            // with that exemption.
            return o.K82S > 4
                   && In(o.K82SNR, {u"980001", u"980002", u"980004", u"980008", u"980009", u"980010", u"980011",
                                    u"980012", u"980013", u"980014", u"980015", u"980016"});
        },
        InfoA);
}

bool FA106(ClassRun& run, const ClassCheckRow& c)
{
    return AdultEducationOrHospital(run) || SpecialNumberNearDistrict(run, c, u"991000", u"91", "FA106");
}

bool FA107(ClassRun& run, const ClassCheckRow& c)
{
    if (AdultEducationOrHospital(run))
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA107",
        [](const OriginCheckRow& o) { return o.K82SNR == u"992000" && o.K82S > 4; }, InfoB);
}

bool FA108(ClassRun& run, const ClassCheckRow& c)
{
    return AdultEducationOrHospital(run) || SpecialNumberNearDistrict(run, c, u"993000", u"93", "FA108");
}

bool FA109(ClassRun& run, const ClassCheckRow& c)
{
    if (AdultEducationOrHospital(run))
        return true;
    const bool vocational = run.app.school.IsVocationalCollege;
    if (!vocational && c.K81KART == u"SG")
        return true;
    bool considered = false;
    // The check looks for a single origin below 980001; one is enough to pass, whatever the other
    // rows hold. An empty number sorts below it as text and passes the class as well.
    for (const OriginCheckRow& o : run.extra().classGroupOriginRows) {
        if (vocational && o.K82SF.trimmed() == u"UN")
            continue;
        considered = true;
        if (o.K82SNR.compare(u"980001") < 0)
            return true;  // a school of the directory among the origins
    }
    // Nothing is reported if no row was left to judge, as when a vocational college has only rows
    // of form UN. Vocational classes of up to 3 pupils are also let through.
    if (!considered || (vocational && c.K81S <= 3))
        return true;
    return Fail(run, "FA109");
}

bool FA110(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!In(s.SchoolFormNumber, {u"02", u"06", u"13"}) && !s.IsWaldorfSchool && !s.IsSpecialNeedsSchool)
        return true;
    // A row of form ES must name the school itself as its origin; rows of other forms are not
    // touched.
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA110",
        [&](const OriginCheckRow& o) { return o.K82SF == u"ES" && o.K82SNR != s.CurrentSchoolNumber; }, InfoB);
}

bool FA111(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (In(s.SchoolForm, {u"V ", u"S ", u"PS"}) || s.IsAdultEducationCollege || s.IsWaldorfSchool)
        return true;
    // An empty mark means K81JG decides, otherwise K81JGT. A mark of one blank is not empty here
    // and selects K81JGT.
    const bool fifth = c.K81TK.isEmpty() ? c.K81JG == u"05" : c.K81JGT == u"05";
    if (!fifth)
        return true;
    const QString& own = run.extra().lookupSchoolNumber;
    // In grade 05 the school may be its own origin only with the kinds 00, 03 or 99.
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA111",
        [&](const OriginCheckRow& o) { return o.K82SNR == own && !In(o.K82KART, {u"00", u"03", u"99"}); }, InfoB);
}

bool FA112(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    // The judgement is about the whole group, so it is made only for a class without a mark or for
    // part class 01. Otherwise each further part would repeat the same finding.
    if (AdultEducationOrHospital(run) || !(c.K81TK.isEmpty() || c.K81TK == u"01"))
        return true;
    bool tested = false;
    if (In(s.SchoolForm, {u"GY", u"R "})) {
        // For GY and R one grade is left out, and the structure decides which. With G01 grade 07
        // is skipped and grade 05 tested; with a structure other than G01 and R01 it is the
        // reverse.
        tested = In(c.K81SGL, {u"G01", u"R01"}) ? c.K81JG != u"07" : c.K81JG != u"05";
    } else {
        tested = !In(c.K81JG, {u"00", u"01", u"05", u"71", u"90", u"1E", u"2E"});
    }
    if (!tested)
        return true;
    const QString group = c.K81JG + c.K81P;
    const QString& own = s.CurrentSchoolNumber;
    int classes = 0;
    int special = 0;
    bool anotherOrigin = false;
    // The classes of the group, found by it, in their order.
    const QVector<ClassCheckRow>& all = run.records();
    // The helper gives positions in run.records(), not rows, so they are valid only for that same
    // list.
    for (const qsizetype i : ClassesOfJoinedGroup(run, group)) {
        const ClassCheckRow& e = all.at(i);
        ++classes;
        // Classes of kind SG are counted, but their origin rows are not read and cannot help or
        // harm the group.
        if (e.K81KART == u"SG") {
            ++special;
            continue;
        }
        const QString key = e.K81JG + e.K81P + e.K81TK;
        for (const OriginCheckRow& o : run.extra().classGroupOriginRows) {
            if (o.K82KLAKX != key)
                continue;
            // One own origin in any of the ordinary classes settles the matter for the whole
            // group, even if another origin was already noted.
            if (o.K82SNR == own)
                return true;  // the school itself is an origin
            // An unknown number has no key and counts as another origin.
            const QString& operation = DirectoryRow(run, o.K82SNR).operationKey;
            // Origins with operation key 0 or 9 do not set the flag, so a group fed only by such
            // schools passes.
            if (operation != u"0" && operation != u"9")
                anotherOrigin = true;
        }
    }
    // A finding needs an origin with another key and none from the school itself. A group without
    // classes passes, as 0 is not less than 0.
    return special < classes && anotherOrigin ? Fail(run, "FA112") : true;
}

bool FA113(ClassRun& run, const ClassCheckRow& c)
{
    if (!In(run.app.school.SchoolForm, {u"G ", u"H ", u"V ", u"S ", u"R ", u"PS", u"SK", u"GE", u"FW", u"GY", u"SR",
                                        u"SG"}))
        return true;
    // For survey year 2000 the text is 20000801. A school with key 1 or 3 and that date or a later
    // one is a finding, an earlier date is not.
    const QString cutOff = QString::number(SurveyYear(run)) + u"0801";
    for (const OriginCheckRow* o : OriginRowsOfGeneralKey(run, c)) {
        if (o->K82SF == u"ES")
            continue;
        const ClassRunData::DirectorySchool& school = DirectoryRow(run, o->K82SNR);
        // The first such row ends the check, so a class gets at most one finding.
        if (In(school.operationKey, {u"1", u"3"}) && school.operationDate.compare(cutOff) >= 0)
            return Fail(run, "FA113");
    }
    return true;
}

bool FA114(ClassRun& run, const ClassCheckRow& c)
{
    if (AdultEducationOrHospital(run))
        return true;
    struct Limit {
        const char16_t* form;
        double km;
    };
    // The array is static, so the pointer to an entry taken in the loop below stays valid for the
    // rest of the check. A school form without an entry has no limit and passes.
    static constexpr Limit kLimits[] = {
        {u"G ", 25}, {u"H ", 30}, {u"PS", 30}, {u"R ", 30},  {u"S ", 30},  {u"V ", 30},
        {u"GE", 40}, {u"GY", 40}, {u"SK", 40}, {u"FW", 60},  {u"SR", 100}, {u"SG", 100},
    };
    const Limit* limit = nullptr;
    for (const Limit& l : kLimits)
        if (run.app.school.SchoolForm == QStringView(l.form))
            limit = &l;
    if (!limit)
        return true;
    core::App& app = run.app;
    ClassRunData& d = run.extra();
    // The answer holds for the whole school and is kept for the run. Only a stored number 0 lets
    // the distances be judged.
    if (!d.noBoardingPupils) {
        // A missing row or an empty value is not the number 0.
        const QString value = d.domain.lookup(app, app.db.SurveyDb.get(), QStringLiteral("X97INT"),
                                              QStringLiteral("Satz97"), QStringLiteral("zSNR = ?"),
                                              {app.school.CurrentSchoolNumber});
        bool number = false;
        const double x = value.trimmed().toDouble(&number);
        d.noBoardingPupils = number && x == 0;
    }
    if (!*d.noBoardingPupils)
        return true;
    return RecordPerRow(
        run, OriginRowsOfGeneralKey(run, c), "FA114",
        [&](const OriginCheckRow& o) {
            // Only directory numbers from 100000 to below 900000 with at least 6 pupils are
            // measured. This stands before the distance so that no distance is worked out for the
            // other rows.
            if (o.K82SNR.compare(u"100000") < 0 || o.K82SNR.compare(u"900000") >= 0 || o.K82S <= 5)
                return false;
            // Distances are kept by origin number, and an unknown one is kept too. The limit
            // itself is still allowed: for GE 40 km passes and 41 km is a finding.
            auto it = d.originDistances.constFind(o.K82SNR);
            if (it == d.originDistances.cend())
                it = d.originDistances.insert(o.K82SNR, plausi::DistanceFromSchool(app, o.K82SNR, {}));
            // -99: the distance is unknown.
            return *it != -99 && *it > limit->km;
        },
        InfoB);
}

bool FA115(ClassRun& run, const ClassCheckRow& c)
{
    if (c.K81JG == u"71" || run.app.school.IsAdultEducationCollege)
        return true;
    const bool vocational = run.app.school.IsVocationalCollege;
    return RecordPerRow(
        run, OriginRowsOfClass(run, c), "FA115",
        [&](const OriginCheckRow& o) {
            // This is the counterpart of FA31: there the form restricts the numbers, here the
            // number 980500 restricts the forms.
            if (o.K82SNR != u"980500")
                return false;
            return vocational ? !In(o.K82SF, {u"XS", u"HU", u"WZ", u"XB"}) : o.K82SF != u"XS";
        },
        InfoB);
}

bool FA118(ClassRun& run, const ClassCheckRow& c)
{
    const core::SchoolContext& s = run.app.school;
    if (!s.IsGeneralSchool && !s.IsSpecialNeedsSchool && !s.IsWaldorfSchool)
        return true;
    // Only rows with foreign pupils matter; a row with 999000 and XS but none of them passes.
    for (const OriginCheckRow* o : OriginRowsOfGeneralKey(run, c))
        if (o->K82SNR == u"999000" && o->K82SF == u"XS" && o->K82AL > 0)
            return Fail(run, "FA118");  // once, however many such rows
    return true;
}

const QList<ClassCheck>& OriginNumberChecks()
{
    // FA100 belongs to this list, and the condition of FA21 in OriginFormChecks depends on its
    // outcome, so its code must stay the same in both places.
    static const QList<ClassCheck> checks = {
        {"FA100", FA100, OriginBlock}, {"FA101", FA101, OriginBlock}, {"FA102", FA102, OriginBlock},
        {"FA103", FA103, OriginBlock}, {"FA104", FA104, OriginBlock}, {"FA105", FA105, OriginBlock},
        {"FA106", FA106, OriginBlock}, {"FA107", FA107, OriginBlock}, {"FA108", FA108, OriginBlock},
        {"FA109", FA109, OriginBlock}, {"FA110", FA110, OriginBlock}, {"FA111", FA111, OriginBlock},
        {"FA112", FA112, OriginBlock}, {"FA113", FA113, OriginBlock}, {"FA114", FA114, OriginBlock},
        {"FA115", FA115, OriginBlock}, {"FA118", FA118, OriginBlock},
    };
    return checks;
}

}  // namespace surveys::kld::checks
