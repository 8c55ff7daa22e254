/*
 * Loads the records for the class check run: the classes of Satz81, the tables that hang on them,
 * and the totals kept per school. Classes and school-entry ages come from the database or from the
 * open window, depending on the run mode; the other loaders always read the database. Vocational
 * colleges identify a class by K81XYKL, the other schools by K81JG and K81P joined, and K81TK
 * marks a part class within it; this split decides the statements and the key fields filled. Reads
 * of survey tables are bound to the current school number, and a failed read comes back as the
 * result's error.
 */
#include "plausi/data/ClassCheckData.h"

#include "core/App.h"
#include "plausi/PlausiState.h"
#include "plausi/data/LoaderFrame.h"

#include <functional>

namespace plausi::data {

using namespace detail;

namespace {

using R = ClassCheckRow;

// Every field but SpareFlag, by the column it holds.
const QList<RecordField<R>>& classFields()
{
    // Built once and used for stored rows and grid cells alike, so a field added here is filled
    // from both. Truth and Integer entries convert the value, Text entries keep it as text.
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
    // Derived from setA, so a column added there appears here too. The list is built on the first
    // call and then kept, which lets ClassSource hold a plain pointer to it.
    static const QStringList c = [] {
        QStringList s = setA();
        s.removeAll(QStringLiteral("K81FSP2"));
        return s;
    }();
    return c;
}

const QStringList& setB()
{
    // The vocational class window is keyed by K81XYKL and has neither K81JG nor K81P; those two
    // members keep their defaults when a class is read with this list.
    static const QStringList c = ColumnNames({"K81XYKL", "K81KLAK", "K81TK",   "K81SGL", "K81FK",  "K81OF",   "K81ADKZ",
                                              "K81JGT",  "K81FSP",  "K81FSP2", "K81SBH", "K81JVA", "K81LEHK", "K81S",
                                              "K81SW",   "K81AS",   "K81ASW",  "K81AL",  "K81ALW", "K81VERHJ"});
    return c;
}

const QStringList& setV()
{
    // Used for the vocational residence, age-structure and training-place sheets. Against setB it
    // lacks K81KLAK, K81FSP2, K81JVA and K81VERHJ.
    static const QStringList c =
        ColumnNames({"K81XYKL", "K81TK", "K81SGL", "K81FK", "K81OF", "K81ADKZ", "K81JGT", "K81FSP", "K81SBH", "K81LEHK",
                     "K81S", "K81SW", "K81AS", "K81ASW", "K81AL", "K81ALW"});
    return c;
}

const QStringList& setW()
{
    // For adult-education colleges, in whichever of the paired windows is open. It keeps the K81JG
    // and K81P key of setA but leaves out columns such as K81KART, K81JGT and K81LEHK.
    static const QStringList c = ColumnNames({"K81JG", "K81P", "K81TK", "K81FK", "K81SGL", "K81OF", "K81ADKZ", "K81S",
                                              "K81SW", "K81AS", "K81ASW", "K81AL", "K81ALW"});
    return c;
}

// Where the class under the cursor is read: the window, its columns, and
// whether the class key is the short class name.
struct ClassSource {
    QString form;
    // Points to one of the static lists above, so nobody owns or frees it. Null stands for an open
    // window without a matching school kind; classSource turns that into no value, and its caller
    // may dereference the pointer unchecked.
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
        // Only when neither window of the pair is open does the search go on to the next pair.
        // Which of the two is then read depends on the school kind, not on which one is loaded.
        if (!windows.isOpen(QLatin1StringView(general)) && !windows.isOpen(QLatin1StringView(vocational)))
            return std::nullopt;
        // The order of these tests counts: a school with a general flag gets the general window
        // and its columns even if a later flag is set as well.
        if (generalKind)
            return ClassSource{QLatin1StringView(general), &generalColumns, false};
        if (school.IsVocationalCollege)
            return ClassSource{QLatin1StringView(vocational), &vocationalColumns, true};
        if (school.IsAdultEducationCollege)
            return ClassSource{QLatin1StringView(general), &setW(), false};
        return ClassSource{};  // open, but for no school kind of ours: nothing is read
    };
    // An open pair ends the search even if it yields the empty ClassSource, because the optional
    // then holds a value. A residence sheet opened beside the class window is therefore not looked
    // at.
    std::optional<ClassSource> source = pair("frmKLD323", "frmKLD323BK", setA(), setB());
    if (!source)
        source = pair("frmKLD323_Sond", "frmKLD323BK_Sond", setALessFsp2(), setV());
    if (!source)
        source = pair("frmKLD323_Alter", "frmKLD323BK_Alter", setALessFsp2(), setV());
    // The training-place sheet has no partner for other schools, so the school kind is not asked
    // here and the key is the short class name in every case.
    if (!source && windows.isOpen(QStringLiteral("frmKLD323BK_AUSB")))
        source = ClassSource{QStringLiteral("frmKLD323BK_AUSB"), &setV(), true};
    // Gives the empty ClassSource the same outcome as no open window, so the caller needs just one
    // test.
    if (source && !source->columns)
        return std::nullopt;
    return source;
}

platform::Result<QVector<R>> readClasses(core::App& app, const QString& statement, const QVariantList& params)
{
    QVector<R> rows;
    // The record is created anew for each row, so no value of one class can carry over into the
    // next.
    const platform::Status read = ForEachStoredRow(app, statement, params, [&](const StoredRow& row) {
        R r;
        FillFromStored(r, row, classFields());
        rows.append(r);
    });
    return Loaded(read, std::move(rows));
}

}  // namespace

