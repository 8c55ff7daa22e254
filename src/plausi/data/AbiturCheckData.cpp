/*
 * Loads the rows for the check of the Abitur results, either from the school's active Satz93
 * records or from the current row of the open survey grid. LoadAbiturCheckData picks the source by
 * mode. Both loaders fill the same row type, bring the candidate number into one format and let
 * the school form decide which further columns are read.
 */
#include "plausi/data/AbiturCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

using namespace detail;

namespace {

using Ab = AbiturCheckRow;

const QString kStatus = QStringLiteral("Lese Abiturprüfungsergebnisse ein");

bool IsVocationalForm(const QString& schoolForm)
{
    return schoolForm == u"BK" || schoolForm == u"SB";
}

// Pairs the three column names of a subject with the row members that receive them, so both
// loaders fill the four subjects with the same loop.
struct SubjectFields {
    const char* subject;
    const char* field;
    const char* type;
    QString Ab::*s;
    QString Ab::*a;
    QString Ab::*t;
};

const SubjectFields kSubjects[] = {
    {"X93F1", "X93F1A", "X93F1T", &Ab::X93F1, &Ab::X93F1A, &Ab::X93F1T},
    {"X93F2", "X93F2A", "X93F2T", &Ab::X93F2, &Ab::X93F2A, &Ab::X93F2T},
    {"X93F3", "X93F3A", "X93F3T", &Ab::X93F3, &Ab::X93F3A, &Ab::X93F3T},
    {"X93F4", "X93F4A", "X93F4T", &Ab::X93F4, &Ab::X93F4A, &Ab::X93F4T},
};

}  // namespace

// Five is a minimum width: " 42 " becomes "00042", while "123456" keeps its six digits. Empty,
// negative or non-numeric text comes back exactly as stored, blanks included, so no wrong entry is
// hidden from the caller.
QString FiveDigitCandidateNumber(const QString& stored)
{
    bool ok = false;
    const QString t = stored.trimmed();
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 0)
        return stored;
    return QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

QString AbiturWindowName(const core::App& app)
{
    return IsVocationalForm(app.school.SchoolForm) ? QStringLiteral("frmABIERBK") : QStringLiteral("frmABIERGA");
}

platform::Result<QVector<AbiturCheckRow>> LoadAbiturRowsFromDatabase(core::App& app)
{
    LoaderScope scope(app, kStatus);
    const QString form = app.school.SchoolForm;
    const bool vocational = IsVocationalForm(form);
    // "BK" reads X93SGL, X93FK and X93ABGART but no subjects; "GY" reads X93SGL and the subjects.
    // Members not read keep their defaults.
    const bool sgl = vocational || form == u"GY" || form == u"GE";
    QVector<Ab> rows;
    // VAL orders by number, so "9" comes before "10", which text order would reverse.
    const platform::Status read = ForEachStoredRow(
        app, QStringLiteral("SELECT * FROM Satz93 WHERE zSNR = ? AND aktiv = TRUE ORDER BY VAL(X93SLN);"),
        {app.school.CurrentSchoolNumber}, [&](const StoredRow& r) {
            Ab v;
            v.X93SLN = FiveDigitCandidateNumber(r.text("X93SLN"));
            if (form == u"WB")
                v.X93BKZ = r.text("X93BKZ");
            if (sgl)
                v.X93SGL = r.text("X93SGL");
            if (vocational) {
                v.X93FK = r.text("X93FK");
                v.X93ABGART = r.text("X93ABGART");
            }
            v.X93GEB = r.text("X93GEB");
            v.X93MW = r.text("X93MW");
            v.X93NAT = r.text("X93NAT");  // Null gives the empty text
            v.X93STAT = r.text("X93STAT");
            v.X93NOTE = r.text("X93NOTE");
            v.X93MEMO = r.text("X93MEMO");
            if (!vocational) {
                for (const SubjectFields& s : kSubjects) {
                    v.*s.s = r.text(s.subject);
                    // A Null Aufgabenfeld takes part in the combination as one blank.
                    v.*s.a = r.isNull(s.field) ? QStringLiteral(" ") : r.text(s.field);
                    v.*s.t = r.text(s.type);
                }
            }
            v.X93AS = r.truth("X93AS");
            rows.append(v);
        });
    return Loaded(read, std::move(rows));
}

QVector<AbiturCheckRow> LoadAbiturRowsFromGrid(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, kStatus);
    const bool vocational = IsVocationalForm(app.school.SchoolForm);
    const SurveyGridReader* grid = GridOf(windows, AbiturWindowName(app), QStringLiteral("Grid1"));
    const CellReader cells(grid, grid ? grid->currentRow() : 0);
    // A cell that yields no text leaves the member as it was, here its default.
    const auto read = [&](const char* column, QString& field) {
        if (const std::optional<QString> t = cells.text(QLatin1String(column)))
            field = *t;
    };
    Ab v;
    read("X93SLN", v.X93SLN);
    // An empty number is not numeric and stays empty instead of turning into "00000".
    v.X93SLN = FiveDigitCandidateNumber(v.X93SLN);
    read("X93SGL", v.X93SGL);
    if (vocational) {
        read("X93FK", v.X93FK);
        read("X93ABGART", v.X93ABGART);
    } else {
        if (app.school.IsAdultEducationCollege)
            read("X93BKZ", v.X93BKZ);
        for (const SubjectFields& s : kSubjects) {
            read(s.subject, v.*s.s);
            read(s.field, v.*s.a);
            read(s.type, v.*s.t);
        }
    }
    read("X93GEB", v.X93GEB);
    read("X93MW", v.X93MW);
    read("X93NAT", v.X93NAT);
    read("X93STAT", v.X93STAT);
    read("X93NOTE", v.X93NOTE);
    read("X93MEMO", v.X93MEMO);
    // Not read from the grid, so a row loaded this way has 0 here whatever Satz93 holds.
    v.X93AS = 0;
    // The result is one row in every case, even when no grid was found.
    return {v};
}

platform::Result<QVector<AbiturCheckRow>> LoadAbiturCheckData(core::App& app, CheckRunMode mode,
                                                              const OpenSurveyWindows& windows)
{
    // Any mode other than AllRecords takes the grid. That path returns plain rows, so only the
    // database path can hand back an error.
    if (mode == CheckRunMode::AllRecords)
        return LoadAbiturRowsFromDatabase(app);
    return LoadAbiturRowsFromGrid(app, windows);
}

}  // namespace plausi::data
