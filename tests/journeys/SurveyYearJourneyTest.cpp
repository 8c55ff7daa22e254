/*
 * Walks from login through the survey menus to the class data form and prints the menu tree, the
 * message boxes and the active window's grids to standard error. The one assertion in the test
 * body follows the login; the rest is output to read.
 */
#include "support/Journey.h"

#include "core/App.h"
#include "platform/grid/qt/DataGrid.h"

#include <QMainWindow>
#include <QWidget>

#include <gtest/gtest.h>

#include <iostream>

using testing_support::Journey;

namespace {

// Goes depth first, with a fresh copy of the path for each item, so siblings never see each
// other's entries.
void dump(Journey& j, const QStringList& path, int depth = 0)
{
    for (const QString& item : j.menuItems(path)) {
        std::cerr << std::string(depth * 2, ' ') << item.toStdString() << "\n";
        QStringList sub = path;
        sub.append(item);
        // Items at depth 4 are still printed, indented eight spaces, but not opened: five levels
        // at most.
        if (depth < 4)
            dump(j, sub, depth + 1);
    }
}

TEST(SurveyYearJourney, Probe)
{
    Journey j;
    // The answers are registered before the login that is to meet these boxes.
    j.expectBox(QStringLiteral("Ja"), QStringLiteral("Schlüssel"));
    j.expectBox(QStringLiteral("OK"), QStringLiteral("erfolgreich"));
    j.logIn(QStringLiteral("100002"));
    ASSERT_FALSE(HasFatalFailure());
    j.menu({QStringLiteral("Anwendung starten"), QStringLiteral("Erhebung Ferlunko (KVQPC)")});
    j.expectBox(QStringLiteral("Fortfahren"), QStringLiteral("keine Angaben"));
    j.menu({QStringLiteral("Erhebung"), QStringLiteral("Haupterhebung 2023")});
    for (const auto& b : j.takeBoxes())
        std::cerr << "box " << b.title.toStdString() << ": " << b.text.toStdString() << "\n";
    dump(j, {});
    j.menu({QStringLiteral("Belege"), QStringLiteral("KLD323 - Klassendaten")});
    QWidget* w = j.activeChild();
    std::cerr << "active: " << (w ? w->objectName().toStdString() : "none") << "\n";
    for (auto* g : j.grids(w))
        std::cerr << " grid " << g->objectName().toStdString() << " rows " << g->rowCount() << "\n";
    // The same listing again, now after the class data form was chosen, to compare with the first.
    dump(j, {});
    j.quit();
    for (const auto& b : j.takeBoxes())
        std::cerr << "box " << b.title.toStdString() << ": " << b.text.toStdString() << "\n";
}

}  // namespace
