// The vocational sequence up to its origin checks: the gate, the address
// marks, the half-year classes, single fields of the class row, and in the
// main survey the origin rows with their four counts of training duration.
#include "surveys/kld/checks/ClassChecks.h"

#include "core/App.h"
#include "platform/db/JetFunctions.h"
#include "plausi/PlausiState.h"
#include "plausi/rules/RuleTableCatalogue.h"
#include "surveys/kld/checks/ClassCheckHelpers.h"
#include "surveys/kld/checks/OriginCheckHelpers.h"
#include "surveys/kld/checks/VocationalCheckHelpers.h"

namespace surveys::kld::checks {

using namespace helpers;
using plausi::data::OriginCheckRow;
using plausi::data::VocationalOriginCheckRow;

namespace {

using Check = bool (*)(ClassRun&, const ClassCheckRow&);
using vocational::TrainingStart;
using vocational::Vocational;

// Gate of HB, HD and HE. Together with MainSurveyOtherTrack, the gate of HC, it splits the classes
// of survey 4 by track, so a class meets either HC or the other three, not both.
bool MainSurveyTrainingStart(ClassRun& run, const ClassCheckRow& c)
{
    return run.app.SurveyNumber == 4 && TrainingStart(c.K81SGL);
}

bool MainSurveyOtherTrack(ClassRun& run, const ClassCheckRow& c)
{
    return run.app.SurveyNumber == 4 && !TrainingStart(c.K81SGL);
}

// FA109 leaves out the tracks of the "E" range, "A12" and subject class
// "10900".
bool FA109Runs(ClassRun& run, const ClassCheckRow& c)
{
    return run.app.SurveyNumber == 4 && !c.K81SGL.startsWith(u'E') && c.K81SGL != u"A12" && c.K81FK != u"10900";
}

bool VocationalCollege(ClassRun& run, const ClassCheckRow&)
{
    return run.app.school.IsVocationalCollege;
}

// Reads the result that AA left in the run, so the gate entry has to stand after AA in the list.
// Placed before it, there would be no failure to find yet.
bool GateOpen(ClassRun& run, const ClassCheckRow&)
{
    return !run.failed(QStringLiteral("AA"));
}

bool BA420Vocational(ClassRun& run, const ClassCheckRow& c)
{
    return BA420(run, c);
}

// BA510ForGrade takes a third argument, for which the two-parameter form of a check has no room,
// so this function supplies it.
bool BA510Vocational(ClassRun& run, const ClassCheckRow& c)
{
    return BA510ForGrade(run, c, QString());
}

// A number as the checks' number test takes it: digits with an optional
// sign and decimal point, blanks around allowed; an empty text is none.
bool IsNumber(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The converted value is dropped because ok alone tells whether the whole text is a number:
    // "12" and " 3.5 " pass, "12a" does not.
    bool ok = false;
    (void)t.toDouble(&ok);
    return ok;
}

// The origin forms whose rows carry the four duration counts.
bool DurationOriginForm(const QString& form)
{
    // HB, HD and HE divide the origin rows by this list: a listed form goes to HE when its kind is
    // V or W and otherwise to HB, an unlisted form goes to HD. Adding or removing a form therefore
    // moves its rows from one check to another.
    return In(form, {u"B06", u"B07", u"B08", u"B09", u"B10", u"C01", u"C03", u"C12", u"C13", u"D01", u"D02"});
}

// The vocational origin rows of the class under check, taken once per class.
const QVector<const VocationalOriginCheckRow*>& VocationalOriginsOf(ClassRun& run, const ClassCheckRow& c)
{
    // The caller gets a reference to the memo itself. A call for another class clears and refills
    // it, so it must not be held beyond the class it was asked for. The pointers in it lead into
    // vocationalOriginRows and are good as long as that vector is not changed.
    ClassRunData& d = run.extra();
    ClassRunData::ClassVocationalOrigins& memo = d.classVocationalOrigins;
    // A hit needs the same class index and the same row vector. A negative index does not count as
    // a hit, so the rows are then gathered anew on each call.
    if (memo.classIndex == run.currentIndex() && memo.classIndex >= 0 && memo.source == &d.vocationalOriginRows)
        return memo.rows;
    memo.rows.clear();
    // Both sides join class key and part class in the same order: class "05" with part class "A"
    // finds the rows whose K82XYKL and K82TK join to "05A".
    for (const qsizetype i : d.vocationalOriginsByKey.find(
             d.vocationalOriginRows, c.K81XYKL + c.K81TK,
             [](const VocationalOriginCheckRow& o) { return QString(o.K82XYKL + o.K82TK); }))
        memo.rows.append(&d.vocationalOriginRows.at(i));
    // Without these two marks the next check of the same class would not recognise the memo and
    // would gather the rows again.
    memo.classIndex = run.currentIndex();
    memo.source = &d.vocationalOriginRows;
    return memo.rows;
}

// " Herk.-Schulnr. <K82SNR>  Herk.-SF <K82SF> Herk.-Art <K82KART>", with
// two blanks before "Herk.-Art" as well when asked.
template <typename Row>
QString DetailText(const Row& o, bool twoBlanks = false)
{
    // A template because HB also describes an OriginCheckRow when it finds no duration row; both
    // row types carry the three fields read here.
    return u" Herk.-Schulnr. " + o.K82SNR + u"  Herk.-SF " + o.K82SF + (twoBlanks ? u"  Herk.-Art " : u" Herk.-Art ")
           + o.K82KART;
}

bool AnyCountAbove0(const VocationalOriginCheckRow& o)
{
    // K86OHNE is text while the other three counts are numbers, so it must pass IsNumber before it
    // is compared. A text such as "x" with the others at 0 gives false here; HA is the check that
    // reports it.
    return (IsNumber(o.K86OHNE) && o.K86OHNE.trimmed().toDouble() > 0) || o.K866M > 0 || o.K8612M > 0
           || o.K8618M > 0;
}

template <typename Fails>
bool PerVocationalRow(ClassRun& run, const ClassCheckRow& c, const char* code, Fails&& fails)
{
    // Goes on after a failing row, so a class gets one record per offending row, where Once gives
    // at most one per class. A class without vocational origin rows passes.
    bool passed = true;
    for (const VocationalOriginCheckRow* o : VocationalOriginsOf(run, c)) {
        if (!fails(*o))
            continue;
        // The details are set before the failure is recorded; the other way round, the text of the
        // row before would still stand at that moment.
        run.setInfo(DetailText(*o));
        run.record(QString::fromLatin1(code));
        passed = false;
    }
    return passed;
}

bool Once(ClassRun& run, const char* code, bool fails)
{
    return fails ? Fail(run, code) : true;
}

}  // namespace

double LeadingNumber(const QString& text)
{
    return platform::db::vbaVal(text);
}

bool AA(ClassRun& run, const ClassCheckRow& c)
{
    // A K81S of 0 counts as a missing entry just like an empty text, so a class without pupils
    // fails AA and is stopped at the gate.
    const bool gap = c.K81XYKL.isEmpty() || c.K81SGL.isEmpty() || c.K81FK.isEmpty() || c.K81OF.isEmpty()
                     || c.K81JGT.isEmpty() || c.K81S == 0;
    // The main survey asks for K81LEHK as well, but lets a class with a blank K81SGL pass whatever
    // else is missing. In the other surveys an empty K81SGL is itself a gap and fails.
    if (run.app.SurveyNumber == 4)
        return Once(run, "AA", !Blank(c.K81SGL) && (gap || c.K81LEHK.isEmpty()));
    return Once(run, "AA", gap);
}

// One address row with the mark of the class is enough to pass; with no address rows at all the
// check fails.
bool AD3(ClassRun& run, const ClassCheckRow& c)
{
    for (const plausi::data::AddressCheckRow& a : run.extra().addresses)
        if (a.B02MERKMAL == c.K81ADKZ)
            return true;
    // Empties the details an earlier check may have set, so that they do not stand beside this
    // failure.
    run.setInfo(QString());
    return Fail(run, "AD3");
}

// Mark and kind must meet in the same address row. A mark that has no address row passes here,
// since AD3 reports that case.
bool AD3A(ClassRun& run, const ClassCheckRow& c)
{
    for (const plausi::data::AddressCheckRow& a : run.extra().addresses)
        if (a.B02MERKMAL == c.K81ADKZ && In(a.B02ART, {u"2", u"3", u"4", u"5", u"6", u"7"})) {
            run.setInfo(QString());
            return Fail(run, "AD3A");
        }
    return true;
}

bool AD4(ClassRun& run, const ClassCheckRow& c)
{
    // The class itself is told from its siblings by address, not by content. The index is held
    // against the size first; outside it self is null and no sibling is left out.
    const ClassCheckRow* self = run.currentIndex() >= 0 && run.currentIndex() < run.records().size()
                                    ? &run.records().at(run.currentIndex())
                                    : nullptr;
    for (const ClassCheckRow* other : vocational::Siblings(run, c))
        if (other != self && other->K81ADKZ != c.K81ADKZ)
            return Fail(run, "AD4");
    return true;
}

bool VHJ(ClassRun& run, const ClassCheckRow& c)
{
    // All three conditions must hold together, so a K81VERHJ other than 0 is accepted here in
    // another grade or on another track.
    return Once(run, "VHJ", TrainingStart(c.K81SGL) && c.K81JGT == u"04" && c.K81VERHJ != 0);
}

// Compares the class with the rows of its group, so a group holding 0, 0 and 1 fails whichever of
// the values the class itself has. A group of one row has nothing to differ from and passes.
bool VHJ1(ClassRun& run, const ClassCheckRow& c)
{
    const QVector<ClassCheckRow>& group = run.extra().classGroupRows;
    if (group.size() <= 1)
        return true;
    for (const ClassCheckRow& g : group)
        if (g.K81VERHJ != c.K81VERHJ)
            return Fail(run, "VHJ1");
    return true;
}

bool BA431Vocational(ClassRun& run, const ClassCheckRow& c)
{
    return Once(run, "BA431", !IsNumber(c.K81FK));
}

bool BA441(ClassRun& run, const ClassCheckRow& c)
{
    // Each focus field is looked up in a table of its own. The two results are joined before Once,
    // so a class with both fields wrong still gets a single record.
    const bool fails = !InRuleTable(run, u"FoerderschwerpunktFlag12", c.K81FSP)
                       || !InRuleTable(run, u"Foerderschwerpunkt2Flag12", c.K81FSP2);
    return Once(run, "BA441", fails);
}

bool BA460(ClassRun& run, const ClassCheckRow& c)
{
    // Accepts 0 and -1, the two values of a Jet yes/no field; a 1 fails. RK compares the field
    // with -1, while RF takes whatever is not 0 as set.
    return Once(run, "BA460", c.K81JVA != 0 && c.K81JVA != -1);
}

bool BA470(ClassRun& run, const ClassCheckRow& c)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QString mark = c.K81ADKZ.trimmed();
    // The test for an empty mark is needed because contains finds an empty text in any string, and
    // a blank mark would pass. The upper-casing lets "b" pass like "B".
    return Once(run, "BA470", mark.isEmpty() || !alphabet.contains(mark.toUpper()));
}

