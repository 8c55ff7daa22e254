/*
 * Checks how a finding's error code is turned into help for the user: the open forms decide a
 * context, the context with the school kind, code, detail and explanation files decides the
 * button, and a click ends in a message or a request for a form. The fixture holds one TestApp,
 * whose form list the fake windows join and whose KVQ/ directory takes the explanation files.
 * Tables drive the context and button tests. The later tests call ExplainError and
 * ShowErrorWindow, then read the recorded messages, the requested form names and the shared
 * PlausiState.
 */
#include "errors/ErrorWindow.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "support/FakeForms.h"
#include "support/TestApp.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace errors;
using testing_support::FakeWindow;
using platform::ui::Icon;

namespace {

enum class Kind { General, Vocational, Waldorf, AdultEducation, SpecialNeeds };

// Writes all five flags on each call, so exactly one is true afterwards and no kind from an
// earlier table row survives into the next.
void setKind(core::SchoolContext& s, Kind kind)
{
    s.IsGeneralSchool = kind == Kind::General;
    s.IsVocationalCollege = kind == Kind::Vocational;
    s.IsWaldorfSchool = kind == Kind::Waldorf;
    s.IsAdultEducationCollege = kind == Kind::AdultEducation;
    s.IsSpecialNeedsSchool = kind == Kind::SpecialNeeds;
}

class ErrorWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The tests write their files under the same "KVQ/" prefix, so this path and those calls
        // have to change together.
        t.app.paths.SurveyDbDir = t.path(QStringLiteral("KVQ/"));
        // The directory exists from the start, so a case without files tests an absent file and
        // not an absent directory.
        QDir().mkpath(t.app.paths.SurveyDbDir);
    }
    // Replaces the whole set of open forms. The old fakes are destroyed before the new ones are
    // made; otherwise a form from the previous table row would still be open and could win the
    // next one.
    void open(const QStringList& names)
    {
        windows.clear();
        for (const QString& name : names)
            windows.push_back(std::make_unique<FakeWindow>(t.app.forms, name));
    }
    // Declared before the windows because members are destroyed in reverse order: the fakes, which
    // were given this app's form list, have to go first.
    testing_support::TestApp t;
    std::vector<std::unique_ptr<FakeWindow>> windows;
};

TEST_F(ErrorWindowTest, TheFirstOpenFormInTheOrderOfTestsChoosesTheExplanations)
{
    struct Case {
        QStringList open;
        ErrorWindowContext context;
    };
    // The rank of a form decides, not the sequence in which it was opened. With frmKLD323_Alter
    // opened first and frmABIERBK second the result is still Examination, and only without the
    // latter does the age form count. The last row opens two forms that belong to no context.
    const Case cases[] = {
        {{}, ErrorWindowContext::None},
        {{QStringLiteral("frmLID123")}, ErrorWindowContext::Teacher},
        // The teacher form gives way to the teaching distribution ...
        {{QStringLiteral("frmLID123"), QStringLiteral("frmUVD223BK")}, ErrorWindowContext::Teaching},
        // ... and to the class form when that is open as well.
        {{QStringLiteral("frmLID123"), QStringLiteral("frmUVD223"), QStringLiteral("frmKLD323")},
         ErrorWindowContext::Class},
        {{QStringLiteral("frmUVD223WB"), QStringLiteral("frmKLD323BK")}, ErrorWindowContext::Class},
        {{QStringLiteral("frmABIERGA"), QStringLiteral("frmSCD012A")}, ErrorWindowContext::Leavers},
        {{QStringLiteral("frmKLD323_Alter"), QStringLiteral("frmABIERBK")}, ErrorWindowContext::Examination},
        {{QStringLiteral("frmKLD323BK_Alter")}, ErrorWindowContext::AgeStructure},
        {{QStringLiteral("frmSCD011_6")}, ErrorWindowContext::SchoolData},
        {{QStringLiteral("frmInternat"), QStringLiteral("frmMigration")}, ErrorWindowContext::None},
    };
    for (const Case& c : cases) {
        open(c.open);
        EXPECT_EQ(ErrorWindowContextOf(t.app.forms), c.context) << c.open.join(u',').toStdString();
    }
}

