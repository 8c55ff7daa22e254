#include "transfer/RecordWriter.h"

#include "core/App.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/JetErrors.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/StatementRow.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "transfer/RecordFields.h"
#include "transfer/RecordFileMenus.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace transfer {

namespace {

platform::Error fileError(const QFile& file)
{
    // The runtime's number for a file that cannot be reached or written.
    const int number = file.error() == QFileDevice::OpenError || file.error() == QFileDevice::PermissionsError ? 75 : 57;
    return {number, file.errorString()};
}

QByteArray lineBytes(const QString& line)
{
    QByteArray bytes = platform::text::toCp1252(line);
    bytes.reserve(bytes.size() + 2);  // room for the line end where the line lies
    bytes.append("\r\n", 2);
    return bytes;
}

// The two header lines of a record type in the listing.
QStringList listingHeader(const QString& schoolNumber, const QString& recordType)
{
    return {u"Schule: " + schoolNumber + u"   Satzart " + recordType, QString(50, u'-')};
}

void showWriterError(core::App& app, const RecordWriterDef& writer, const platform::Error& error)
{
    platform::ui::Message message;
    message.text = QString::fromUtf16(writer.errorText) + error.description;
    message.title = QStringLiteral("Fehler");
    message.icon = platform::ui::Icon::Warning;
    app.ui.show(message);
}

// The lines of one group of rows, held until the group is complete and
// then put in the order of their key as the database orders texts: Null
// first, equal keys in the order their rows came.
class GroupedLines {
public:
    explicit GroupedLines(const RecordWriterDef& writer)
        : m_groupNames(QString::fromUtf16(writer.groupedBy).split(u',', Qt::SkipEmptyParts)),
          m_keyName(QString::fromUtf16(writer.orderInGroup))
    {
    }

    bool active() const { return !m_keyName.isEmpty(); }

    // Finds the columns in the selection; the first one it lacks, if any.
    std::optional<QString> findColumns(const platform::db::StatementRow& row)
    {
        for (const QString& name : std::as_const(m_groupNames)) {
            m_groupColumns.append(row.fieldIndex(name.trimmed()));
            if (m_groupColumns.last() < 0)
                return name.trimmed();
        }
        m_keyColumn = row.fieldIndex(m_keyName);
        return m_keyColumn < 0 ? std::optional(m_keyName) : std::nullopt;
    }

    // Whether the row starts another group than that of the lines held.
    bool startsGroup(const platform::db::StatementRow& row)
    {
        bool changed = !m_started;
        m_started = true;
        m_group.resize(static_cast<std::size_t>(m_groupColumns.size()));
        for (std::size_t i = 0; i < m_group.size(); ++i) {
            std::optional<QString> value = textOf(row, m_groupColumns.at(static_cast<qsizetype>(i)));
            changed = changed || !sameText(m_group[i], value);
            m_group[i] = std::move(value);
        }
        return changed;
    }

    void hold(const platform::db::StatementRow& row, QByteArray line, QStringList listing)
    {
        m_held.push_back({textOf(row, m_keyColumn), std::move(line), std::move(listing)});
    }

    // The held lines in their order, each to `write`; false as soon as one
    // could not be written (the rest are dropped).
    template <typename Write>
    bool flush(Write write)
    {
        std::stable_sort(m_held.begin(), m_held.end(), [](const Held& a, const Held& b) {
            if (!a.key || !b.key)
                return !a.key && b.key;
            return platform::db::compareJetText(*a.key, *b.key) < 0;
        });
        bool ok = true;
        for (Held& line : m_held)
            if (ok && !write(line.bytes, line.listing))
                ok = false;
        m_held.clear();
        return ok;
    }

private:
    struct Held {
        std::optional<QString> key;
        QByteArray bytes;
        QStringList listing;
    };
    static std::optional<QString> textOf(const platform::db::StatementRow& row, int column)
    {
        return row.isNull(column) ? std::nullopt : std::optional(row.text(column));
    }
    static bool sameText(const std::optional<QString>& a, const std::optional<QString>& b)
    {
        if (!a || !b)
            return !a && !b;
        return platform::db::compareJetText(*a, *b) == 0;
    }

    QStringList m_groupNames;
    QString m_keyName;
    QVector<int> m_groupColumns;
    int m_keyColumn = -1;
    std::vector<std::optional<QString>> m_group;
    bool m_started = false;
    std::vector<Held> m_held;
};

}  // namespace

RecordFileRun::RecordFileRun(core::App& app, RecordFileMenus& menus, RecordSequenceServices services)
    : app(app), menus(menus), services(std::move(services))
{
}

RecordFileRun::~RecordFileRun() = default;

platform::Status RecordFileRun::OpenListing(const QString& path)
{
    // The listing holds the school's data: a new one has a data file's rights.
    if (platform::Status s = platform::files::ensureDataFile(path); !s.ok())
        return s;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fileError(*file);
    m_listing = std::move(file);
    return {};
}