bool FA1(ClassRun& run, const ClassCheckRow& c)
{
    // The table is fetched once, before the rows are walked, and the test shares it for all origin
    // rows of the class.
    const plausi::RuleRows* forms = Rows(run, u"Herkunftsschulform");
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), "FA1", [&](const OriginCheckRow& o) { return !InRuleRows(forms, o.K82SF); },
        origins::InfoF);
}

bool FA2A(ClassRun& run, const ClassCheckRow& c)
{
    // The kind is looked up by its first character, so "VY" is searched as "V"; the second
    // character is left to FA2B.
    const plausi::RuleRows* kinds = Rows(run, u"Herkunftsart");
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), "FA2A",
        [&](const OriginCheckRow& o) { return !InRuleRows(kinds, o.K82KART.left(1)); }, origins::InfoC);
}

bool FA2B(ClassRun& run, const ClassCheckRow& c)
{
    // The size test must come first because at(1) needs a second character. A kind of one
    // character passes; of two characters, "VY" passes and "VX" fails.
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), "FA2B",
        [](const OriginCheckRow& o) { return o.K82KART.size() == 2 && o.K82KART.at(1) != u'Y'; }, origins::InfoC);
}

bool HA(ClassRun& run, const ClassCheckRow& c)
{
    // The number test guards the conversion behind it. "abc" fails as no number, "-1" as negative,
    // and "0" passes if the other three counts are not negative.
    return PerVocationalRow(run, c, "HA", [](const VocationalOriginCheckRow& o) {
        return !IsNumber(o.K86OHNE) || o.K86OHNE.trimmed().toDouble() < 0 || o.K866M < 0 || o.K8612M < 0
               || o.K8618M < 0;
    });
}

