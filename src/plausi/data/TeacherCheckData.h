#pragma once

#include "plausi/CheckRun.h"
#include "plausi/data/SurveyWindowReader.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace core {
class App;
}

// The check data of the teacher survey (Satz61): every stored teacher of
// the school (mode 1) or the teacher under the cursor of frmLID123 (mode 0).
namespace plausi::data {

// One teacher; every field is a text. The hour values read as the user's
// number format writes them, with a decimal comma ("25,5").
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
    qint64 L61SatzID = 0;  // the row's own id; 0 when it is not stored

    bool operator==(const TeacherCheckRow&) const = default;
};

// A stored hour value as the teacher records hold it: its decimal text with
// a comma ("25,5", "-0,5", "0"); "" for Null.
QString TeacherHourText(const QVariant& value);

// The number of an hour text of a teacher record ("25,5", also "25.5"),
// blanks around it ignored; no value for an empty text or one that is no
// number. The one conversion every teacher check uses.
std::optional<double> TeacherNumber(const QString& text);

// The active detail rows of one teacher, each table in the order its rows
// were stored.
struct Satz62CheckRow {
    QString L62LEHK, L62LA;
    bool operator==(const Satz62CheckRow&) const = default;
};
struct Satz63CheckRow {
    QString L63LEHK, L63FR, L63FRQ;
    bool operator==(const Satz63CheckRow&) const = default;
};
struct Satz64CheckRow {
    QString L64LEHK, L64LB, L64LBQ;
    bool operator==(const Satz64CheckRow&) const = default;
};
struct Satz65CheckRow {
    QString L65LEHK;
    double L65ES = 0;
    QString L65EG;
    bool operator==(const Satz65CheckRow&) const = default;
};
struct Satz66CheckRow {
    QString L66LEHK;
    double L66VSTD = 0;
    QString L66VG;
    bool operator==(const Satz66CheckRow&) const = default;
};
struct Satz67CheckRow {
    QString L67LEHK;
    double L67WSTD = 0;
    QString L67WG;
    bool operator==(const Satz67CheckRow&) const = default;
};
struct Satz68CheckRow {
    QString L68LEHK, L68STUFE;
    double L68ESTD = 0;
    bool operator==(const Satz68CheckRow&) const = default;
};

struct TeacherChildRows {
    QVector<Satz62CheckRow> satz62;
    QVector<Satz63CheckRow> satz63;
    QVector<Satz64CheckRow> satz64;
    QVector<Satz65CheckRow> satz65;
    QVector<Satz66CheckRow> satz66;
    QVector<Satz67CheckRow> satz67;
    QVector<Satz68CheckRow> satz68;  // Waldorf schools only
    bool operator==(const TeacherChildRows&) const = default;
};

// The active detail rows of the school whose code is the given one as the
// database compares codes; Satz68 only at Waldorf schools. A table that
// cannot be read is a failure.
platform::Result<TeacherChildRows> LoadTeacherChildRows(core::App& app, const QString& teacherCode);

// The same for every teacher of the school, by the teacher row's
// L61SatzID: one query per table.
platform::Result<QHash<qint64, TeacherChildRows>> LoadChildRowsOfSchool(core::App& app);

// The school's teachers in the order of their codes; a Null hour value
// reads "0".
platform::Result<QVector<TeacherCheckRow>> LoadCheckDataSatz61(core::App& app);

// The teacher under the cursor of the teacher window; the three hour values
// come from the teacher's stored row (empty when it is not stored yet).
platform::Result<QVector<TeacherCheckRow>> LoadCheckDataSatz61FromForm(core::App& app,
                                                                       const OpenSurveyWindows& windows);

platform::Result<QVector<TeacherCheckRow>> LoadTeacherCheckData(core::App& app, CheckRunMode mode,
                                                                const OpenSurveyWindows& windows);

}  // namespace plausi::data