TEST_F(ErrorWindowTest, ExplanationButtonByFormSchoolKindCodeDetailAndFiles)
{
    struct Case {
        ErrorWindowContext context;
        Kind kind;
        QString code;
        QString info;
        QStringList files;  // explanation files present (names as on disk)
        bool enabled;
        QString caption;
    };
    // The ampersand is part of the expected caption: it marks the letter after it as the access
    // key.
    const QString expl = QStringLiteral("&Erläuterungen");
    const QString control = QStringLiteral("&Kontrollanlistung");
    using C = ErrorWindowContext;
    // Neighbouring rows differ in one input to show which one decides. BC is enabled for a class
    // at a general school but not at a vocational one, and FJ3 changes with the detail alone, from
    // "5" to "5a". UKF needs its file, which is found whatever the case of its name, while KIM is
    // not helped by the file of KID. TI001 needs both a Waldorf school and its file.
    const Case cases[] = {
        {C::Teacher, Kind::General, QStringLiteral("BZ1"), {}, {}, true, expl},
        {C::Teacher, Kind::General, QStringLiteral("AD525"), {}, {}, true, control},
        {C::Teacher, Kind::General, QStringLiteral("BVH     "), {}, {}, true, control},  // trimmed
        {C::Teacher, Kind::General, QStringLiteral("BC"), {}, {}, false, expl},  // its click would open nothing
        {C::Teacher, Kind::General, QStringLiteral("CA1"), {}, {}, false, expl},
        {C::Class, Kind::General, QStringLiteral("BC"), {}, {}, true, expl},
        {C::Class, Kind::AdultEducation, QStringLiteral("BC1"), {}, {}, true, expl},
        {C::Class, Kind::Vocational, QStringLiteral("BC"), {}, {}, false, expl},
        {C::Class, Kind::Vocational, QStringLiteral("TZ"), {}, {}, true, expl},
        {C::Class, Kind::General, QStringLiteral("FJ3"), QStringLiteral("5"), {}, false, expl},
        {C::Class, Kind::General, QStringLiteral("FJ3"), QStringLiteral("5a"), {}, true, expl},
        {C::Teaching, Kind::General, QStringLiteral("UKD3"), {}, {}, true, expl},
        {C::Teaching, Kind::General, QStringLiteral("UKF"), {}, {}, false, expl},
        {C::Teaching, Kind::General, QStringLiteral("UKF"), {}, {QStringLiteral("ukf_erl.DAT")}, true, expl},
        {C::Teaching, Kind::General, QStringLiteral("KIM"), {}, {QStringLiteral("KID_Erl.dat")}, false, expl},
        {C::Teaching, Kind::General, QStringLiteral("TI001"), {}, {QStringLiteral("TI001W.dat")}, false, expl},
        {C::Teaching, Kind::Waldorf, QStringLiteral("TI001"), {}, {QStringLiteral("TI001W.dat")}, true, expl},
        {C::Teaching, Kind::Waldorf, QStringLiteral("TI001"), {}, {}, false, expl},
        {C::Leavers, Kind::General, QStringLiteral("FC61A"), {}, {}, true, expl},
        {C::Leavers, Kind::General, QStringLiteral("F12"), {}, {}, false, expl},
        {C::Examination, Kind::General, QStringLiteral("F12"), {}, {}, true, expl},
        {C::Examination, Kind::General, QStringLiteral("CA35"), {}, {}, false, expl},
        {C::AgeStructure, Kind::SpecialNeeds, QStringLiteral("CA35"), {}, {}, true, expl},
        {C::AgeStructure, Kind::Vocational, QStringLiteral("CA35"), {}, {}, false, expl},
        {C::SchoolData, Kind::General, QStringLiteral("LD"), {}, {}, true, expl},
        {C::None, Kind::General, QStringLiteral("LD"), {}, {}, false, expl},
    };
    for (const Case& c : cases) {
        // Empties the directory before each row. Without this, TI001W.dat from one row would
        // enable the button in the later Waldorf row that expects no file.
        QDir dir(t.app.paths.SurveyDbDir);
        for (const QString& f : dir.entryList(QDir::Files))
            dir.remove(f);
        for (const QString& f : c.files)
            t.writeFile(QStringLiteral("KVQ/") + f, "x\r\n");
        setKind(t.app.school, c.kind);
        const ExplanationButton b = ExplanationButtonFor(t.app, c.context, c.code, c.info);
        EXPECT_EQ(b.enabled, c.enabled) << int(c.context) << " " << c.code.toStdString();
        // The caption is checked for disabled buttons too, which keep the ordinary explanation
        // text.
        EXPECT_EQ(b.caption, c.caption) << c.code.toStdString();
    }
}