bool HC(ClassRun& run, const ClassCheckRow& c)
{
    // On the tracks this check is gated to, a count above 0 is itself the failure, so the shared
    // test is handed over as it stands.
    return PerVocationalRow(run, c, "HC", AnyCountAbove0);
}

bool HB(ClassRun& run, const ClassCheckRow& c)
{
    // The walk goes over the origin rows and not over these duration rows, so that an origin row
    // with no duration row beside it is reported as well.
    const QVector<const VocationalOriginCheckRow*>& durations = VocationalOriginsOf(run, c);
    bool passed = true;
    for (const OriginCheckRow* o : origins::OriginRowsOfClass(run, c)) {
        if (!DurationOriginForm(o->K82SF) || In(o->K82KART, {u"V", u"W"}))
            continue;
        // Stays null unless one duration row carries both ids of the origin row; agreement in one
        // of them is not enough.
        const VocationalOriginCheckRow* match = nullptr;
        for (const VocationalOriginCheckRow* v : durations)
            if (v->K82SATZ81ID == o->K82SATZ81ID && v->K82SATZID == o->K82SATZID) {
                match = v;
                break;
            }
        if (match) {
            // The four counts must add up to K82S exactly: 10 + 4 + 3 + 1 agrees with a K82S of
            // 18, while 17 or 19 is recorded.
            const double sum = LeadingNumber(match->K86OHNE) + match->K866M + match->K8612M + match->K8618M;
            if (sum == o->K82S)
                continue;
        }
        // Without a match the details have to come from the origin row, as there is no duration
        // row to read them from.
        run.setInfo(match ? DetailText(*match, true) : DetailText(*o, true));
        run.record(QStringLiteral("HB"));
        passed = false;
    }
    return passed;
}

