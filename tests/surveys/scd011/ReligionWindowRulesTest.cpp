/*
 * Checks the group captions, column headings and filter pick lists that depend on the kind of
 * school, without opening a survey window or inserting rows. A test builds an application over a
 * scripted message service, has SetSchoolKind fill the school context and hands that context to
 * the rule functions. Calling SetSchoolKind again replaces the whole context, so one test can go
 * through several school forms. Caption lists are flattened into one string first, so a single
 * comparison covers order, text and column names.
 */
#include "SchoolDataFixture.h"

#include "core/App.h"
#include "platform/ui/ScriptedMessageService.h"
#include "surveys/scd011/ReligionWindowRules.h"

using namespace surveys::scd011;
using namespace scd011_testing;

namespace {

// The captions of one grid as "label=text[columns]" joined by blanks.
QString CaptionsOf(const core::SchoolContext& school, bool alevi, int grid)
{
    QStringList parts;
    // A line break in a caption becomes '|', which keeps it visible in the expected strings:
    // "Mennon." and "BG ZLT*)" with two breaks between them come out as "Mennon.||BG ZLT*)".
    for (const ReligionGroupCaption& c : ReligionGroupCaptions(school, alevi, grid))
        parts << c.label + u'=' + QString(c.text).replace(u'\n', u'|') + u'[' + c.columns.join(u',') + u']';
    return parts.join(u' ');
}

TEST(ReligionGroupCaptionsTest, TheKeyCaptionsFollowTheSchoolKind)
{
    const struct {
        // The trailing blank in "S " and "G " matters: SetSchoolKind compares the whole text, so
        // "S" alone would count as a general school.
        const char* form;
        bool compound;
        bool alevi;
        int grid;
        const char* keys;  // the captions before the first pair
    } cases[] = {
        {"BK", false, true, 1, "Label1=Schulgl.[S42SL] Label2=FöSwPkt[S42FSP]"},
        {"S ", false, true, 1, "Label1=FöSwPkt[S42FSP]"},
        {"FW", false, true, 1, "Label1=Schulf.[S42FSP]"},
        {"GY", false, true, 1, "Label1=Jahrg.[S42SL]"},
        {"G ", true, true, 1, "Label1=Jahrg.[S42SL] Label2=Schulgl.[S42SGL]"},
        {"G ", true, false, 1, "Label1=Jahrg.[S42SL] Label2=Gliederung[S42SGL]"},
        {"G ", true, false, 2, "Label13=Jahrg.[S42SL] Label14=Schulgl.[S42SGL]"},
        {"BK", false, true, 2, "Label13=Schulgl.[S42SL] Label14=FöSwPkt[S42FSP]"},
        {"BK", false, true, 3, "Label17=Schulgl.[S42SL] Label18=FöSwPkt[S42FSP]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.form << " grid " << c.grid << " alevi " << c.alevi);
        platform::ui::ScriptedMessageService ui;
        core::App app(ui);
        SetSchoolKind(app, QStringLiteral("100001"), QString::fromLatin1(c.form), c.compound);
        const QString all = CaptionsOf(app.school, c.alevi, c.grid);
        // The expected captions hold umlauts, so they are read as UTF-8; as Latin-1 an "ö" would
        // become two characters.
        const QString keys = QString::fromUtf8(c.keys);
        // The blank added to the keys makes the match end at a caption boundary and also demands
        // that at least one pair caption follows.
        EXPECT_TRUE(all.startsWith(keys + u' ')) << all.toStdString();
        // The key captions are all that stand over key columns.
        const QString rest = all.mid(keys.size());
        // The brackets limit the match to captions over that one column. An extra
        // "Schulgl.[S42SL]" after Label1 of form "S " would pass the check of the beginning but
        // fail here.
        for (const char16_t* key : {u"[S42SL]", u"[S42FSP]", u"[S42SGL]"})
            EXPECT_FALSE(rest.contains(QString::fromUtf16(key))) << all.toStdString();
    }
}

TEST(ReligionGroupCaptionsTest, EachPairHasItsCaptionAndTheAleviPairOnlyWithTheOption)
{
    platform::ui::ScriptedMessageService ui;
    core::App app(ui);
    SetSchoolKind(app, QStringLiteral("100001"), QStringLiteral("GY"));
    // The whole text is compared, so a missing, added or reordered caption fails. The second
    // column of a pair is the first with W added, except for the last pair, S42KLDZ and S42KLDW.
    EXPECT_EQ(CaptionsOf(app.school, true, 1),
              u"Label1=Jahrg.[S42SL] Label3=Evang.[S4222,S4222W] Label4=Kath.[S4223,S4223W] "
              u"Label5=Jüdisch[S4224,S4224W] Label6=Orthodox[S4225,S4225W] Label7=Syr. -orth.[S4226,S4226W] "
              u"Label8=Islamisch[S4227,S4227W] Label8a=Alevitisch[S4239,S4239W] "
              u"Label8B=Mennon.||BG ZLT*)[S4250,S4250W] Label9=Andere[S4228,S4228W] "
              u"Label10=Ohne Bek.[S4229,S4229W] Label11=Insgesamt[S4231,S4231W] Label12=Laut KLD[S42KLDZ,S42KLDW]");
    EXPECT_FALSE(CaptionsOf(app.school, false, 1).contains(u"Label8a"));
    // Only the end is compared here, since the key captions in front of the pairs have their own
    // test above.
    EXPECT_TRUE(CaptionsOf(app.school, true, 2).endsWith(u"Label15=Abm. evang.[S4235,S4235W] "
                                                         u"Label16=Abm. kath.[S4236,S4236W]"));
    SetSchoolKind(app, QStringLiteral("100005"), QStringLiteral("BK"));
    EXPECT_TRUE(CaptionsOf(app.school, true, 3).endsWith(u"Label19=evangelisch[S4237,S4237W] "
                                                         u"Label20=katholisch[S4238,S4238W]"));
}

TEST(ReligionGroupCaptionsTest, TheColumnsThemselvesCarryOnlyZAndW)
{
    platform::ui::ScriptedMessageService ui;
    core::App app(ui);
    SetSchoolKind(app, QStringLiteral("100005"), QStringLiteral("BK"));
    const surveys::common::ColumnTable t = ReligionGrid1Columns(app.school, true);
    ASSERT_NE(t.column(QStringLiteral("S4222")), nullptr);
    EXPECT_EQ(t.column(QStringLiteral("S4222"))->caption, QStringList{QStringLiteral("z")});
    EXPECT_EQ(t.column(QStringLiteral("S4222W"))->caption, QStringList{QStringLiteral("w")});
    // Joining the parts accepts both an empty list and a list of empty texts as a blank heading.
    EXPECT_TRUE(t.column(QStringLiteral("S42SL"))->caption.join(QString()).isEmpty());
    EXPECT_EQ(SortHintMessage().text, u"Für die Sortierung bitte eine Zeile tiefer klicken. z.b. \"w\" oder \"z\" ");
    EXPECT_EQ(SortHintMessage().buttons, platform::ui::Buttons::Ok);
    EXPECT_TRUE(SortHintMessage().title.isEmpty());
}

TEST(ReligionFilterListTest, TheKeyFilterCellsOfferTheirListsBySchoolKind)
{
    platform::ui::ScriptedMessageService ui;
    core::App app(ui);
    // General schools: every grade of the school form, whatever the school.
    SetSchoolKind(app, QStringLiteral("100001"), QStringLiteral("GY"));
    platform::grid::PickList list = ReligionFilterListOf(app.school, QStringLiteral("S42SL"));
    EXPECT_TRUE(list.statement.contains(u"FROM ZulJahrgänge"));
    EXPECT_FALSE(list.statement.contains(u"SNR"));
    // The school form is the one bound parameter, so two schools of the same form get the same
    // list.
    EXPECT_EQ(list.params, QVariantList{QStringLiteral("GY")});
    EXPECT_TRUE(ReligionFilterListOf(app.school, QStringLiteral("S42FSP")).statement.isEmpty());
    EXPECT_TRUE(ReligionFilterListOf(app.school, QStringLiteral("S4222")).items.isEmpty());
    // Vocational colleges and special-needs schools: the entry lists.
    SetSchoolKind(app, QStringLiteral("100005"), QStringLiteral("BK"));
    for (const char* column : {"S42SL", "S42FSP"}) {
        const QString c = QString::fromLatin1(column);
        EXPECT_EQ(ReligionFilterListOf(app.school, c).statement, ReligionKeyListOf(app.school, c).statement);
        // Without this check two empty statements would count as equal in the comparison above.
        EXPECT_FALSE(ReligionFilterListOf(app.school, c).statement.isEmpty());
    }
    // Waldorf schools: the four areas, the first column taken and not shown.
    SetSchoolKind(app, QStringLiteral("100007"), QStringLiteral("FW"));
    list = ReligionFilterListOf(app.school, QStringLiteral("S42FSP"));
    EXPECT_TRUE(list.statement.isEmpty());
    ASSERT_EQ(list.items.size(), 4);
    // Tabs split an entry into three columns that match the three widths below: "B" is taken, "B "
    // is shown, and the description follows.
    EXPECT_EQ(list.items.at(2), u"B\tB \tBerufsbildender Bereich");
    EXPECT_EQ(list.boundColumn, 0);
    EXPECT_EQ(list.columnWidthsTwips, (QVector<int>{0, 250, 1000}));
    EXPECT_EQ(list.listWidthTwips, 3000);
}

}  // namespace