platform::Result<QVector<ClassCheckRow>> LoadCheckDataSatz81(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Klassendaten ein"));
    // The sort columns are the parts of the class key followed by K81TK, which keeps a class and
    // its part classes next to each other in the result.
    const QString statement =
        app.school.IsVocationalCollege
            ? QStringLiteral("SELECT * FROM Satz81 Where zSnr = ? Order By K81XYKL, K81TK;")
            : QStringLiteral("SELECT * FROM Satz81 Where zSnr = ? Order By K81JG, K81P, K81TK;");
    return readClasses(app, statement, {app.school.CurrentSchoolNumber});
}

// Puts the class under the cursor first and its part classes from the database after it. The
// window's row may hold values not yet stored, so it is not replaced by the stored one. Without a
// readable window the first record consists of defaults and the part classes are looked up with an
// empty key.
platform::Result<QVector<ClassCheckRow>> LoadCheckDataSatz81FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese KLD-Daten ein"));
    R current;
    const std::optional<ClassSource> source = classSource(app.school, windows);
    if (source) {
        const SurveyGridReader* grid = GridOf(windows, source->form, QStringLiteral("Grid1"));
        // An empty grid has no row to read.
        if (!grid || grid->recordCount() != 0) {
            // A missing grid also comes this way, with row 0. Only a grid that is there and
            // reports no records is passed over, leaving the record at its defaults.
            const CellReader cells(grid, grid ? grid->currentRow() : 0);
            FillFromCells(current, cells, classFields(), *source->columns);
        }
    }
    // With no window to go by, the school kind decides which key is formed. K81JG "05" and K81P
    // "A" join to "05A", the same form the database expression K81JG & K81P gives.
    const bool keyIsShortName = source ? source->keyIsShortName : app.school.IsVocationalCollege;
    const QString classKey = keyIsShortName ? current.K81XYKL : current.K81JG + current.K81P;

    auto partClasses = LoadCheckDataPartClasses(app, classKey, current.K81TK);
    // If the part classes cannot be read, the window's row is given up too: a check run on the
    // class alone would look complete without being so.
    if (!partClasses.ok())
        return partClasses.error();
    QVector<R> rows{current};
    rows += partClasses.value();
    return rows;
}