bool HD(ClassRun& run, const ClassCheckRow& c)
{
    // Takes the rows that HB passes over because of their form: outside the listed forms a count
    // above 0 is a failure.
    return PerVocationalRow(run, c, "HD", [](const VocationalOriginCheckRow& o) {
        return !DurationOriginForm(o.K82SF) && AnyCountAbove0(o);
    });
}

bool HE(ClassRun& run, const ClassCheckRow& c)
{
    // Takes the rows that HB passes over because of their kind: in a listed form, V and W must not
    // carry a count above 0.
    return PerVocationalRow(run, c, "HE", [](const VocationalOriginCheckRow& o) {
        return DurationOriginForm(o.K82SF) && In(o.K82KART, {u"V", u"W"}) && AnyCountAbove0(o);
    });
}

bool HF(ClassRun& run, const ClassCheckRow& c)
{
    // Looks at K8618M alone. The list is narrower than that of DurationOriginForm: C01, C12, C13,
    // D01 and D02 may have such a count.
    return PerVocationalRow(run, c, "HF", [](const VocationalOriginCheckRow& o) {
        return In(o.K82SF, {u"B06", u"B07", u"B08", u"B09", u"B10", u"C03"}) && o.K8618M > 0;
    });
}

bool BA870(ClassRun& run, const ClassCheckRow& c)
{
    // One negative count is enough to fail; 0 is accepted in both.
    return Once(run, "BA870", c.K81AL < 0 || c.K81ALW < 0);
}

