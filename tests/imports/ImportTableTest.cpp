/*
 * Checks the rules behind the window that shows an import table: which query, caption and order
 * belong to a kind, how its columns are laid out, which column a search uses, and what the delete
 * questions and the toolbar say. All of them turn plain values into plain values, so no database
 * or window is set up.
 */
#include "imports/ImportTable.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

TEST(ImportTableTest, KindsTablesCaptionsAndDefaultOrders)
{
    // Each order begins with a blank, so it can be appended to the base query as it stands.
    const struct {
        int kind;
        const char16_t* base;
        const char16_t* caption;
        const char16_t* order;
    } cases[] = {
        {0, u"SELECT * FROM SIM", u"SIM", u" order by LfdNr"},
        {1, u"SELECT * FROM UVD", u"UVD", u" order by SatzNr"},
        {2, u"SELECT * FROM ABI", u"ABI", u" ORDER BY Val(IDNR)"},
        {4, u"SELECT * FROM ADRESSEN", u"ADRESSEN", u" order by Adressmerkmal"},
        {9, u"SELECT * FROM Protokoll", u"", u" order by satz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const auto table = imports::ImportTableFor(c.kind);
        ASSERT_TRUE(table.has_value());
        EXPECT_EQ(imports::ImportTableBaseQuery(*table), QString::fromUtf16(c.base));
        EXPECT_EQ(table->caption, QString::fromUtf16(c.caption));
        EXPECT_EQ(table->defaultOrder, QString::fromUtf16(c.order));
    }
    // A kind without a table gives an empty optional, which must be tested before it is
    // dereferenced.
    EXPECT_FALSE(imports::ImportTableFor(3).has_value());
}

// "Satz" 650 wide first; the others by their trimmed name, at least 1000;
// three fields hidden wherever they stand, the first one too.
TEST(ImportTableTest, ColumnLayouts)
{
    const auto layouts = imports::ImportColumnLayouts(
        {u"Adressmerkmal"_s, u"LfdNr"_s, u"Verkehrssprache"_s, u" Gliederung "_s, u"koopklasse"_s, u"Aussiedler"_s,
         u"Massnahmentraeger"_s});
    const struct {
        const char16_t* caption;
        int twips;
        // The widths fit 113.4 twips a character: 15 for "Verkehrssprache" make 1701, 17 for
        // "Massnahmentraeger" 1927.8, rounded to 1928. "LfdNr" would get 567 and is raised to
        // 1000. " Gliederung " is measured as 10 characters, yet its caption keeps the blanks.
        bool visible;
    } expected[] = {{u"Satz", 650, false},         {u"LfdNr", 1000, true},        {u"Verkehrssprache", 1701, true},
                    {u" Gliederung ", 1134, true}, {u"koopklasse", 1134, false},  {u"Aussiedler", 1134, false},
                    {u"Massnahmentraeger", 1928, true}};
    ASSERT_EQ(layouts.size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layouts.at(i).caption, QString::fromUtf16(expected[i].caption));
        EXPECT_EQ(layouts.at(i).widthTwips, expected[i].twips);
        EXPECT_EQ(layouts.at(i).visible, expected[i].visible);
    }
}

TEST(ImportTableTest, TheSearchColumnFollowsTheFirstFieldOfTheOrder)
{
    const QStringList fields{u"SatzNr"_s, u"LfdNr"_s, u"Klasse"_s, u"IDNR"_s};
    // The number is the field's place in the list, counted from 0. Brackets, a direction and Val()
    // around the name are ignored, so "Val(IDNR)" gives 3; a field not in the list and an empty
    // order both give -1.
    const std::pair<const char16_t*, int> cases[] = {
        {u" ORDER BY [Klasse] DESC", 2}, {u" order by LfdNr", 1},       {u" ORDER BY Val(IDNR)", 3},
        {u" ORDER BY [SatzNr] ASC", 0},  {u" order by Adressmerkmal", -1}, {u"", -1},
    };
    for (const auto& [order, column] : cases)
        EXPECT_EQ(imports::SearchColumnOfOrder(QString::fromUtf16(order), fields), column)
            << QString::fromUtf16(order).toStdString();
}

TEST(ImportTableTest, DeleteQuestionsAndToolbar)
{
    const auto one = imports::DeleteImportRowsQuestion(1);
    EXPECT_EQ(one.text, u"Satz löschen?"_s);
    EXPECT_EQ(one.title, u"Satz löschen"_s);
    EXPECT_EQ(one.buttons, platform::ui::Buttons::YesNo);
    EXPECT_EQ(one.icon, platform::ui::Icon::Question);
    const auto three = imports::DeleteImportRowsQuestion(3);
    EXPECT_EQ(three.text, u"Achtung!\r\nEs sind 3 Sätze selektiert.\r\n\r\nAlle selektierten Sätze löschen?"_s);
    EXPECT_EQ(three.title, u"Sätze löschen"_s);

    QStringList keys;
    // Key, tip and visibility are joined into one text, so a single comparison also covers the
    // order of the buttons.
    for (const auto& k : imports::ImportToolbarKeys())
        keys.append(k.key + u'|' + k.tip + (k.visible ? u"" : u"|hidden"));
    EXPECT_EQ(keys, (QStringList{u"Exit|interne Importtabelle schließen"_s, u"Sort|Standardsortierung"_s,
                                 u"Filter|Filterleiste ein- / ausschalten"_s, u"FilterAus|Filter ausschalten"_s,
                                 u"Info|Informationen|hidden"_s}));
}

}  // namespace
