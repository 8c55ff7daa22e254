#pragma once

#include <QString>
#include <QStringList>

namespace core {
class App;
}

namespace surveys::common {

// An open survey window shown again after an import changed its rows: each
// named grid reads its rows again through the window's own query (with the
// window's columns and order), the window reads its boxes again and the
// first grid goes to its first row. False when no survey window of that
// name is open.
bool RefreshOpenSurveyForm(core::App& app, const QString& formName,
                           const QStringList& grids = {QStringLiteral("Grid1")});

}  // namespace surveys::common