// Kept in the sequence with codes of their own; they find nothing.
bool BA960(ClassRun&, const ClassCheckRow&)
{
    return true;
}

bool BA961(ClassRun&, const ClassCheckRow&)
{
    return true;
}

bool E2(ClassRun& run, const ClassCheckRow& c)
{
    // A class without origin rows has to be reported here, because checks that walk those rows,
    // such as FA117 and FJ3, find nothing to object to and pass.
    return Once(run, "E2", origins::OriginRowsOfClass(run, c).isEmpty());
}

bool FA116(ClassRun& run, const ClassCheckRow& c)
{
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), "FA116",
        [](const OriginCheckRow& o) {
            // The three marks belong together, so the row passes when none or all of them hold.
            // Kind "U" from school "999500" with form "UN" counts 3 and passes; the same row with
            // another form counts 2 and fails.
            const int holding = int(o.K82KART.trimmed() == u"U") + int(o.K82SNR == u"999500") + int(o.K82SF == u"UN");
            return holding == 1 || holding == 2;
        },
        origins::InfoB);
}

bool FA117(ClassRun& run, const ClassCheckRow& c)
{
    // Stops at the first offending row, so the class gets one record however many such rows it
    // has.
    for (const OriginCheckRow* o : origins::OriginRowsOfClass(run, c))
        if (In(o->K82SF, {u"HU", u"WZ", u"XB"}) && o->K82SNR != u"980500")
            return Fail(run, "FA117");
    return true;
}

bool FA21Vocational(ClassRun& run, const ClassCheckRow& c)
{
    ClassRunData& d = run.extra();
    // Asks the key table once per form and keeps the answer in the run data, so that many rows of
    // one form cost one query. An answer equal to the form tells that the table lists it.
    const auto originFormKey = [&](const QString& form) -> QString {
        auto it = d.originFormKeys.constFind(form);
        if (it == d.originFormKeys.cend())
            it = d.originFormKeys.insert(form, d.domain.lookup(run.app, run.app.db.KeyTablesDb.get(),
                                                               QStringLiteral("HSF"),
                                                               QStringLiteral("Herkunftsschulform"),
                                                               QStringLiteral("HSF = ?"), {form}));
        return *it;
    };
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), "FA21",
        [&](const OriginCheckRow& o) {
            // A text comparison, made before the directory is asked: numbers from "900000" on,
            // among them the "999500" of FA116 and the "980500" of FA117, pass without a look at
            // their school form.
            if (o.K82SNR.compare(u"900000") >= 0)
                return false;
            const QString sf = origins::DirectoryRow(run, o.K82SNR).schoolFormNumber;
            // With no school form from the directory there is nothing to hold the origin form
            // against, and the row fails.
            if (sf.isEmpty())
                return true;
            const QString& f = o.K82SF;
            // A listed origin form of three characters needs a school of form 88 or 30; from a
            // school of form 20 it fails.
            if (originFormKey(f) == f && f.trimmed().size() == 3 && sf != u"88" && sf != u"30")
                return true;
            // Each term ties one origin form to the school forms it may come from: "GY" passes
            // with 20 and fails with 15. Forms not named here pass.
            return (f == u"FW" && !In(sf, {u"17", u"18", u"19"})) || (f == u"GE" && sf != u"15")
                   || (f == u"SE" && sf != u"14") || (f == u"GM" && sf != u"16") || (f == u"GY" && sf != u"20")
                   || (f == u"H" && sf != u"04" && sf != u"06") || (f == u"PS" && sf != u"13")
                   || (f == u"R" && sf != u"10") || (f == u"S" && !In(sf, {u"08", u"83", u"85", u"87"}))
                   || (f == u"WB" && sf != u"25");
        },
        origins::InfoB);
}

