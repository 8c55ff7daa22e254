#include "plausi/data/TeacherCheckData.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "plausi/data/LoaderFrame.h"

#include <charconv>
#include <functional>

namespace plausi::data {

using namespace detail;

namespace {

using T = TeacherCheckRow;

// The fields read from the window's grid and from the stored row alike.
const QList<RecordField<T>>& personFields()
{
    static const QList<RecordField<T>> fields = {
        Text("L61LEHK", &T::L61LEHK), Text("L61LNAM", &T::L61LNAM), Text("L61TT", &T::L61TT),
        Text("L61MM", &T::L61MM),     Text("L61JJ", &T::L61JJ),     Text("L61MW", &T::L61MW),
        Text("L61SERN", &T::L61SERN), Text("L61NAT", &T::L61NAT),   Text("L61RV", &T::L61RV),
        Text("L61BA", &T::L61BA),     Text("L61AND", &T::L61AND),   Text("L61VNAM", &T::L61VNAM),
    };
    return fields;
}

}  // namespace

platform::Result<QVector<TeacherCheckRow>> LoadCheckDataSatz61(core::App& app)
{
    LoaderScope scope(app, QStringLiteral("Lese Lehrerdaten ein"));
    QVector<T> rows;
    const auto hours = [](const StoredRow& row, const char* column) {
        return row.isNull(column) ? QStringLiteral("0") : TeacherHourText(row.value(column));
    };
    const platform::Status read =
        ForEachStoredRow(app, QStringLiteral("SELECT * FROM Satz61 WHERE zsnr = ? ORDER BY L61LEHK;"),
                         {app.school.CurrentSchoolNumber}, [&](const StoredRow& row) {
                             T t;
                             FillFromStored(t, row, personFields());
                             t.L61PS = hours(row, "L61PS");
                             t.L61EUNT = hours(row, "L61EUNT");
                             t.L61EUVD = hours(row, "L61EUVD");
                             t.L61SatzID = row.value("L61SatzID").toLongLong();
                             rows.append(t);
                         });
    return Loaded(read, std::move(rows));
}

platform::Result<QVector<TeacherCheckRow>> LoadCheckDataSatz61FromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, QStringLiteral("Lese Lehrerdaten ein"));
    T current;
    const SurveyGridReader* grid = GridOf(windows, QStringLiteral("frmLID123"), QStringLiteral("Grid1"));
    const CellReader cells(grid, grid ? grid->currentRow() : 0);
    for (const RecordField<T>& f : personFields())
        FillFromText(current, cells.text(QLatin1StringView(f.column)), f);
    if (const std::optional<QString> id = cells.text(QStringLiteral("L61SatzID")))
        current.L61SatzID = id->trimmed().toLongLong();

    // The hours are the stored ones (the recomputation before the run wrote
    // them), not what the grid shows: one query for the three.
    const platform::Status read = ForFirstStoredRow(
        app, QStringLiteral("SELECT L61PS, L61EUNT, L61EUVD FROM Satz61 WHERE zSNR = ? And L61LEHK = ?"),
        {app.school.CurrentSchoolNumber, current.L61LEHK}, [&](const StoredRow& row) {
            current.L61PS = TeacherHourText(row.value("L61PS"));
            current.L61EUNT = TeacherHourText(row.value("L61EUNT"));
            current.L61EUVD = TeacherHourText(row.value("L61EUVD"));
        });
    return Loaded(read, QVector<T>{current});
}

QString TeacherHourText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        return platform::db::toText(value);
    QString text = QString::number(d, 'g', 15);
    text.replace(u'.', u',');
    return text;
}

