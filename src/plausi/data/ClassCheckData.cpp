#include "plausi/data/ClassCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

using namespace detail;

namespace {

using R = ClassCheckRow;

// Every field but SpareFlag, by the column it holds.
const QList<RecordField<R>>& classFields()
{
    static const QList<RecordField<R>> fields = {
        Text("K81KLAK", &R::K81KLAK),   Text("K81JG", &R::K81JG),       Text("K81P", &R::K81P),
        Text("K81TK", &R::K81TK),       Text("K81XYKL", &R::K81XYKL),   Text("K81SP", &R::K81SP),
        Text("K81bgt", &R::K81bgt),     Text("K81SGL", &R::K81SGL),     Text("K81KART", &R::K81KART),
        Text("K81JGT", &R::K81JGT),     Text("K81LEHK", &R::K81LEHK),   Integer("K81S", &R::K81S),
        Integer("K81SW", &R::K81SW),    Integer("K81AS", &R::K81AS),    Integer("K81ASW", &R::K81ASW),
        Integer("K81AL", &R::K81AL),    Integer("K81ALW", &R::K81ALW),  Text("K81FK", &R::K81FK),
        Text("K81OF", &R::K81OF),       Text("K81FSP", &R::K81FSP),     Text("K81FSP2", &R::K81FSP2),
        Truth("K81SBH", &R::K81SBH),    Text("K81RPG", &R::K81RPG),     Truth("K81JVA", &R::K81JVA),
        Text("K81ADKZ", &R::K81ADKZ),   Truth("K81VERHJ", &R::K81VERHJ),
    };
    return fields;
}

// The columns the class windows show, by window and school kind.
const QStringList& setA()
{
    static const QStringList c = ColumnNames({"K81JG",   "K81P",   "K81TK",  "K81SGL",  "K81FK",  "K81KART", "K81OF",
                                              "K81ADKZ", "K81JGT", "K81FSP", "K81FSP2", "K81SBH", "K81RPG",  "K81LEHK",
                                              "K81S",    "K81SW",  "K81AS",  "K81ASW",  "K81AL",  "K81ALW"});
    return c;
}

const QStringList& setALessFsp2()
{
    static const QStringList c = [] {
        QStringList s = setA();
        s.removeAll(QStringLiteral("K81FSP2"));
        return s;
    }();
    return c;
}

const QStringList& setB()
{
    static const QStringList c = ColumnNames({"K81XYKL", "K81KLAK", "K81TK",   "K81SGL", "K81FK",  "K81OF",   "K81ADKZ",
                                              "K81JGT",  "K81FSP",  "K81FSP2", "K81SBH", "K81JVA", "K81LEHK", "K81S",
                                              "K81SW",   "K81AS",   "K81ASW",  "K81AL",  "K81ALW", "K81VERHJ"});
    return c;
}

const QStringList& setV()
{
    static const QStringList c =
        ColumnNames({"K81XYKL", "K81TK", "K81SGL", "K81FK", "K81OF", "K81ADKZ", "K81JGT", "K81FSP", "K81SBH", "K81LEHK",
                     "K81S", "K81SW", "K81AS", "K81ASW", "K81AL", "K81ALW"});
    return c;
}

const QStringList& setW()
{
    static const QStringList c = ColumnNames({"K81JG", "K81P", "K81TK", "K81FK", "K81SGL", "K81OF", "K81ADKZ", "K81S",
                                              "K81SW", "K81AS", "K81ASW", "K81AL", "K81ALW"});
    return c;
}

// Where the class under the cursor is read: the window, its columns, and
// whether the class key is the short class name.
struct ClassSource {
    QString form;
    const QStringList* columns = nullptr;
    bool keyIsShortName = false;
};

// The first open class window or sheet, in the order the class window, the
// residence sheet, the age-structure sheet, the training-place sheet; the
// school kind picks the window of the pair and its columns.
std::optional<ClassSource> classSource(const core::SchoolContext& school, const OpenSurveyWindows& windows)
{
    const bool generalKind = school.IsGeneralSchool || school.IsSpecialNeedsSchool || school.IsWaldorfSchool;
    // A pair of windows, one for vocational colleges and one for the others,
    // counts as open when either is loaded.
    const auto pair = [&](const char* general, const char* vocational, const QStringList& generalColumns,
                          const QStringList& vocationalColumns) -> std::optional<ClassSource> {
        if (!windows.isOpen(QLatin1StringView(general)) && !windows.isOpen(QLatin1StringView(vocational)))
            return std::nullopt;
        if (generalKind)
            return ClassSource{QLatin1StringView(general), &generalColumns, false};
        if (school.IsVocationalCollege)
            return ClassSource{QLatin1StringView(vocational), &vocationalColumns, true};
        if (school.IsAdultEducationCollege)
            return ClassSource{QLatin1StringView(general), &setW(), false};
        return ClassSource{};  // open, but for no school kind of ours: nothing is read
    };
    std::optional<ClassSource> source = pair("frmKLD323", "frmKLD323BK", setA(), setB());
    if (!source)
        source = pair("frmKLD323_Sond", "frmKLD323BK_Sond", setALessFsp2(), setV());
    if (!source)
        source = pair("frmKLD323_Alter", "frmKLD323BK_Alter", setALessFsp2(), setV());
    if (!source && windows.isOpen(QStringLiteral("frmKLD323BK_AUSB")))
        source = ClassSource{QStringLiteral("frmKLD323BK_AUSB"), &setV(), true};
    if (source && !source->columns)
        return std::nullopt;
    return source;
}

QVector<R> readClasses(core::App& app, const QString& statement, const QVariantList& params)
{
    QVector<R> rows;
    (void)ForEachStoredRow(app, statement, params, [&](const StoredRow& row) {
        R r;
        FillFromStored(r, row, classFields());
        rows.append(r);
    });
    return rows;
}

}  // namespace

