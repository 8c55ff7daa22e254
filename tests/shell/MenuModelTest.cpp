/*
 * Checks the menu model on two trees: a nine-row table for the rules of structure, visibility and
 * batches, and the real main menu for its names, captions, shortcuts and initial visibility. The
 * model is built from a flat table with depth numbers and is then addressed by item name. It keeps
 * an item's own visibility apart from whether the item is really shown, which also depends on the
 * menus above. Changes may empty a menu, which then hides itself, and are announced to a listener,
 * singly or once per batch. The last test hides and restores the main menus through
 * HiddenMainMenus.
 */
#include "shell/HiddenMainMenus.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuModel.h"
#include "core/App.h"
#include "surveys/sheets/SheetWindowRules.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using shell::MenuModel;
using shell::MenuNodeDef;
using shell::MenuNodeKind;

namespace {

// The first number is the depth, and a row belongs to the nearest earlier row that is one level
// higher. So a2 with depth 1, coming after y with depth 2, goes back under mnoA. The optional
// fields at the end are shortcut, hidden at design and checkable: y starts hidden, b1 can be
// ticked. Separators need a name as well, as they are listed among the children.
constexpr MenuNodeDef kSmallTree[] = {
    {0, MenuNodeKind::Menu, u"mnoA", u"A"},
    {1, MenuNodeKind::Command, u"a1", u"Eins", "Ctrl+E"},
    {1, MenuNodeKind::Separator, u"sepA"},
    {1, MenuNodeKind::Menu, u"subA", u"Unter"},
    {2, MenuNodeKind::Command, u"x", u"X"},
    {2, MenuNodeKind::Command, u"y", u"Y", "", true},
    {1, MenuNodeKind::Command, u"a2", u"Zwei"},
    {0, MenuNodeKind::Menu, u"mnoB", u"B"},
    {1, MenuNodeKind::Command, u"b1", u"Schalter", "", false, true},
};

TEST(MenuModelTest, TheTableBecomesATree)
{
    const MenuModel m(kSmallTree);
    EXPECT_EQ(m.topLevelMenus(), (QStringList{QStringLiteral("mnoA"), QStringLiteral("mnoB")}));
    EXPECT_EQ(m.children(QStringLiteral("mnoA")),
              (QStringList{QStringLiteral("a1"), QStringLiteral("sepA"), QStringLiteral("subA"), QStringLiteral("a2")}));
    // children() lists y although it is hidden at design; visibleChildren() leaves it out.
    EXPECT_EQ(m.children(QStringLiteral("subA")), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
    EXPECT_EQ(m.parentOf(QStringLiteral("y")), QStringLiteral("subA"));
    // A top-level menu answers with an empty name, since nothing lies above it.
    EXPECT_EQ(m.parentOf(QStringLiteral("mnoB")), QString());
    EXPECT_EQ(m.kind(QStringLiteral("sepA")), MenuNodeKind::Separator);
    EXPECT_EQ(m.shortcut(QStringLiteral("a1")), QStringLiteral("Ctrl+E"));
    EXPECT_TRUE(m.isCheckable(QStringLiteral("b1")));
    EXPECT_FALSE(m.isCheckable(QStringLiteral("a1")));
    EXPECT_FALSE(m.IsVisible(QStringLiteral("y")));  // hidden at design
    EXPECT_EQ(m.visibleChildren(QStringLiteral("subA")), QStringList{QStringLiteral("x")});
}

// Hiding a menu does not write to the items below it. That is why a single Show on the menu is
// enough to bring them back as they were.
TEST(MenuModelTest, AnItemIsShownOnlyWhileEveryMenuAboveIsVisible)
{
    MenuModel m(kSmallTree);
    m.Hide(QStringLiteral("mnoA"));
    EXPECT_TRUE(m.IsVisible(QStringLiteral("x")));  // its own setting is kept
    EXPECT_FALSE(m.IsShown(QStringLiteral("x")));
    m.Show(QStringLiteral("mnoA"));
    EXPECT_TRUE(m.IsShown(QStringLiteral("x")));
}

TEST(MenuModelTest, AMenuWhoseItemsAreAllHiddenIsHiddenItself)
{
    MenuModel m(kSmallTree);
    // One call is enough to empty subA, because y is hidden from the start.
    m.Hide(QStringLiteral("x"));
    // The submenu has no visible item left; separators do not count.
    EXPECT_FALSE(m.IsVisible(QStringLiteral("subA")));
    // mnoA still has a1 and a2, so the hiding stops at the submenu.
    EXPECT_TRUE(m.IsVisible(QStringLiteral("mnoA")));
    m.Hide(QStringLiteral("a1"));
    m.Hide(QStringLiteral("a2"));
    // With the submenu gone the menu above is empty as well.
    EXPECT_FALSE(m.IsVisible(QStringLiteral("mnoA")));
    // An item shown again does not bring its menu back; the menu comes back
    // when a rule shows it.
    m.Show(QStringLiteral("x"));
    EXPECT_FALSE(m.IsVisible(QStringLiteral("subA")));
    // Both menus have to be shown by name, the inner one first, so that mnoA has a visible item
    // again by the time its turn comes.
    m.Show(QStringLiteral("subA"));
    m.Show(QStringLiteral("mnoA"));
    EXPECT_TRUE(m.IsShown(QStringLiteral("x")));
}

// Rules often hide one item and show its neighbour. Without a batch the menu would hide itself in
// between, and showing the neighbour would not bring it back.
TEST(MenuModelTest, ABatchSettlesOnceAtItsEnd)
{
    MenuModel m(kSmallTree);
    int announced = 0;
    m.setChangeListener([&] { ++announced; });
    {
        // A batch lasts as long as its object, so the braces decide when the changes are settled.
        MenuModel::Batch outer(m);
        m.Hide(QStringLiteral("x"));
        {
            // The end of the inner batch must not settle anything. At that point x and y are both
            // hidden, so subA would be hidden for good and the later Show of y would come too
            // late.
            MenuModel::Batch inner(m);
            m.SetEnabled(QStringLiteral("a1"), false);
        }
        // Within the batch the submenu is empty for a moment, and stays.
        m.Show(QStringLiteral("y"));
        EXPECT_EQ(announced, 0);
    }
    // Three changes, on x, a1 and y, lead to one announcement when the outer batch ends.
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(m.IsVisible(QStringLiteral("subA")));
    EXPECT_FALSE(m.IsEnabled(QStringLiteral("a1")));

    // Setting what is already set announces nothing.
    m.Show(QStringLiteral("y"));
    EXPECT_EQ(announced, 1);
    m.SetChecked(QStringLiteral("b1"), true);
    m.SetCaption(QStringLiteral("mnoA"), QStringLiteral("Neu"));
    // Outside a batch each real change is announced at once: one so far, plus the tick and the
    // caption, makes three.
    EXPECT_EQ(announced, 3);
    EXPECT_TRUE(m.IsChecked(QStringLiteral("b1")));
    EXPECT_EQ(m.Caption(QStringLiteral("mnoA")), QStringLiteral("Neu"));
}

// Setters ignore an unknown name and getters answer false or empty. A misspelt name therefore
// causes no error at run time, which is why the tests of the real tree check names with care.
TEST(MenuModelTest, AnUnknownNameChangesNothing)
{
    MenuModel m(kSmallTree);
    m.Hide(QStringLiteral("gibtsnicht"));
    EXPECT_FALSE(m.contains(QStringLiteral("gibtsnicht")));
    EXPECT_FALSE(m.IsVisible(QStringLiteral("gibtsnicht")));
    EXPECT_FALSE(m.IsShown(QStringLiteral("gibtsnicht")));
    EXPECT_EQ(m.Caption(QStringLiteral("gibtsnicht")), QString());
}

TEST(MainMenuTreeTest, FifteenTopLevelMenusInMenuBarOrder)
{
    const MenuModel m(shell::MainMenuTree());
    const QStringList names = m.topLevelMenus();
    QStringList captions;
    for (const QString& n : names)
        captions.append(m.Caption(n));
    // Names and not captions identify a menu: four menus are captioned Datei and two Bearbeiten,
    // and the levels choose among them.
    EXPECT_EQ(names, (QStringList{u"mnoDateiSD"_s, u"mnoDateiAD"_s, u"mnoDateiGD"_s, u"mnoDateiB"_s,
                                  u"mnoErhebung"_s, u"mnoFachabteilung"_s, u"mnoBelege"_s, u"mnoExtras"_s,
                                  u"mnoOptionen"_s, u"mnoBearbeiten"_s, u"mnoBearbeitenBK"_s, u"mnoPruefen"_s,
                                  u"mnoSummen"_s, u"mnoFolgezeilen"_s, u"mnoHilfe"_s}));
    EXPECT_EQ(captions, (QStringList{u"Datei"_s, u"Datei"_s, u"Datei"_s, u"Datei"_s, u"Anwendung starten"_s,
                                     u"Fachabteilung"_s, u"Belege"_s, u"Extras"_s, u"Optionen"_s,
                                     u"Bearbeiten"_s, u"Bearbeiten"_s, u"Prüfen"_s, u"Summen"_s,
                                     u"Folgezeilen"_s, u"Hilfe"_s}));
    // A duplicate would make the set smaller than the list. Names must be unique because they are
    // the sole key by which the calls here reach an item.
    EXPECT_EQ(QSet<QString>(m.names().begin(), m.names().end()).size(), m.names().size()) << "names are unique";
}

TEST(MainMenuTreeTest, ItemsKeepTheirCaptionsShortcutsAndPlaces)
{
    const MenuModel m(shell::MainMenuTree());
    struct Case {
        const char16_t* item;
        const char16_t* parent;
        const char16_t* caption;
        const char* shortcut;
    };
    // Captions are compared letter for letter. An empty shortcut means that the item has none:
    // "Alle Datensätze markieren" stands in both edit menus, but Ctrl+A belongs to the one in
    // mnoBearbeiten.
    const Case cases[] = {
        {u"mnuDateiSDProgrammBeenden", u"mnoDateiSD", u"Programm beenden", "Ctrl+E"},
        {u"mnuHauptBelegDrucken", u"mnoDruckenBeleg", u"Beleg drucken", "Ctrl+D"},
        {u"mnuKVQPC", u"mnoErhebung", u"Erhebung Ferlunko (KVQPC)", "Ctrl+P"},
        {u"mnuErhHaupterhebung", u"mnoErhebung", u"Haupterhebung 2023", "Ctrl+H"},
        {u"telvan", u"mnoErhebung", u"Wiltrava Auswertungen", "Ctrl+U"},
        {u"mnuOptVerzeichnisse", u"mnoOptionen", u"Verzeichnisse", "Ctrl+V"},
        {u"mnuDatensätze", u"mnoBearbeiten", u"Alle Datensätze markieren", "Ctrl+A"},
        {u"mnuPruefungGesamt", u"mnoPruefen", u"Gesamtprüfung", "Ctrl+G"},
        {u"mnuPruefungSatz", u"mnoPruefen", u"Satz prüfen", "Ctrl+S"},
        {u"mnuPruefungBeleg", u"mnoPruefen", u"Beleg prüfen", "Ctrl+B"},
        {u"mnuHilfeSchulverzeichnis", u"mnoHilfe", u"Schulverzeichnis", "Ctrl+Z"},
        {u"mnuHilfeInfo", u"mnoHilfe", u"Info...", "Ctrl+I"},
        {u"mnuBelegWeitereAlter", u"mnuBelegWeitereBelege", u"Altersstrukur", ""},
        {u"mnoKlassenStd", u"mnoSummen", u"Stundensumme Klasssen", ""},
        {u"mnuPruefungBerichtohne", u"mnuPruefungBericht", u"ohne Fehlerbeschreibung", ""},
        {u"mnuabifach", u"mnuabifachkombi", u"Abiturfächer", ""},
        {u"mnuHilfeSchluesselDruck", u"mnoDrucken", u"Schlüsseltabellen drucken", ""},
        {u"mnoDrucken", u"mnoDateiGD", u"Drucken", ""},
        {u"mnuDateiGDImportSchülerSIM", u"mnuDateiGDImportSchüler", u"SIM.TXT", ""},
        {u"nmuDatensätze2", u"mnoBearbeitenBK", u"Alle Datensätze markieren", ""},
        {u"mnuÜbersichtPL", u"mnoFachabteilung", u"Gesamtfehleranzeige", ""},
    };
    for (const Case& c : cases) {
        const QString item = QString::fromUtf16(c.item);
        SCOPED_TRACE(item.toStdString());
        EXPECT_EQ(m.parentOf(item), QString::fromUtf16(c.parent));
        EXPECT_EQ(m.Caption(item), QString::fromUtf16(c.caption));
        EXPECT_EQ(m.shortcut(item), QString::fromLatin1(c.shortcut));
    }
    // The activation of the main window ticks these three according to the options, so they must
    // be able to carry a tick.
    for (const char16_t* option : {u"mnuOptDatenSichern", u"mnuOptUnterrichtInMin", u"mnuOptFarbe"})
        EXPECT_TRUE(m.isCheckable(QString::fromUtf16(option)));
}

TEST(MainMenuTreeTest, TheItemsHiddenAtDesign)
{
    const MenuModel m(shell::MainMenuTree());
    QStringList hidden;
    // Collects in the order of names(), and the comparison respects that order; a further item
    // hidden at design has to be added to the expected list at its proper place.
    for (const QString& n : m.names()) {
        if (!m.IsVisible(n))
            hidden.append(n);
    }
    EXPECT_EQ(hidden, (QStringList{u"mnuStrSTNR"_s, u"mnuSTNReinfügen"_s, u"mnuSTNReinfügen2"_s,
                                   u"mnuStrSTNRBK"_s, u"mnuSTNReinfügenBK"_s, u"mnuSTNReinfügenBK2"_s,
                                   u"mnustr55"_s, u"mnuStichtag"_s, u"mnuSortGrundschulen"_s,
                                   u"mnuHSNRSelektieren"_s, u"mnuStr51"_s, u"mnuSortGemeinden"_s,
                                   u"mnuOrtSelektieren"_s, u"mnuStr51a"_s}));
}

// The items a sheet window shows while it is open are items of the main
// window, so the window's switch reaches them.
TEST(MainMenuTreeTest, TheSheetWindowsItemsExist)
{
    // The model would silently ignore a name it does not know, so a wrong entry in the window
    // parameters would show up merely as an item that never appears.
    const MenuModel m(shell::MainMenuTree());
    core::SchoolContext school;
    // The parameters are built from the school, so both settings are tried in case the item lists
    // differ.
    for (const bool vocational : {false, true}) {
        school.IsVocationalCollege = vocational;
        for (const auto& p : {surveys::sheets::ResidenceWindowParameters(school),
                              surveys::sheets::AgeStructureWindowParameters(school)})
            for (const QString& item : p.menuItems)
                EXPECT_TRUE(m.contains(item)) << item.toStdString();
    }
    EXPECT_TRUE(m.contains(u"mnuStr51a"_s));
}

TEST(HiddenMainMenus, TheMainMenusGetBackTheVisibilityTheyHad)
{
    shell::MenuModel menu(shell::MainMenuTree());
    // The seven menus that hide() takes away. The expressions below give them mixed states, with
    // three hidden and four visible, so that restoring can be told from simply showing all.
    const QStringList hiddenMenus = {QStringLiteral("mnoDateiSD"), QStringLiteral("mnoDateiAD"),
                                     QStringLiteral("mnoDateiGD"), QStringLiteral("mnoDateiB"),
                                     QStringLiteral("mnoErhebung"), QStringLiteral("mnoFachabteilung"),
                                     QStringLiteral("mnoHilfe")};
    // The start level of the department mode: one Datei menu of four.
    for (const QString& m : hiddenMenus)
        menu.SetVisible(m, m != u"mnoDateiAD" && m != u"mnoDateiGD" && m != u"mnoDateiB");
    menu.Show(QStringLiteral("mnoBelege"));

    shell::HiddenMainMenus hidden;
    // The visibility has to be noted before the menus are hidden, as the model itself keeps no
    // earlier state.
    hidden.hide(menu);
    EXPECT_TRUE(hidden.active());
    for (const QString& m : hiddenMenus)
        EXPECT_FALSE(menu.IsVisible(m)) << m.toStdString();
    EXPECT_TRUE(menu.IsVisible(QStringLiteral("mnoBelege")));  // other menus are left alone

    // Brings back what was noted: mnoDateiSD becomes visible, mnoDateiAD stays hidden. Showing all
    // seven would put four Datei menus side by side.
    hidden.restore(menu);
    EXPECT_FALSE(hidden.active());
    for (const QString& m : hiddenMenus)
        EXPECT_EQ(menu.IsVisible(m), m != u"mnoDateiAD" && m != u"mnoDateiGD" && m != u"mnoDateiB") << m.toStdString();
}

}  // namespace