bool FA42(ClassRun& run, const ClassCheckRow& c)
{
    return origins::RecordPerRow(
        run, origins::OriginRowsOfClass(run, c), "FA42",
        [](const OriginCheckRow& o) {
            // Kind S needs form A12 and a K82AL of at least three quarters of K82S. With a K82S of
            // 20 the limit is 15, so 15 passes and 14 fails.
            return o.K82KART.trimmed() == u"S" && (o.K82SF != u"A12" || o.K82AL < 0.75 * o.K82S);
        },
        [](const OriginCheckRow& o) -> QString {
            return u"Herk.-SNR: " + o.K82SNR + u" Herk.-SF: " + o.K82SF + u" Herk.-Art: " + o.K82KART;
        });
}

bool FJ3Vocational(ClassRun& run, const ClassCheckRow& c)
{
    for (const OriginCheckRow* o : origins::OriginRowsOfClass(run, c))
        if (o->K82SF == u"XS" && o->K82AL > 0)
            return Fail(run, "FJ3");
    return true;
}

bool GDA(ClassRun& run, const ClassCheckRow& c)
{
    bool passed = true;
    for (const plausi::data::ClassChildCheckRow& n : run.extra().nationalityRows) {
        // Class key and part class must both agree, or the rows of a sibling part class would be
        // counted against this one.
        if (n.vocationalClassKey != c.K81XYKL || n.partClass != c.K81TK)
            continue;
        // These five codes are the failure in themselves; the loop goes on after a hit, so that
        // each such row is recorded with its own code in the details.
        if (!In(n.code, {u"199", u"299", u"399", u"499", u"599"}))
            continue;
        run.setInfo(u"Nationalität " + n.code);
        run.record(QStringLiteral("GDA"));
        passed = false;
    }
    return passed;
}

const QHash<QString, QString>& VocationalFailureNames()
{
    // The checks themselves record under the plain codes "FA21" and "TJ"; the other names exist in
    // this map alone, so a change of code has to be made in both places.
    static const QHash<QString, QString> names = {
        {QStringLiteral("FA21"), QStringLiteral("FA21 BK")},
        {QStringLiteral("TJ"), QStringLiteral("tj")},
    };
    return names;
}