TEST_F(ErrorWindowTest, ClassColoursFollowTheRedWeaknessOption)
{
    // For class 1 the option swaps 255 for 16744703. The legend further down has to give the same
    // pair, or it would no longer match the rows it explains.
    EXPECT_EQ(ErrorClassColour(QStringLiteral("1"), false), 255u);
    EXPECT_EQ(ErrorClassColour(QStringLiteral("1"), true), 16744703u);
    EXPECT_EQ(ErrorClassColour(QStringLiteral("2"), true), 33023u);
    EXPECT_EQ(ErrorClassColour(QStringLiteral("3"), false), 65535u);
    // An unknown class and a null string give an empty optional instead of a default colour, so a
    // caller has to handle the missing value.
    EXPECT_FALSE(ErrorClassColour(QStringLiteral("4"), false).has_value());
    EXPECT_FALSE(ErrorClassColour(QString(), true).has_value());
    EXPECT_EQ(HardErrorLegendColour(true), 16744703u);
    EXPECT_EQ(HardErrorLegendColour(false), 255u);
    EXPECT_EQ(ErrorWindowStatus(2, 5), QStringLiteral("2 von 5"));
}

TEST_F(ErrorWindowTest, FileMessagesAreBuiltFromTheLinesOfTheirFiles)
{
    // Set explicitly because the expected texts below spell out this line break.
    t.app.LineBreak = QStringLiteral("\r\n");
    // Without this flag TI001 would ask for a form and run into the FAIL in the callback.
    t.app.school.IsWaldorfSchool = true;
    t.writeFile(QStringLiteral("KVQ/UKF_Erl.dat"), "EF\r\nQ2\r\n");
    t.writeFile(QStringLiteral("KVQ/kid_erl.dat"), "05a 3\r\n06b 2\r\n");
    t.writeFile(QStringLiteral("KVQ/KIM_Erl.dat"), "07c 1\r\n");
    t.writeFile(QStringLiteral("KVQ/TI001W.dat"), "0012, 5, A, 3, D\r\n0013, 5, A, 3, D\r\n");
    // Each code adds one message, so the order of this list fixes the indexes 0 to 3 used below.
    // The callback fails the test because a code explained from a file must not ask for a form.
    for (const char* code : {"UKF", "KID", "KIM", "TI001"})
        ExplainError(t.app, QString::fromLatin1(code), [](const QString&) { FAIL() << "no window"; });

    // An assertion that stops the test, since the indexed reads below would otherwise run past the
    // end of the list.
    ASSERT_EQ(t.ui.messages.size(), 4);
    // The lines of this file are joined with ", ", so EF and Q2 end without a trailing separator.
    EXPECT_EQ(t.ui.messages[0].text, QStringLiteral("Für folgende Jahrgangsstufen der SEK II\r\nsind keine weibl. "
                                                     "Teilnehmer eingetragen:\r\n\r\nEF, Q2"));
    EXPECT_EQ(t.ui.messages[0].title, QStringLiteral("Erläuterung zum Fehler UKF"));
    EXPECT_EQ(t.ui.messages[0].icon, Icon::Warning);
    // Here each file line keeps its own line: "05a 3" gets " Schüler " and a line break appended,
    // also after the last one.
    EXPECT_EQ(t.ui.messages[1].text, QStringLiteral("Für folgende Teilklassen wurden im Pflichtfach Deutsch\r\nzu wenig "
                                                     "Teilnehmer eingetragen:\r\n\r\n05a 3 Schüler \r\n06b 2 Schüler \r\n"));
    EXPECT_EQ(t.ui.messages[1].title, QStringLiteral("Erläuterung zum Fehler KID"));
    EXPECT_EQ(t.ui.messages[2].text, QStringLiteral("Für folgende Teilklassen wurden im Pflichtfach Mathematik\r\nzu "
                                                     "wenig Teilnehmer eingetragen:\r\n\r\n07c 1 Schüler \r\n"));
    EXPECT_EQ(t.ui.messages[3].text,
              QStringLiteral("Folgende Unterrichtseinheiten weisen\r\nidentische Eintragungen auf:\r\n\r\nUENR: 0012, 5, A, "
                             "3, D\r\nUENR: 0013, 5, A, 3, D\r\n"));
    EXPECT_EQ(t.ui.messages[3].title, QStringLiteral("Erläuterung zum Fehler TI001"));

    // An empty UKF file: the header lines with the last line break cut off.
    EXPECT_EQ(UpperSchoolFemaleMessage({}, QStringLiteral("\r\n")),
              QStringLiteral("Für folgende Jahrgangsstufen der SEK II\r\nsind keine weibl. Teilnehmer eingetragen:\r\n"));
    // The file's code page is 1252.
    t.writeFile(QStringLiteral("KVQ/UKF_Erl.dat"), "Q1 \xe4\r\n");
    t.ui.messages.clear();
    // An empty callback is enough, as this path requests no form.
    ExplainError(t.app, QStringLiteral("UKF"), {});
    ASSERT_EQ(t.ui.messages.size(), 1);
    // The single byte E4 is ä in that code page but is not valid UTF-8, so decoding the file as
    // UTF-8 would miss this ending.
    EXPECT_TRUE(t.ui.messages[0].text.endsWith(QStringLiteral("Q1 ä")));
}

