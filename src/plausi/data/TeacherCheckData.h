#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// The check data of the teacher survey (Satz61): every stored teacher of
// the school (mode 1) or the teacher under the cursor of frmLID123 (mode 0).
namespace plausi::data {

// One teacher; every field is a text.
struct TeacherCheckRow {
    QString L61LEHK;  // teacher code
    QString L61LNAM;  // last name
    QString L61TT;    // day, month and year of birth
    QString L61MM;
    QString L61JJ;
    QString L61MW;    // sex
    QString L61SERN;  // identification number
    QString L61NAT;   // nationality
    QString L61RV;    // legal relationship
    QString L61BA;    // kind of employment
    QString L61AND;   // deployment status
    QString L61PS;    // mandatory weekly load, as stored
    QString L61EUNT;  // teaching to be given
    QString L61EUVD;  // teaching given according to the teaching distribution
    QString SpareText;  // set by no loader
    QString L61VNAM;  // first name

    bool operator==(const TeacherCheckRow&) const = default;
};

// The school's teachers in the order of their codes; a Null hour value
// reads "0".
QVector<TeacherCheckRow> LoadCheckDataSatz61(core::App& app);

// The teacher under the cursor of the teacher window; the three hour values
// come from the teacher's stored row (empty when it is not stored yet).
QVector<TeacherCheckRow> LoadCheckDataSatz61FromForm(core::App& app, const OpenSurveyWindows& windows);

QVector<TeacherCheckRow> LoadTeacherCheckData(core::App& app, CheckRunMode mode, const OpenSurveyWindows& windows);

}  // namespace plausi::data
