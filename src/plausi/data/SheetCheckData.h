#pragma once

#include "plausi/data/ClassCheckData.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the class survey's supplementary sheets that the class
// run does not read itself.
namespace plausi::data {

// The residence rows of one class group: at schools other than vocational
// colleges the rows whose class name is the full name (K81JG & K81P & K81TK)
// of one of the group's stored classes, where the group key is K81JG & K81P;
// at vocational colleges the rows of the short class name K81XYKL. Never a
// text prefix: the group "05a" does not take the rows of the class "05aa".
QVector<ResidenceCheckRow> LoadSatz94GroupRows(core::App& app, const QString& groupKey);

}  // namespace plausi::data