QVector<ClassCheckRow> LoadCheckDataSatz81(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Klassendaten ein"));
    const QString statement =
        app.school.IsVocationalCollege
            ? QStringLiteral("SELECT * FROM Satz81 Where zSnr = ? Order By K81XYKL, K81TK;")
            : QStringLiteral("SELECT * FROM Satz81 Where zSnr = ? Order By K81JG, K81P, K81TK;");
    return readClasses(app, statement, {app.school.CurrentSchoolNumber});
}

QVector<ClassCheckRow> LoadCheckDataSatz81FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese KLD-Daten ein"));
    R current;
    const std::optional<ClassSource> source = classSource(app.school, windows);
    if (source) {
        const SurveyGridReader* grid = GridOf(windows, source->form, QStringLiteral("Grid1"));
        // An empty grid has no row to read.
        if (!grid || grid->recordCount() != 0) {
            const CellReader cells(grid, grid ? grid->currentRow() : 0);
            FillFromCells(current, cells, classFields(), *source->columns);
        }
    }
    const bool keyIsShortName = source ? source->keyIsShortName : app.school.IsVocationalCollege;
    const QString classKey = keyIsShortName ? current.K81XYKL : current.K81JG + current.K81P;

    QVector<R> rows{current};
    rows += LoadCheckDataPartClasses(app, classKey, current.K81TK);
    return rows;
}