void RecordFileRun::CloseListing()
{
    m_listing.reset();
}

bool RecordFileRun::ListingOpen() const
{
    return m_listing != nullptr;
}

platform::Status RecordFileRun::WriteListingLines(const QStringList& lines)
{
    if (!m_listing)
        return {};
    for (const QString& line : lines)
        if (m_listing->write(lineBytes(line)) < 0)
            return fileError(*m_listing);
    return {};
}

RecordRow::RecordRow(RecordFileRun& run, const platform::db::StatementRow& row, RecordBuffer& buffer,
                     const QVector<int>* layoutColumns)
    : run(run), buffer(buffer), m_row(row), m_layoutColumns(layoutColumns)
{
}

QVector<int> LayoutColumns(const RecordLayout& layout, const platform::db::StatementRow& row)
{
    QVector<int> columns;
    columns.reserve(layout.fields().size());
    for (const FieldDef& field : layout.fields())
        columns.append(*field.source ? row.fieldIndex(QString::fromUtf16(field.source)) : -1);
    return columns;
}

QVariant RecordRow::layoutFieldValue(qsizetype fieldIndex)
{
    const int column = m_layoutColumns ? m_layoutColumns->value(fieldIndex, -1) : -1;
    if (column < 0)
        return value(buffer.layout().fields().at(fieldIndex).source);
    return m_row.value(column);
}

QVariant RecordRow::value(const QString& column)
{
    const int index = m_row.fieldIndex(column);
    if (index < 0) {
        noteError(platform::db::errors::make(platform::db::errors::ItemNotFound, column));
        return {};
    }
    return m_row.value(index);
}

QVariant RecordRow::value(const char16_t* column)
{
    return value(QString::fromRawData(reinterpret_cast<const QChar*>(column),
                                      static_cast<qsizetype>(std::char_traits<char16_t>::length(column))));
}

void RecordRow::noteError(const platform::Error& error)
{
    // Shown at once: the writer goes on with its next step.
    if (writer && writer->policy == FailurePolicy::ReportEachStep)
        showWriterError(run.app, *writer, error);
    m_error = error;
}

QString ListingLine(const QString& first, const QString& second)
{
    if (second.isEmpty())
        return first;
    return first.leftJustified(30) + u' ' + second;
}

void FillStandardFields(RecordRow& row)
{
    const QVector<FieldDef>& fields = row.buffer.layout().fields();
    for (qsizetype at = 0; at < fields.size(); ++at) {
        const FieldDef& field = fields.at(at);
        if (!*field.source)
            continue;
        switch (field.rule) {
        case FieldRule::Text:
        case FieldRule::TrimmedText: {
            const QVariant v = row.layoutFieldValue(at);
            if (platform::db::isNull(v))
                break;
            const QString text = FieldText(v);
            row.buffer.Set(field.position, field.rule == FieldRule::TrimmedText ? text.trimmed() : text);
            break;
        }
        case FieldRule::UpperText: {
            const QVariant v = row.layoutFieldValue(at);
            if (!platform::db::isNull(v))
                row.buffer.Set(field.position, FieldText(v).toUpper());
            break;
        }
        case FieldRule::WholeNumber:
            if (const auto number = WholeNumberField(row.layoutFieldValue(at), field.width))
                row.buffer.Set(field.position, *number);
            break;
        case FieldRule::Hours:
            if (const auto hours = HourField(row.layoutFieldValue(at), field.width))
                row.buffer.Set(field.position, *hours);
            break;
        case FieldRule::YesNo:
            row.buffer.Set(field.position, platform::db::toBool(row.layoutFieldValue(at))
                                               ? QStringLiteral("1")
                                               : QStringLiteral("0"));
            break;
        case FieldRule::Constant:
        case FieldRule::SchoolNumber:
        case FieldRule::Computed:
            break;
        }
    }
}

