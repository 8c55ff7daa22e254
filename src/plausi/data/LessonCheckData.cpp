#include "plausi/data/LessonCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

using namespace detail;

namespace {

using L = LessonCheckRow;

// Every field but Klasse and U71SatzID, by the column it holds.
const QList<RecordField<L>>& lessonFields()
{
    static const QList<RecordField<L>> fields = {
        Text("U71UENR", &L::U71UENR), Text("U71ZM", &L::U71ZM),     Text("U71XYKL", &L::U71XYKL),
        Truth("U71FREMD", &L::U71FREMD), Text("U71JG", &L::U71JG),  Text("U71P", &L::U71P),
        Text("U71TK", &L::U71TK),     Text("U71BG", &L::U71BG),     Text("U71AG", &L::U71AG),
        Integer("U71WST", &L::U71WST), Text("U71FACH", &L::U71FACH), Text("U71LEHK", &L::U71LEHK),
        Integer("U71S", &L::U71S),    Integer("U71SW", &L::U71SW),  Text("U71BU", &L::U71BU),
        Text("U71KOPN", &L::U71KOPN),
    };
    return fields;
}

QString idText(const StoredRow& row)
{
    return row.text("U71SatzID").trimmed();
}

QVector<L> readLines(core::App& app, const QString& statement, const QVariantList& params)
{
    QVector<L> rows;
    (void)ForEachStoredRow(app, statement, params, [&](const StoredRow& row) {
        L l;
        FillFromStored(l, row, lessonFields());
        l.U71SatzID = idText(row);
        rows.append(l);
    });
    return rows;
}

struct LessonWindow {
    QString form;
    QStringList columns;
};

// The teaching window of the school kind and the columns read from it.
std::optional<LessonWindow> lessonWindow(const core::SchoolContext& school)
{
    if (school.IsGeneralSchool || school.IsSpecialNeedsSchool)
        return LessonWindow{QStringLiteral("frmUVD223"),
                            ColumnNames({"U71ZM", "U71UENR", "U71KOPN", "U71FREMD", "U71JG", "U71P", "U71BG", "U71AG",
                                         "U71WST", "U71FACH", "U71LEHK", "U71S", "U71SW", "U71BU", "U71SatzID"})};
    if (school.IsVocationalCollege)
        return LessonWindow{QStringLiteral("frmUVD223BK"),
                            ColumnNames({"U71ZM", "U71UENR", "U71KOPN", "U71XYKL", "U71TK", "U71AG", "U71WST",
                                         "U71FACH", "U71LEHK", "U71S", "U71BU", "U71SatzID"})};
    if (school.IsAdultEducationCollege)
        return LessonWindow{QStringLiteral("frmUVD223WB"),
                            ColumnNames({"U71ZM", "U71UENR", "U71KOPN", "U71FREMD", "U71JG", "U71P", "U71AG", "U71WST",
                                         "U71FACH", "U71LEHK", "U71S", "U71SatzID"})};
    if (school.IsWaldorfSchool)
        return LessonWindow{QStringLiteral("frmUVD223FW"), ColumnNames({"U71ZM", "U71UENR", "U71JG", "U71TK", "U71AG",
                                                                        "U71FACH", "U71S", "U71SW", "U71SatzID"})};
    return std::nullopt;
}

void readCells(L& line, const CellReader& cells, const QStringList& columns)
{
    for (const QString& column : columns) {
        if (column.compare(u"U71SatzID", Qt::CaseInsensitive) == 0) {
            // Read as a number, kept as its decimal text.
            if (const auto text = cells.text(column)) {
                if (const auto id = platform::db::toNumber(QVariant(*text)))
                    line.U71SatzID = QString::number(static_cast<qint64>(*id));
            }
            continue;
        }
        const RecordField<L>* f = FindField(lessonFields(), column);
        Q_ASSERT(f);
        if (f)
            FillFromText(line, cells.text(column), *f);
    }
}

}  // namespace

QVector<LessonCheckRow> LoadCheckDataSatz71(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Unterrichtsdaten ein"));
    return readLines(app, QStringLiteral("SELECT * FROM Satz71 WHERE zsnr = ? Order By U71UENR, U71UEFZ;"),
                     {app.school.CurrentSchoolNumber});
}

QVector<LessonCheckRow> LoadCheckDataSatz71FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese UVD-Daten ein"));
    L current;
    if (const std::optional<LessonWindow> w = lessonWindow(app.school)) {
        const SurveyGridReader* grid = GridOf(windows, w->form, QStringLiteral("Grid1"));
        if (!grid || grid->recordCount() != 0)
            readCells(current, CellReader(grid, grid ? grid->currentRow() : 0), w->columns);
    }
    QVector<L> rows{current};
    if (app.school.IsWaldorfSchool)
        return rows;
    if (current.U71ZM != u"H")
        rows += LoadCheckDataLessonMainLine(app, current.U71UENR);
    else
        rows += LoadCheckDataLessonFollowLines(app, current.U71UENR);
    return rows;
}

QVector<LessonCheckRow> LoadCheckDataLessonMainLine(core::App& app, const QString& unitNumber)
{
    ShowLoaderStatus(app, QStringLiteral("Lese Unterrichtsdaten (Hauptzeile) ein"));
    QVector<L> rows;
    (void)ForFirstStoredRow(app,
                            QStringLiteral("SELECT * FROM Satz71  Where zsnr = ? And U71ZM = 'H' And U71UENR = ?;"),
                            {app.school.CurrentSchoolNumber, unitNumber}, [&](const StoredRow& row) {
                                L main;
                                FillFromStored(main, row, lessonFields());
                                main.U71FREMD = 0;  // not taken from a main line
                                rows.append(main);
                            });
    return rows;
}

QVector<LessonCheckRow> LoadCheckDataLessonFollowLines(core::App& app, const QString& unitNumber)
{
    ShowLoaderStatus(app, QStringLiteral("Lese Unterrichtsdaten (Folgezeilen) ein"));
    return readLines(app,
                     QStringLiteral("SELECT * FROM Satz71  Where zsnr = ? And (U71ZM = 'F' Or U71ZM = 'T') "
                                    "And U71UENR = ? Order By U71UENR, U71ZM;"),
                     {app.school.CurrentSchoolNumber, unitNumber});
}

QVector<LessonCheckRow> LoadLessonCheckData(core::App& app, CheckRunMode mode, const OpenSurveyWindows& windows)
{
    return mode == CheckRunMode::AllRecords ? LoadCheckDataSatz71(app) : LoadCheckDataSatz71FromForm(app, windows);
}

}  // namespace plausi::data
