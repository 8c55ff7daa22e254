/*
 * Stands in for the program's windows while an import runs: no window is touched, each override
 * appends one line to calls, so a test can check what was set and in which order. The last tick
 * and the last bound statement with its parameters are kept as values besides. Nothing here
 * empties the record between two runs.
 */
#pragma once

#include "imports/ImportWindows.h"

#include <QStringList>

namespace testing_support {

// The main window and survey windows as the imports see them: every call
// recorded as one line of text.
class FakeImportWindows : public imports::ImportWindows {
public:
    void SetMinuteModelTick(bool ticked) override
    {
        tick = ticked;
        calls.append(QStringLiteral("tick %1").arg(ticked ? QStringLiteral("on") : QStringLiteral("off")));
    }
    void SetColumnVisible(const QString& form, const QString& grid, const QString& column, bool visible) override
    {
        calls.append(QStringLiteral("%1.%2.%3 %4").arg(form, grid, column, visible ? QStringLiteral("shown") : QStringLiteral("hidden")));
    }
    void SetColumnCaption(const QString& form, const QString& grid, const QString& column, const QString& caption) override
    {
        // Works on a copy because replace changes a string in place. A caption "Std\r\nWoche" thus
        // stays one entry, ending in "caption Std|Woche".
        calls.append(QStringLiteral("%1.%2.%3 caption %4").arg(form, grid, column, QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("|"))));
    }
    void SetGridCaption(const QString& form, const QString& grid, const QString& caption) override
    {
        calls.append(QStringLiteral("%1.%2 caption %3").arg(form, grid, caption));
    }
    void BindGrid(const QString& form, const QString& grid, const QString& statement, const QVariantList& params) override
    {
        // An empty statement is recorded as "bound" alone; the statement's own text is found in
        // boundStatement, which the next bind overwrites.
        calls.append(QStringLiteral("%1.%2 bound%3").arg(form, grid, statement.isEmpty() ? QString() : QStringLiteral(" to its query")));
        boundStatement = statement;
        boundParams = params;
    }
    void SetDeleteButtonVisible(const QString& form, bool visible) override
    {
        calls.append(QStringLiteral("%1 Löschen %2").arg(form, visible ? QStringLiteral("shown") : QStringLiteral("hidden")));
    }

    QStringList calls;
    bool tick = false;
    QString boundStatement;
    QVariantList boundParams;
};

}  // namespace testing_support