namespace {

// The common hour text, digits with at most one decimal comma or point and
// an optional minus, read without copying the text into a QString of its
// own. Nothing for any other text: that goes the general way.
std::optional<double> PlainDecimal(QStringView text)
{
    constexpr qsizetype kLongest = 32;
    const qsizetype n = text.size();
    if (n == 0 || n > kLongest)
        return std::nullopt;
    char buffer[kLongest];
    qsizetype i = 0;
    if (text[0] == u'-')
        buffer[i++] = '-';
    const qsizetype firstDigit = i;
    qsizetype separator = -1;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            buffer[i] = static_cast<char>(c);
        } else if ((c == u',' || c == u'.') && separator < 0) {
            separator = i;
            buffer[i] = '.';
        } else {
            return std::nullopt;
        }
    }
    // Digits on both sides of the separator, or digits alone.
    if (separator == firstDigit || separator == n - 1 || firstDigit == n)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(buffer, buffer + n, value);
    if (error != std::errc() || end != buffer + n)
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> TeacherNumber(const QString& text)
{
    // Read for every teacher by several checks: the usual text is read
    // directly, correctly rounded as the general reading below rounds.
    if (const std::optional<double> plain = PlainDecimal(text))
        return plain;
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

namespace {

// One detail table as the check loaders read it.
struct ChildTable {
    const char* table;
    const char* code;
    const char* second;
    const char* third;
    std::function<void(TeacherChildRows&, const StoredRow&)> append;
};

const QList<ChildTable>& childTables()
{
    static const QList<ChildTable> tables = {
        {"Satz62", "L62LEHK", "L62LA", nullptr,
         [](TeacherChildRows& c, const StoredRow& r) { c.satz62.append({r.text("L62LEHK"), r.text("L62LA")}); }},
        {"Satz63", "L63LEHK", "L63FR", "L63FRQ",
         [](TeacherChildRows& c, const StoredRow& r) {
             c.satz63.append({r.text("L63LEHK"), r.text("L63FR"), r.text("L63FRQ")});
         }},
        {"Satz64", "L64LEHK", "L64LB", "L64LBQ",
         [](TeacherChildRows& c, const StoredRow& r) {
             c.satz64.append({r.text("L64LEHK"), r.text("L64LB"), r.text("L64LBQ")});
         }},
        {"Satz65", "L65LEHK", "L65ES", "L65EG",
         [](TeacherChildRows& c, const StoredRow& r) {
             c.satz65.append({r.text("L65LEHK"), r.value("L65ES").toDouble(), r.text("L65EG")});
         }},
        {"Satz66", "L66LEHK", "L66VSTD", "L66VG",
         [](TeacherChildRows& c, const StoredRow& r) {
             c.satz66.append({r.text("L66LEHK"), r.value("L66VSTD").toDouble(), r.text("L66VG")});
         }},
        {"Satz67", "L67LEHK", "L67WSTD", "L67WG",
         [](TeacherChildRows& c, const StoredRow& r) {
             c.satz67.append({r.text("L67LEHK"), r.value("L67WSTD").toDouble(), r.text("L67WG")});
         }},
        {"Satz68", "L68LEHK", "L68STUFE", "L68ESTD",
         [](TeacherChildRows& c, const StoredRow& r) {
             c.satz68.append({r.text("L68LEHK"), r.text("L68STUFE"), r.value("L68ESTD").toDouble()});
         }},
    };
    return tables;
}

QString columnsOf(const ChildTable& t, const QString& alias)
{
    QString columns = alias + QLatin1StringView(t.code) + u", " + alias + QLatin1StringView(t.second);
    if (t.third)
        columns += u", " + alias + QLatin1StringView(t.third);
    return columns;
}

bool tableApplies(const core::App& app, const ChildTable& t)
{
    return app.school.IsWaldorfSchool || qstrcmp(t.table, "Satz68") != 0;
}

}  // namespace

platform::Result<TeacherChildRows> LoadTeacherChildRows(core::App& app, const QString& teacherCode)
{
    TeacherChildRows rows;
    for (const ChildTable& t : childTables()) {
        if (!tableApplies(app, t))
            continue;
        // The rows in the order they were stored, so that a check that looks
        // at the first or the last of them always sees the same one.
        const QString sql = u"SELECT " + columnsOf(t, QString()) + u" FROM " + QLatin1StringView(t.table)
                            + u" WHERE zSNR = ? AND " + QLatin1StringView(t.code)
                            + u" = ? AND aktiv = TRUE ORDER BY rowid";
        const platform::Status read = ForEachStoredRow(app, sql, {app.school.CurrentSchoolNumber, teacherCode},
                                                       [&](const StoredRow& r) { t.append(rows, r); });
        if (!read.ok())
            return read.error();
    }
    return rows;
}

platform::Result<QHash<qint64, TeacherChildRows>> LoadChildRowsOfSchool(core::App& app)
{
    QHash<qint64, TeacherChildRows> byTeacher;
    const QString school = app.school.CurrentSchoolNumber;
    // Each teacher gets the rows whose code is its code as the database
    // compares them, as a query per teacher would: the teachers by the key
    // of their codes, and each table read once, in the order its rows were
    // stored. A code that is Null matches nothing.
    QHash<QString, QVector<qint64>> teachersByCode;
    const platform::Status codes =
        ForEachStoredRow(app, QStringLiteral("SELECT L61SatzID, L61LEHK FROM Satz61 WHERE zSNR = ?"), {school},
                         [&](const StoredRow& r) {
                             if (!r.isNull("L61LEHK"))
                                 teachersByCode[platform::db::jetTextKey(r.text("L61LEHK"))].append(
                                     r.value("L61SatzID").toLongLong());
                         });
    if (!codes.ok())
        return codes.error();
    for (const ChildTable& t : childTables()) {
        if (!tableApplies(app, t))
            continue;
        const QString sql = u"SELECT " + columnsOf(t, QString()) + u" FROM " + QLatin1StringView(t.table)
                            + u" WHERE zSNR = ? AND aktiv = TRUE ORDER BY rowid";
        const platform::Status read = ForEachStoredRow(app, sql, {school}, [&](const StoredRow& r) {
            if (r.isNull(t.code))
                return;
            const auto teachers = teachersByCode.constFind(platform::db::jetTextKey(r.text(t.code)));
            if (teachers == teachersByCode.cend())
                return;
            for (const qint64 id : *teachers)
                t.append(byTeacher[id], r);
        });
        if (!read.ok())
            return read.error();
    }
    return byTeacher;
}

platform::Result<QVector<TeacherCheckRow>> LoadTeacherCheckData(core::App& app, CheckRunMode mode,
                                                                const OpenSurveyWindows& windows)
{
    if (mode == CheckRunMode::AllRecords)
        return LoadCheckDataSatz61(app);
    return LoadCheckDataSatz61FromForm(app, windows);
}

}  // namespace plausi::data