QVector<ClassCheckRow> LoadCheckDataPartClasses(core::App& app, const QString& classKey,
                                                const QString& partClassMark)
{
    LoaderScope scope(app, QStringLiteral("Lese Teilklassendaten ein"));
    const bool vocational = app.school.IsVocationalCollege;
    QString statement = QStringLiteral("SELECT * FROM Satz81 Where zSnr = ? ");
    QVariantList params{app.school.CurrentSchoolNumber};
    statement += vocational ? QStringLiteral(" And K81XYKL = ?") : QStringLiteral(" And (K81JG & K81P) = ?");
    params.append(classKey);
    if (!partClassMark.isEmpty()) {
        statement += QStringLiteral(" And K81TK <> ?");
        params.append(partClassMark);
    } else {
        statement += vocational ? QStringLiteral(" And Not isNull(K81TK)")
                                : QStringLiteral(" And K81TK <> '' and Not IsNull(K81TK)");
    }
    statement +=
        vocational ? QStringLiteral(" Order By K81XYKL, K81TK;") : QStringLiteral(" Order By K81Jg, K81P, K81TK;");
    return readClasses(app, statement, params);
}

QVector<AddressTotalCheckRow> LoadCheckDataSatz88(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Schülersummen je Adresse ein"));
    QVector<AddressTotalCheckRow> rows;
    (void)ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz88 WHERE zSNR = ? ORDER BY K88ADKZ;"),
                           {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                               rows.append({row.text("K88ADKZ"), row.integer("K88S")});
                           });
    return rows;
}

QVector<HospitalTotalCheckRow> LoadCheckDataSatz89(core::App& app)
{
    using H = HospitalTotalCheckRow;
    static const QList<RecordField<H>> fields = {
        Real("K89AS", &H::K89AS),   Real("K89ASSBH", &H::K89ASSBH), Real("K89BTS", &H::K89BTS),
        Real("K89BTSSBH", &H::K89BTSSBH), Real("K89BVS", &H::K89BVS), Real("K89BVSSBH", &H::K89BVSSBH),
    };
    LoaderScope scope(app, QStringLiteral("Lese Schülersummen ein"));
    QVector<H> rows;
    (void)ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz89 WHERE zSNR = ?"),
                           {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                               H h;
                               FillFromStored(h, row, fields);
                               rows.append(h);
                           });
    return rows;
}

platform::Result<QVector<SchoolEntryAgeCheckRow>> LoadCheckDataSatz91A(core::App& app)
{
    QVector<SchoolEntryAgeCheckRow> rows;
    const platform::Status s = ForEachStoredRow(
        app, QStringLiteral("SELECT X91MONAT, X91JAHR, X91S FROM Satz91A WHERE zSNR = ? Order By X91Jahr, X91Monat;"),
        {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
            rows.append({row.text("X91MONAT"), row.text("X91JAHR"), row.integer("X91S")});
        });
    if (!s.ok())
        return s.error();
    return rows;
}

QVector<SchoolEntryAgeCheckRow> LoadCheckDataSatz91AFromForm(core::App& app, const OpenSurveyWindows& windows)
{
    using E = SchoolEntryAgeCheckRow;
    static const QList<RecordField<E>> fields = {
        Text("X91Monat", &E::X91MONAT), Text("X91Jahr", &E::X91JAHR), Integer("X91S", &E::X91S)};
    LoaderScope scope(app, QStringLiteral("Lese Schüler im Einschulungsalter ein"));
    E current;
    const SurveyGridReader* grid = GridOf(windows, QStringLiteral("frmKLD323_Eingang"), QStringLiteral("Grid1"));
    const CellReader cells(grid, grid ? grid->currentRow() : 0);
    FillFromCells(current, cells, fields,
                  {QStringLiteral("X91Monat"), QStringLiteral("X91Jahr"), QStringLiteral("X91S")});
    return {current};
}

QVector<ClassCheckRow> LoadClassCheckData(core::App& app, CheckRunMode mode, const OpenSurveyWindows& windows)
{
    return mode == CheckRunMode::AllRecords ? LoadCheckDataSatz81(app) : LoadCheckDataSatz81FromForm(app, windows);
}

QVector<SchoolEntryAgeCheckRow> LoadSchoolEntryAgeCheckData(core::App& app, CheckRunMode mode,
                                                            const OpenSurveyWindows& windows)
{
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz91A(app).valueOr({});
    return LoadCheckDataSatz91AFromForm(app, windows);
}

}  // namespace plausi::data