// Finds the stored part classes that belong to one class, without the class the caller already
// has. The statement grows piece by piece, and each parameter is appended together with its
// placeholder, since binding goes by position.
platform::Result<QVector<ClassCheckRow>> LoadCheckDataPartClasses(core::App& app, const QString& classKey,
                                                                  const QString& partClassMark)
{
    LoaderScope scope(app, QStringLiteral("Lese Teilklassendaten ein"));
    const bool vocational = app.school.IsVocationalCollege;
    QString statement = QStringLiteral("SELECT * FROM Satz81 Where zSnr = ? ");
    QVariantList params{app.school.CurrentSchoolNumber};
    // The & operator treats Null as an empty text, so a class with K81P Null still matches by its
    // K81JG alone; with + the whole key would become Null and the row would be lost.
    statement += vocational ? QStringLiteral(" And K81XYKL = ?") : QStringLiteral(" And (K81JG & K81P) = ?");
    params.append(classKey);
    // With a mark, the row carrying it is kept out because the caller holds it already: of the
    // marks 1, 2 and 3, the current mark 2 leaves 1 and 3. A Null K81TK fails the <> test as well,
    // so the undivided class stays out.
    if (!partClassMark.isEmpty()) {
        statement += QStringLiteral(" And K81TK <> ?");
        params.append(partClassMark);
    } else {
        // Without a mark the current row is the class itself, and the rows wanted are those that
        // do carry a mark.
        statement += vocational ? QStringLiteral(" And Not isNull(K81TK)")
                                : QStringLiteral(" And K81TK <> '' and Not IsNull(K81TK)");
    }
    statement +=
        vocational ? QStringLiteral(" Order By K81XYKL, K81TK;") : QStringLiteral(" Order By K81Jg, K81P, K81TK;");
    return readClasses(app, statement, params);
}

platform::Result<QVector<AddressTotalCheckRow>> LoadCheckDataSatz88(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Schülersummen je Adresse ein"));
    QVector<AddressTotalCheckRow> rows;
    const platform::Status read =
        ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz88 WHERE zSNR = ? ORDER BY K88ADKZ;"),
                         {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                             // The braces fill AddressTotalCheckRow in the order of its members,
                             // the key K88ADKZ first and the total second; reordering the struct
                             // would break this line.
                             rows.append({row.text("K88ADKZ"), row.integer("K88S")});
                         });
    return Loaded(read, std::move(rows));
}

platform::Result<QVector<HospitalTotalCheckRow>> LoadCheckDataSatz89(core::App& app)
{
    using H = HospitalTotalCheckRow;
    // These totals are read as real numbers, not through Integer, so a fraction in the stored
    // value is not rounded away before the checks see it.
    static const QList<RecordField<H>> fields = {
        Real("K89AS", &H::K89AS),   Real("K89ASSBH", &H::K89ASSBH), Real("K89BTS", &H::K89BTS),
        Real("K89BTSSBH", &H::K89BTSSBH), Real("K89BVS", &H::K89BVS), Real("K89BVSSBH", &H::K89BVSSBH),
    };
    LoaderScope scope(app, QStringLiteral("Lese Schülersummen ein"));
    QVector<H> rows;
    const platform::Status read = ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz89 WHERE zSNR = ?"),
                                                   {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                                                       H h;
                                                       FillFromStored(h, row, fields);
                                                       rows.append(h);
                                                   });
    return Loaded(read, std::move(rows));
}

platform::Result<QVector<SchoolEntryAgeCheckRow>> LoadCheckDataSatz91A(core::App& app)
{
    QVector<SchoolEntryAgeCheckRow> rows;
    // Sorted by year before month, so that December of one year comes before January of the next.
    // The columns are named singly since no others are needed.
    const platform::Status s = ForEachStoredRow(
        app, QStringLiteral("SELECT X91MONAT, X91JAHR, X91S FROM Satz91A WHERE zSNR = ? Order By X91Jahr, X91Monat;"),
        {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
            // Here the members are filled in the order month, year, number, which differs from the
            // sort order of the statement.
            rows.append({row.text("X91MONAT"), row.text("X91JAHR"), row.integer("X91S")});
        });
    // A failed read returns its error alone; rows gathered up to then are dropped.
    if (!s.ok())
        return s.error();
    return rows;
}