bool WriteRecords(RecordFileRun& run, const RecordWriterDef& writer)
{
    core::App& app = run.app;
    const RecordLayout& layout = *writer.layout;
    const QString& school = app.school.CurrentSchoolNumber;
    if (!writer.statusOnlyWithRows)
        app.ui.showProgress(QString::fromUtf16(writer.statusText));  // one of the file's steps: its progress

    std::optional<platform::Error> lastError;
    bool stopped = false;
    // Errors of the frame itself: the file, the selection, a line.
    const auto fail = [&](const platform::Error& error) {
        lastError = error;
        if (writer.policy == FailurePolicy::StopAtFirstError || writer.policy == FailurePolicy::SkipFailingFields)
            stopped = true;
        if (writer.policy == FailurePolicy::ReportEachStep) {
            showWriterError(app, writer, error);
            stopped = true;
        }
    };

    // Errors of the file: the lines written so far are not known to be in it.
    const auto failFile = [&](const QFile& broken) {
        run.RecordFileBroken = true;
        fail(fileError(broken));
    };
    // Errors of the rows' read: the file lacks rows it should hold.
    const auto failRead = [&](const platform::Error& error) {
        run.RowsUnread = true;
        fail(error);
    };

    run.WriterState = QVariant();
    const bool prepared = !writer.prepare || writer.prepare(run);

    QFile file(run.RecordFilePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        failFile(file);
    } else if (!app.db.SurveyDb) {
        failRead({3420, QStringLiteral("Die Datenbank ist nicht geöffnet.")});
    } else if (prepared) {
        const QString sql =
            writer.chooseSelection ? writer.chooseSelection(app) : QString::fromUtf16(writer.selection);
        // A writer whose form is not offered writes nothing, but its
        // selection is still opened: one that cannot be is told.
        const bool offered =
            !*writer.offeredMenuItem || run.menus.IsFormOffered(QString::fromUtf16(writer.offeredMenuItem));
        const bool listing = app.DepartmentMode && writer.listingHeader;
        RecordBuffer buffer(layout);
        QVector<int> columns;
        bool firstRow = true;
        int written = 0;
        GroupedLines grouped(writer);
        // A line into the file, its listing lines after it; false when the
        // file could not take it.
        const auto writeLine = [&](const QByteArray& line, const QStringList& listed) {
            if (file.write(line) < 0) {
                failFile(file);
                return false;
            }
            ++run.WrittenLineCount;
            if (!listed.isEmpty())
                if (const platform::Status s = run.WriteListingLines(listed); !s.ok())
                    fail(s.error());
            return true;
        };
        // Walked once, row after row, straight from the statement: a large
        // school's teaching lines are never all held at once.
        const platform::Status walked = app.db.SurveyDb->forEachRow(
            sql, {school}, [&](const platform::db::StatementRow& selected) {
                if (!offered)
                    return false;
                if (firstRow) {
                    firstRow = false;
                    if (writer.statusOnlyWithRows)
                        app.ui.showProgress(QString::fromUtf16(writer.statusText));  // one of the file's steps
                    if (listing) {
                        const platform::Status listed =
                            run.WriteListingLines(listingHeader(school, layout.recordType()));
                        if (!listed.ok())
                            fail(listed.error());
                    }
                    buffer.ClearAll();
                    for (const FieldDef& field : layout.fields())
                        if (field.rule == FieldRule::SchoolNumber)
                            buffer.Set(field.position, school);
                    columns = LayoutColumns(layout, selected);
                    if (grouped.active())
                        if (const auto lacking = grouped.findColumns(selected))
                            fail(platform::db::errors::make(platform::db::errors::ItemNotFound, *lacking));
                    if (stopped)
                        return false;
                }
                if (grouped.active() && grouped.startsGroup(selected) && !grouped.flush(writeLine))
                    return false;
                buffer.Clear();
                RecordRow row(run, selected, buffer, &columns);
                row.writer = &writer;
                FillStandardFields(row);
                const bool keep = !writer.fillRow || writer.fillRow(row);
                if (row.error() && writer.policy != FailurePolicy::SkipFailingFields) {
                    lastError = row.error();
                    if (writer.policy == FailurePolicy::StopAtFirstError)
                        stopped = true;
                }
                if (stopped)
                    return false;
                if (keep) {
                    ++written;
                    QStringList listed;
                    if (listing && writer.listRow)
                        listed = writer.listRow(buffer) << QString();
                    if (grouped.active())
                        grouped.hold(selected, lineBytes(buffer.BuildLine()), std::move(listed));
                    else if (!writeLine(lineBytes(buffer.BuildLine()), listed))
                        return false;
                }
                return !stopped && (writer.maxRows == 0 || written < writer.maxRows);
            });
        if (!walked.ok())
            failRead(walked.error());
        // The last group's lines: also after a failure, as the lines before
        // it are in the file, unless the file itself failed.
        if (grouped.active() && !run.RecordFileBroken)
            grouped.flush(writeLine);
    }
    if (file.isOpen()) {
        // The lines are buffered: a full disk often shows only here.
        file.close();
        if (file.error() != QFileDevice::NoError && !run.RecordFileBroken)
            failFile(file);
    }
    run.WriterState = QVariant();

    if (!lastError)
        return true;
    run.FailedRecordTypes.append(layout.recordType());
    if (run.RecordFileBroken || run.RowsUnread) {
        // A file that cannot be written or lacks rows is never passed over
        // in silence.
        if (writer.policy != FailurePolicy::ReportEachStep)  // that one has shown it already
            showWriterError(app, writer, *lastError);
        return false;
    }
    if (writer.policy == FailurePolicy::ReportEachStep)
        return true;
    if (writer.policy != FailurePolicy::SkipSilently)
        showWriterError(app, writer, *lastError);
    return writer.policy == FailurePolicy::ReportAndGoOn || writer.policy == FailurePolicy::SkipSilently;
}

}  // namespace transfer