TEST_F(ErrorWindowTest, ClickHandsTheCodeOnOrReportsAFileThatIsGone)
{
    QStringList shown;
    const auto show = [&](const QString& form) { shown.append(form); };
    // A reference into the app's state, so the values read later are those the calls have just
    // written.
    plausi::PlausiState& state = plausi::State(t.app);

    // UKD2 takes a route of its own: it fills a different state field from CA1 and opens the
    // reconciliation form.
    ExplainError(t.app, QStringLiteral("UKD2"), show);
    EXPECT_EQ(state.ReconciliationErrorCode, QStringLiteral("UKD2"));
    ExplainError(t.app, QStringLiteral("CA1     "), show);
    EXPECT_EQ(state.ExplainedErrorCode, QStringLiteral("CA1     "));  // as stored
    EXPECT_EQ(shown, (QStringList{QStringLiteral("frmAbgleichKLDUVD"), QStringLiteral("frmErläuterungen")}));

    // The file was deleted after the row became current.
    ExplainError(t.app, QStringLiteral("KIM"), show);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_TRUE(t.ui.messages[0].text.contains(QStringLiteral("KIM_Erl.dat"))) << t.ui.messages[0].text.toStdString();
    // Still two entries: the missing file led to a message and to no form request.
    EXPECT_EQ(shown.size(), 2);

    // Without a loaded error window the caller's request opens one.
    ShowErrorWindow(t.app, 8, QStringLiteral("KLD-Gesamtfehler"), show);
    EXPECT_EQ(shown.last(), QStringLiteral("frmFehler"));
    EXPECT_EQ(state.CurrentBeleg, 8);
    EXPECT_EQ(state.CurrentCheckId, QStringLiteral("KLD-Gesamtfehler"));

    // TI001 is a file code only at Waldorf schools.
    t.app.school.IsWaldorfSchool = false;
    ExplainError(t.app, QStringLiteral("TI001"), show);
    // The last entry was frmFehler before this call, so the check can only pass if the call added
    // a new request.
    EXPECT_EQ(shown.last(), QStringLiteral("frmErläuterungen"));
}

}  // namespace
