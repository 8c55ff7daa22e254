#pragma once

#include <QMap>
#include <QString>

namespace core {
class App;
}

// The values of the two candidate sums dialogs: the school's candidates of
// Satz93 beside the leavers of Satz54 and, at general schools, the pupils of
// the final grade in the class data. Cells are the indices of the dialogs'
// label array; every row of values is a quadruple of not female, female,
// foreign not female, foreign female.
namespace surveys::abitur {

struct CandidateSums {
    QMap<int, QString> values;    // value cells, plain decimal text
    QMap<int, QString> captions;  // caption cells set at loading
};

// The general schools' dialog (GY, GE, SG, FW, WB).
CandidateSums GeneralCandidateSums(core::App& app);
// The vocational colleges' dialog (BK, SB).
CandidateSums VocationalCandidateSums(core::App& app);

}  // namespace surveys::abitur