// Gives exactly one record in every case, unlike the address loader: without the window or its
// grid, the reader is built on no grid and row 0.
QVector<SchoolEntryAgeCheckRow> LoadCheckDataSatz91AFromForm(core::App& app, const OpenSurveyWindows& windows)
{
    using E = SchoolEntryAgeCheckRow;
    // The names are spelled as in the list handed to FillFromCells below, not as in the SELECT
    // above; change the two places together.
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

platform::Result<QVector<ClassCheckRow>> LoadClassCheckData(core::App& app, CheckRunMode mode,
                                                            const OpenSurveyWindows& windows)
{
    // Only AllRecords reads the database; any other mode reads the window. The window way still
    // queries Satz81 for the part classes and can therefore fail too.
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz81(app);
    return LoadCheckDataSatz81FromForm(app, windows);
}

platform::Result<QVector<SchoolEntryAgeCheckRow>> LoadSchoolEntryAgeCheckData(core::App& app, CheckRunMode mode,
                                                                              const OpenSurveyWindows& windows)
{
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz91A(app);
    // The window loader returns a plain list, which becomes a successful result here; this way has
    // no failure to report.
    return LoadCheckDataSatz91AFromForm(app, windows);
}

// --- the class run's further check data -----------------------------------------

namespace {

bool isAll(const QString& key)
{
    // The marker kAllClasses shares the key parameter with real class keys, so it has to be tested
    // before a key goes into a statement.
    return key == kAllClasses;
}

const QString& school(const core::App& app)
{
    return app.school.CurrentSchoolNumber;
}

// Runs a statement and turns each row into a record through make, keeping the order of the rows.
// The caller has to name Record, because it cannot be deduced from a lambda passed for a
// std::function.
template <typename Record>
platform::Result<QVector<Record>> readAll(core::App& app, const QString& statement, const QVariantList& params,
                                          const std::function<Record(const StoredRow&)>& make)
{
    QVector<Record> rows;
    const platform::Status read =
        ForEachStoredRow(app, statement, params, [&](const StoredRow& row) { rows.append(make(row)); });
    return Loaded(read, std::move(rows));
}

// Shared by the loaders that return OriginCheckRow. Just one kind of key is filled, K82XYKL with
// K82TK or else K82KLAKX, and the other keeps its defaults; the flag must therefore match the
// statement the row came from.
OriginCheckRow originOf(const StoredRow& row, bool vocational)
{
    OriginCheckRow o;
    if (vocational) {
        o.K82XYKL = row.text("K82XYKL");
        o.K82TK = row.text("K82TK");
    } else {
        o.K82KLAKX = row.text("K82KLAKX");
    }
    o.K82SNR = row.text("K82SNR");
    o.K82SF = row.text("K82SF");
    o.K82KART = row.text("K82KART");
    o.K82GSEM = row.text("K82GSEM");
    o.K82S = row.integer("K82S");
    o.K82SW = row.integer("K82SW");
    o.K82AL = row.integer("K82AL");
    o.K82ALW = row.integer("K82ALW");
    o.K82SATZID = row.integer("K82SATZID");
    o.K82SATZ81ID = row.integer("K82SATZ81ID");
    return o;
}

}  // namespace

platform::Result<QVector<TextPairRow>> LoadSatz61TeacherCodes(core::App& app)
{
    return readAll<TextPairRow>(app, QStringLiteral("SELECT L61LEHK, L61AND FROM Satz61 WHERE zSNR = ?;"),
                                {school(app)}, [](const StoredRow& r) {
                                    // The pair holds L61LEHK first and L61AND second. The
                                    // statement sets no order, so callers cannot count on one.
                                    return TextPairRow{r.text("L61LEHK"), r.text("L61AND")};
                                });
}

platform::Result<QVector<TextPairRow>> LoadSatz71Classes(core::App& app)
{
    // K81JG and K81P have their counterparts here in U71JG and U71P; they stay two separate texts
    // and are not joined to one key.
    return readAll<TextPairRow>(app, QStringLiteral("SELECT U71JG, U71P FROM Satz71 WHERE zSNR = ?;"), {school(app)},
                                [](const StoredRow& r) { return TextPairRow{r.text("U71JG"), r.text("U71P")}; });
}

// Takes the key without the part-class mark and returns the whole group, the undivided class as
// well as its part classes. LoadCheckDataPartClasses, by contrast, leaves out the row the caller
// already holds.
platform::Result<QVector<ClassCheckRow>> LoadSatz81Rows(core::App& app, const QString& groupKey)
{
    const QString statement =
        app.school.IsVocationalCollege
            ? QStringLiteral("SELECT * FROM Satz81 Where zSnr = ? And K81XYKL = ? Order By K81XYKL, K81TK;")
            : QStringLiteral("SELECT * FROM Satz81 Where zSnr = ? And (K81JG & K81P) = ? Order By K81JG, K81P, K81TK;");
    return readClasses(app, statement, {school(app), groupKey});
}

// Takes kAllClasses or the full key of one class, part-class mark included. At vocational colleges
// K82XYKL "BK1" with K82TK "a" is found under "BK1a"; elsewhere K82KLAKX holds the joined key in
// one column.
platform::Result<QVector<OriginCheckRow>> LoadSatz82Rows(core::App& app, const QString& key)
{
    const bool vocational = app.school.IsVocationalCollege;
    QString statement;
    QVariantList params{school(app)};
    if (isAll(key)) {
        statement = vocational ? QStringLiteral("SELECT * FROM Satz82 WHERE zSNR = ? Order By K82XYKL, K82TK;")
                               : QStringLiteral("SELECT * FROM Satz82 WHERE zSNR = ? Order By K82KLAKX;");
    } else {
        statement = vocational ? QStringLiteral("SELECT * FROM Satz82 Where zSNR = ? AND (K82XYKL & K82TK) = ?;")
                               : QStringLiteral("SELECT * FROM Satz82 Where zSNR = ? AND K82KLAKX = ?;");
        // Appended only in this branch, because the statements for all classes have a single
        // placeholder.
        params.append(key);
    }
    return readAll<OriginCheckRow>(app, statement, params,
                                   [vocational](const StoredRow& r) { return originOf(r, vocational); });
}

// Outside vocational colleges the group key is first resolved to full class keys through Satz81:
// the group "05A" with the marks 1 and 2 takes the origin rows of "05A1" and "05A2". The school
// number is bound twice there, so that neither the classes nor the origin rows of another school
// get in.
platform::Result<QVector<OriginCheckRow>> LoadSatz82GroupRows(core::App& app, const QString& groupKey)
{
    const bool vocational = app.school.IsVocationalCollege;
    if (vocational) {
        // In this statement the key comes before the school number, the reverse of the other
        // loaders, and the parameters follow that order.
        return readAll<OriginCheckRow>(
            app, QStringLiteral("SELECT * FROM Satz82 Where (K82XYKL & K82TK) = ? AND zSNR = ?;"),
            {groupKey, school(app)}, [](const StoredRow& r) { return originOf(r, true); });
    }
    // The full key of a class of the group, never a text prefix: the group
    // "05A" must not take the rows of the class "05AB".
    return readAll<OriginCheckRow>(
        app,
        QStringLiteral("SELECT * FROM Satz82 Where zSNR = ? AND K82KLAKX IN (SELECT K81JG & K81P & K81TK FROM Satz81 "
                       "WHERE zSNR = ? AND (K81JG & K81P) = ?) Order By K82KLAKX;"),
        {school(app), school(app), groupKey}, [](const StoredRow& r) { return originOf(r, false); });
}

// Works like the group lookup but with K81JG alone, so it spans every class of the grade. Its rows
// are always read with the K82KLAKX key, whatever the school kind; K82XYKL and K82TK stay at their
// defaults.
platform::Result<QVector<OriginCheckRow>> LoadSatz82GradeRows(core::App& app, const QString& grade)
{
    return readAll<OriginCheckRow>(
        app,
        QStringLiteral("SELECT * FROM Satz82 Where zSNR = ? AND K82KLAKX IN (SELECT K81JG & K81P & K81TK FROM Satz81 "
                       "WHERE zSNR = ? AND K81JG = ?) Order By K82KLAKX;"),
        {school(app), school(app), grade}, [](const StoredRow& r) { return originOf(r, false); });
}

platform::Result<QVector<VocationalOriginCheckRow>> LoadSatz82VocationalRows(core::App& app, const QString& key)
{
    QVariantList params{school(app)};
    // The statement for all classes is the starting point and is replaced as a whole for a single
    // key, since its sort and its condition both differ.
    QString statement = QStringLiteral("SELECT * FROM Satz82 WHERE zSNR = ? Order By K82XYKL, K82TK;");
    if (!isAll(key)) {
        statement = QStringLiteral("SELECT * FROM Satz82 Where zSNR = ? AND (K82XYKL & K82TK) = ?;");
        params.append(key);
    }
    // Both forms of the key are read here, K82XYKL with K82TK and K82KLAKX, and the school kind is
    // not asked. Unlike originOf, it takes the K86 columns instead of the K82 numbers.
    return readAll<VocationalOriginCheckRow>(app, statement, params, [](const StoredRow& r) {
        VocationalOriginCheckRow v;
        v.K82XYKL = r.text("K82XYKL");
        v.K82TK = r.text("K82TK");
        v.K82KLAKX = r.text("K82KLAKX");
        v.K82SNR = r.text("K82SNR");
        v.K82SF = r.text("K82SF");
        v.K82KART = r.text("K82KART");
        v.K86OHNE = r.text("K86OHNE");
        v.K866M = r.integer("K866M");
        v.K8612M = r.integer("K8612M");
        v.K8618M = r.integer("K8618M");
        v.K82SATZID = r.integer("K82SATZID");
        v.K82SATZ81ID = r.integer("K82SATZ81ID");
        return v;
    });
}

// Brings Satz83 into the record it shares with Satz87, so one check can work on either. K83NAT
// becomes the code, K83AL the first number and K83ALW the second.
platform::Result<QVector<ClassChildCheckRow>> LoadSatz83Rows(core::App& app, const QString& key)
{
    const bool vocational = app.school.IsVocationalCollege;
    QString statement;
    QVariantList params{school(app)};
    if (isAll(key)) {
        statement = vocational ? QStringLiteral("SELECT * FROM Satz83 WHERE zSNR = ? Order By K83XYKL, K83TK;")
                               : QStringLiteral("SELECT * FROM Satz83 WHERE zSNR = ? Order By K83KLAKX;");
    } else {
        statement = vocational ? QStringLiteral("SELECT * FROM Satz83 Where zSNR = ? AND (K83XYKL & K83TK) = ?;")
                               : QStringLiteral("SELECT * FROM Satz83 Where zSNR = ? AND K83KLAKX = ?;");
        params.append(key);
    }
    return readAll<ClassChildCheckRow>(app, statement, params, [vocational](const StoredRow& r) {
        ClassChildCheckRow c;
        // Must follow the same flag as the statement: it fills the key by which the rows were
        // selected and leaves the other one at its default.
        if (vocational) {
            c.vocationalClassKey = r.text("K83XYKL");
            c.partClass = r.text("K83TK");
        } else {
            c.classKey = r.text("K83KLAKX");
        }
        c.code = r.text("K83NAT");
        c.first = r.integer("K83AL");
        c.second = r.integer("K83ALW");
        return c;
    });
}

// Has one form of key, K87KLAKX, for every school kind, so vocationalClassKey and partClass are
// never filled here.
platform::Result<QVector<ClassChildCheckRow>> LoadSatz87Rows(core::App& app, const QString& key)
{
    QVariantList params{school(app)};
    QString statement = QStringLiteral("SELECT * FROM Satz87 WHERE zSNR = ? Order By K87KLAKX;");
    if (!isAll(key)) {
        statement = QStringLiteral("SELECT * FROM Satz87 Where zSNR = ? AND K87KLAKX = ?;");
        params.append(key);
    }
    return readAll<ClassChildCheckRow>(app, statement, params, [](const StoredRow& r) {
        ClassChildCheckRow c;
        c.classKey = r.text("K87KLAKX");
        c.code = r.text("K87OF");
        // Satz87 supplies one number per row; second keeps its default and carries no information
        // for these records.
        c.first = r.integer("K87BS");
        return c;
    });
}

platform::Result<QVector<ResidenceCheckRow>> LoadSatz94Rows(core::App& app, const QString& key)
{
    const bool vocational = app.school.IsVocationalCollege;
    // Only the key column of the school's kind is selected, so the record builder below may read
    // just that one; its test of the same flag has to stay in step with this choice.
    const QString columns = vocational ? QStringLiteral("X94XYKL, X94TK, X94GMKZ, X94PLZ, X94WO, X94S")
                                       : QStringLiteral("X94KLAKX, X94TK, X94GMKZ, X94PLZ, X94WO, X94S");
    QString statement = u"SELECT " + columns + u" FROM Satz94 ";
    QVariantList params{school(app)};
    if (isAll(key)) {
        statement += vocational ? QStringLiteral("WHERE zSNR = ? Order By X94XYKL, X94TK;")
                                : QStringLiteral("WHERE zSNR = ? Order By X94KLAKX;");
    } else {
        // At vocational colleges X94TK is part of the key compared; elsewhere X94KLAKX is compared
        // alone, though X94TK is read into the record either way.
        statement += vocational ? QStringLiteral("Where zSNR = ? AND (X94XYKL & X94TK) = ?;")
                                : QStringLiteral("Where zSNR = ? AND (X94KLAKX) = ?;");
        params.append(key);
    }
    return readAll<ResidenceCheckRow>(app, statement, params, [vocational](const StoredRow& r) {
        ResidenceCheckRow x;
        if (vocational)
            x.X94XYKL = r.text("X94XYKL");
        else
            x.X94KLAKX = r.text("X94KLAKX");
        x.X94TK = r.text("X94TK");
        x.X94GMKZ = r.text("X94GMKZ");
        x.X94PLZ = r.text("X94PLZ");
        x.X94WO = r.text("X94WO");
        x.X94S = r.integer("X94S");
        return x;
    });
}

platform::Result<SchoolTotalsCheckRow> LoadSatz84Row(core::App& app)
{
    using T = SchoolTotalsCheckRow;
    // The counts are read as whole numbers; K84X98KRK and K84X98KRK2 are the two real ones and
    // would lose their fraction under Integer.
    static const QList<RecordField<T>> fields = {
        Integer("K84S", &T::K84S),         Integer("K84SW", &T::K84SW),       Integer("K84AL", &T::K84AL),
        Integer("K84ALW", &T::K84ALW),     Integer("K84BEH", &T::K84BEH),     Integer("K84BEHW", &T::K84BEHW),
        Integer("K84X95", &T::K84X95),     Integer("K84X95W", &T::K84X95W),   Integer("K84X96", &T::K84X96),
        Integer("K84X96W", &T::K84X96W),   Integer("K84X98", &T::K84X98),     Integer("K84X98W", &T::K84X98W),
        Integer("K84X99", &T::K84X99),     Integer("K84X99W", &T::K84X99W),   Real("K84X98KRK", &T::K84X98KRK),
        Real("K84X98KRK2", &T::K84X98KRK2), Integer("K84GEMU", &T::K84GEMU),  Integer("K84GEMUW", &T::K84GEMUW),
        Integer("K84BUS", &T::K84BUS),     Integer("K84BUSW", &T::K84BUSW),   Integer("K84X101", &T::K84X101),
        Integer("K84X101W", &T::K84X101W), Integer("K84INTL", &T::K84INTL),   Integer("K84INTW", &T::K84INTW),
        Integer("K84X105", &T::K84X105),   Integer("K84X105W", &T::K84X105W), Integer("K84X107", &T::K84X107),
        Integer("K84X107W", &T::K84X107W), Integer("K84X108", &T::K84X108),   Integer("K84X108W", &T::K84X108W),
        Integer("K84X109", &T::K84X109),   Integer("K84X109W", &T::K84X109W), Integer("K84X110", &T::K84X110),
        Integer("K84X110W", &T::K84X110W), Integer("K84DIV", &T::K84DIV),     Integer("K84OAGR", &T::K84OAGR),
    };
    T totals;
    // Takes the first row only, as the result is one set of totals for the school. The record is
    // filled inside the callback, so without a row it stays as it was initialised.
    const platform::Status read =
        ForFirstStoredRow(app, QStringLiteral("SELECT * FROM Satz84 WHERE zSNR = ?;"), {school(app)},
                          [&](const StoredRow& row) { FillFromStored(totals, row, fields); });
    return Loaded(read, totals);
}

// Makes sure the table of neighbouring municipalities is in the shared rule tables and returns its
// row count. The statement has no school number, so the loaded table serves whichever school is
// current.
platform::Result<int> LoadNeighbourMunicipalities(core::App& app)
{
    static const RuleTableDef def{
        QStringLiteral("AngrenzendeGemeinden"),
        [](core::App&) { return platform::db::BoundStatement{QStringLiteral("SELECT LK, GemKZ FROM AngrenzendeGemeinden;"), {}}; },
        {{QStringLiteral("LK")}, {QStringLiteral("GemKZ")}},
        {},
    };
    // Taken by reference, so that the load reaches the state of the app and later calls find the
    // table there; a copy would be loaded afresh every time.
    RuleTables& rules = State(app).rules;
    // Reading and the status text are skipped once the table has rows. While the count is 0, each
    // call tries the load again.
    if (rules.count(def.name) == 0) {
        ShowLoaderStatus(app, QStringLiteral("Lese Daten für angrenzende Gemeinden ein"));
        if (platform::Status loaded = rules.load(app, def); !loaded.ok())
            return loaded.error();
    }
    return rules.count(def.name);
}

}  // namespace plausi::data