const QList<ClassCheck>& VocationalEntryChecks()
{
    // The order of the entries matters: AA must run before the gate that reads its result. An
    // optional third field is the condition under which an entry runs, so a check moved to another
    // list has to take its condition along.
    static const QList<ClassCheck> checks = {
        {"AA", Vocational<AA>},
        // A class without its key entries goes through no further check.
        {"AA-Gate", nullptr, GateOpen},
        {"AD3", Vocational<AD3>},
        {"AD3A", Vocational<AD3A>},
        {"AD4", Vocational<AD4>},
        {"VHJ", Vocational<VHJ>},
        {"VHJ1", Vocational<VHJ1>},
        {"BA420", Vocational<BA420Vocational>},
        {"BA431", Vocational<BA431Vocational>},
        {"BA435", Vocational<BA435>},
        {"BA440", Vocational<BA440>},
        {"BA441", Vocational<BA441>, NotAdultEducation},
        {"BA442", Vocational<BA442>},
        {"BA460", Vocational<BA460>, VocationalCollege},
        {"BA470", Vocational<BA470>},
        {"BA510", Vocational<BA510Vocational>},
        // the origin rows, in the main survey only
        {"FA1", Vocational<FA1>, MainSurvey},
        {"FA2A", Vocational<FA2A>, MainSurvey},
        {"FA2B", Vocational<FA2B>, MainSurvey},
        {"FA4", Vocational<FA4>, MainSurvey},
        {"FA5", Vocational<FA5>, MainSurvey},
        {"GA1", Vocational<GA1>, MainSurvey},
        {"GA2", Vocational<GA2>, MainSurvey},
        {"GA3", Vocational<GA3>, MainSurvey},
        {"HA", Vocational<HA>, MainSurvey},
        {"HC", Vocational<HC>, MainSurveyOtherTrack},
        {"HB", Vocational<HB>, MainSurveyTrainingStart},
        {"HD", Vocational<HD>, MainSurveyTrainingStart},
        {"HE", Vocational<HE>, MainSurveyTrainingStart},
        {"HF", Vocational<HF>, MainSurvey},
        {"BA870", Vocational<BA870>, MainSurvey},
        {"BA960", Vocational<BA960>, MainSurvey},
        {"BA961", Vocational<BA961>, MainSurvey},
        {"BK", Vocational<BK>, MainSurvey},
        {"BM", Vocational<BM>, MainSurvey},
        {"BP1", Vocational<BP1>, MainSurvey},
        {"BP2", Vocational<BP2>, MainSurvey},
        {"BP3", Vocational<BP3>, MainSurvey},
        {"BU", Vocational<BU>, MainSurvey},
        {"E2", Vocational<E2>, MainSurvey},
        {"FA100", Vocational<FA100>, MainSurvey},
        {"FA101", Vocational<FA101>, MainSurvey},
        {"FA109", Vocational<FA109>, FA109Runs},
        {"FA115", Vocational<FA115>, MainSurvey},
        {"FA116", Vocational<FA116>, MainSurvey},
        {"FA117", Vocational<FA117>, MainSurvey},
        {"FA21", Vocational<FA21Vocational>, MainSurvey},
        {"FA31", Vocational<FA31>, MainSurvey},
        {"FA32", Vocational<FA32>, MainSurvey},
        {"FA42", Vocational<FA42>, MainSurvey},
        {"FB", Vocational<FB>, MainSurvey},
        {"FC1", Vocational<FC1>, MainSurvey},
        {"FC2", Vocational<FC2>, MainSurvey},
        {"FD1", Vocational<FD1>, MainSurvey},
        {"FD2", Vocational<FD2>, MainSurvey},
        {"FD3", Vocational<FD3>, MainSurvey},
        {"FH", Vocational<FH>, MainSurvey},
        {"FI", Vocational<FI>, MainSurvey},
        {"FJ1", Vocational<FJ1>, MainSurvey},
        {"FJ2", Vocational<FJ2>, MainSurvey},
        {"FJ3", Vocational<FJ3Vocational>, MainSurvey},
        {"FN1", Vocational<FN1>, MainSurvey},
        {"FN2", Vocational<FN2>, MainSurvey},
        {"FU1", Vocational<FU1>, MainSurvey},
        {"FU2", Vocational<FU2>, MainSurvey},
        {"FY1", Vocational<FY1>, MainSurvey},
        {"FY2", Vocational<FY2>, MainSurvey},
        {"FY3", Vocational<FY3>, MainSurvey},
        {"GB", Vocational<GB>, MainSurvey},
        {"GC", Vocational<GC>, MainSurvey},
        {"GD", Vocational<GD>, MainSurvey},
        {"GDA", Vocational<GDA>, MainSurvey},
        {"GE", Vocational<GE>, MainSurvey},
        {"GF1", Vocational<GF1>, MainSurvey},
        {"GF2", Vocational<GF2>, MainSurvey},
    };
    return checks;
}

}  // namespace surveys::kld::checks
