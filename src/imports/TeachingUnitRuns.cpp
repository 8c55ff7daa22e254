/*
 * Carries a teaching import from the staged rows to the stored lines of Satz71, for general
 * schools and vocational colleges. Both drivers correct and read the staging table, ask whether
 * the school's old lines go, and build the rows in memory, handing one UnitRunState from line to
 * line. Only then do they open the transaction for deletion, insert and import log. One UnitRun
 * per import holds that transaction and the error policy: steps report through ends(), whose
 * answer tells the driver to stop. Findings are deleted and the teaching window is refreshed after
 * the commit, so a failure there leaves the units stored.
 */
#include "imports/TeachingUnitBuilder.h"

#include "core/App.h"
#include "core/StatusLine.h"
#include "core/forms/FormWindows.h"
#include "core/forms/OpenForms.h"
#include "core/forms/TeachingLines.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "surveys/uvd/TeachingSideLists.h"

#include <QDateTime>
#include <QHash>

// The runs of the teaching import: the staged rows read, the lines built by
// the variant's description, and everything written with the run's error
// policy.
namespace imports {

using platform::Error;
using platform::Status;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// The order here fixes both the column list of the INSERT and the order of the bound values in
// writeUnits. A column that a builder puts into its UnitRow but that is not listed here is dropped
// without a message.
const QStringList kSatz71Columns = {
    QStringLiteral("zSNR"),    QStringLiteral("U71UENR"), QStringLiteral("U71UEFZ"), QStringLiteral("U71JG"),
    QStringLiteral("U71ZM"),   QStringLiteral("U71P"),    QStringLiteral("U71TK"),   QStringLiteral("U71XYKL"),
    QStringLiteral("U71BG"),   QStringLiteral("U71AG"),   QStringLiteral("U71WST"),  QStringLiteral("U71FACH"),
    QStringLiteral("U71LEHK"), QStringLiteral("U71S"),    QStringLiteral("U71SW"),   QStringLiteral("U71BU"),
    QStringLiteral("U71FREMD"), QStringLiteral("U71KOPN"), QStringLiteral("geprüft"), QStringLiteral("U71ZSTD"),
};

UnitSchool unitSchoolOf(const core::App& app)
{
    // Filled by position, so the order must follow the members of UnitSchool. The two flags stand
    // side by side and are both bool: exchanging them would still compile.
    return UnitSchool{app.school.CurrentSchoolNumber, app.school.SchoolForm, app.school.IsWaldorfSchool,
                      app.school.IsAdultEducationCollege, app.school.UnitsPerLessonHour};
}

// One run: its error policy, the writes of its transaction and the
// finishing steps both families share.
class UnitRun {
public:
    UnitRun(core::App& app, bool endsOnError) : m_app(app), m_endsOnError(endsOnError) {}

    core::App& app() { return m_app; }
    // Read from the app at each call, while the builders work on the copy taken by unitSchoolOf.
    // Deletion and new rows agree only as long as the current school does not change during the
    // run.
    const QString& school() const { return m_app.school.CurrentSchoolNumber; }

    // Field not found, value too long, item not in the collection: the step
    // is passed over. Anything else is shown; true when the run ends.
    static bool passedOver(const Error& error)
    {
        return error.number == 3018 || error.number == 3163 || error.number == 3265;
    }

    // The answer tells the caller whether to stop, not whether something failed. A passed-over
    // error gives false without a message; any other is shown, and gives true only in a run that
    // ends on errors.
    bool ends(const Error& error)
    {
        if (passedOver(error))
            return false;
        m_app.ui.show({QStringLiteral("Fehler beim UVD-Import") + m_app.LineBreak + QStringLiteral("Fehler = ") +
                           error.description,
                       QStringLiteral("Bitte beachten"), Icon::Warning, Buttons::Ok});
        // Set only in a run that ends on errors. A run that goes on can therefore show several
        // messages and still finish with completed = true.
        m_failed = m_failed || m_endsOnError;
        return m_endsOnError;
    }
    // Lets a step be tested in one expression: success gives false without a message, so
    // "!ends(step)" reads as "go on".
    bool ends(const Status& status) { return !status.ok() && ends(status.error()); }
    bool failed() const { return m_failed; }
    bool cancelled() const { return m_cancelled; }

    // The count of the school's units and the user's choice: the first
    // unit number to hand out next, and whether the old ones go.
    struct Start {
        // Handed to UnitRunState as its starting unitCounter; 0 when the old lines go or there are
        // none.
        int counter = 0;
        bool deleteExisting = false;
    };
    // An empty result means stop, for one of two reasons: Escape, which also sets m_cancelled, or
    // an error that ends the run, which does not. The drivers read cancelled() to tell them apart.
    std::optional<Start> askForStart(const std::function<void()>& beforeTheQuestion)
    {
        Start start;
        const auto count = m_app.db.SurveyDb->countRows(
            QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ?"), {school()});
        // A school without lines has nothing to delete, so neither the callback nor the question
        // runs and counting starts at 0.
        if (!count.ok() || count.value() < 1)
            return start;
        if (beforeTheQuestion)
            beforeTheQuestion();
        // Both answers change the school's lines: Escape ends the import.
        const Answer answer = m_app.ui.show({.text = QStringLiteral("Sollen bereits vorhandene UVD-Daten gelöscht werden?"),
                                             .icon = Icon::Question,
                                             .buttons = Buttons::YesNo,
                                             .escapeCancels = true});
        if (answer == Answer::Cancel) {
            m_app.ui.inform(maintenance::ImportCancelledText(), QStringLiteral("Datenimport"));
            m_cancelled = true;
            return std::nullopt;
        }
        // The counter stays at 0, since the old units are deleted before the new ones are inserted
        // and their numbers become free.
        if (answer == Answer::Yes) {
            start.deleteExisting = true;
            return start;
        }
        // The old units stay, so the new ones are counted on from the number found here: with 57
        // the run starts at 57 instead of 0 and does not hand out the kept numbers again.
        const auto last = core::MaxLessonNumber(m_app);
        if (!last.ok()) {
            if (ends(last.error()))
                return std::nullopt;
            return start;
        }
        start.counter = last.value();
        return start;
    }

    // Opens the run's transaction on the survey file.
    bool begin()
    {
        // Kept in a member because it must stay open across deleteExisting, writeUnits and
        // writeImportLog, until commit() releases it or the UnitRun itself goes.
        m_transaction = std::make_unique<platform::db::Transaction>(*m_app.db.SurveyDb);
        return !ends(m_transaction->started());
    }

    // Must run before writeUnits: the condition is the school number alone, so afterwards it would
    // take the new rows too. The UVD entries in Satz20 go as well, which makes writeImportLog
    // enter the new import afresh.
    bool deleteExisting()
    {
        if (ends(execute(QStringLiteral("Delete * from Satz71 Where zSNR = ?;"), {school()})))
            return false;
        return !ends(execute(QStringLiteral("Delete * from Satz20 Where zSNR = ? And I20BELEG = 'UVD';"), {school()}));
    }

    // The rows in one statement; a run that goes on after an error writes
    // them one by one so that only the failing rows are lost.
    bool writeUnits(const QList<UnitRow>& rows, int& written)
    {
        const auto sizes = textFieldSizes();
        QList<QVariantList> values;
        values.reserve(rows.size());
        for (const UnitRow& row : rows) {
            QVariantList list;
            // Each row yields one value per listed column. A column the builder left out gives an
            // invalid QVariant, which holds its place so that the later values do not slip into
            // the wrong columns.
            for (const QString& column : kSatz71Columns) {
                QVariant value = row.value(column);
                // A text too long for its field is not written, as a
                // refused field assignment leaves the field empty.
                const int size = sizes.value(column.toLower(), 0);
                // Size 0 means not a text field, or a field whose size is not known, and is not
                // checked. With a field size of 4, a text of four characters stays and one of five
                // becomes Null; it is not cut.
                if (size > 0 && !value.isNull() && value.typeId() == QMetaType::QString &&
                    value.toString().size() > size)
                    value = QVariant();
                list << value;
            }
            values << list;
        }
        QStringList marks;
        // One mark for each of the 20 columns, so the statement follows when kSatz71Columns is
        // extended.
        for (qsizetype i = 0; i < kSatz71Columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("INSERT INTO Satz71 (%1) VALUES (%2)")
                                   .arg(kSatz71Columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        platform::db::Database& db = *m_app.db.SurveyDb;
        // A transaction around the batch alone. If the batch fails partway, it is rolled back
        // before the rows are tried singly; otherwise the rows already in would be inserted twice.
        if (Status s = db.beginTransaction(); ends(s))
            return false;
        const auto all = db.executeMany(insert, values);
        if (all.ok()) {
            written = static_cast<int>(values.size());
            return !ends(db.commit());
        }
        (void)db.rollback();
        // A run that goes on after an error shows the failing lines
        // themselves, once each.
        if (m_endsOnError && !passedOver(all.error())) {
            (void)ends(all.error());
            return false;
        }
        written = 0;
        // Reached by runs that go on after errors, and by the others when the batch failed with a
        // passed-over error. Only rows that went in are counted: of 100 rows with two refused,
        // written ends at 98.
        for (const QVariantList& one : values) {
            const auto done = db.execute(insert, one);
            if (done.ok())
                ++written;
            else if (ends(done.error()))
                return false;
        }
        return true;
    }

    // Works on the table, not on the built rows, so it has to follow writeUnits. It also reaches
    // lines of earlier imports that the user chose to keep.
    bool removePlaceholderUnits()
    {
        const Status s = DeletePlaceholderSubjectUnits(*m_app.db.SurveyDb, school());
        return s.ok() || !ends(s.error());
    }

    // Keeps one entry per school, program name and version. Importing again from the same program
    // leaves the existing entry with its old date and time, unless deleteExisting removed it
    // first.
    bool writeImportLog(const UnitRunState& state)
    {
        QString name = state.productName;
        QString version = state.productVersion;
        // A version without a name would say nothing, so it is dropped together with the blank
        // name. The replacement name is set before the count, so such imports are also entered
        // only once.
        if (name.trimmed().isEmpty()) {
            name = QStringLiteral("Unbekannte Software");
            version.clear();
        }
        const auto count = m_app.db.SurveyDb->countRows(
            QStringLiteral("SELECT * FROM Satz20 WHERE I20BELEG = 'UVD' AND I20SVS = ? AND I20SVSVR = ? AND zSNR = ?"),
            {name, version, school()});
        if (!count.ok())
            return !ends(count.error());
        if (count.value() >= 1)
            return true;
        // "ddmmyy" and "hhnn" from one reading of the clock.
        const QDateTime now = m_app.now();
        // Both values are fixed-width text with leading zeros: five past seven in the morning is
        // stored as "0705".
        return !ends(execute(QStringLiteral("INSERT INTO Satz20 (zSNR, I20BELEG, I20SVS, I20SVSVR, I20IDAT, I20IUHR) "
                                            "VALUES (?, 'UVD', ?, ?, ?, ?)"),
                             {school(), name, version, now.toString(QStringLiteral("ddMMyy")),
                              now.toString(QStringLiteral("HHmm"))}));
    }

    // Only the school's own teaching findings go: they name its units.
    bool deleteFindings()
    {
        if (!m_app.db.AdminDb)
            return true;
        const auto done = m_app.db.AdminDb->execute(
            QStringLiteral("Delete * From Plausitabelle Where Beleg = 7 And zSNR = ?;"), {school()});
        return done.ok() || !ends(done.error());
    }

    // True when there is nothing to commit. The transaction object is released whether or not the
    // commit succeeded, so the steps that follow never run inside it.
    bool commit()
    {
        if (!m_transaction)
            return true;
        const Status s = m_transaction->commit();
        m_transaction.reset();
        return !ends(s);
    }

    // The loaded teaching window shows the new rows from its first row on.
    void refreshWindow(const QString& formName)
    {
        core::FormWindow* window = m_app.forms.find(formName);
        core::TeachingGrid* grid = window ? window->teachingGrid() : nullptr;
        if (!grid)
            return;
        // The statement kept for the grid is used again with its own parameters, so a selection
        // made there survives the import; without one, all lines of the school are shown.
        auto rows = m_app.UvdGridSql.statement.isEmpty()
                        ? m_app.db.SurveyDb->openRecordset(QStringLiteral("SELECT * FROM Satz71 WHERE zSNR = ?"),
                                                           {school()})
                        : m_app.db.SurveyDb->openRecordset(m_app.UvdGridSql.statement, m_app.UvdGridSql.params);
        // The answer of ends() is not needed, as nothing follows here, but the call still marks
        // the run as failed where errors end it. That is why the drivers read failed() after the
        // refresh.
        if (!rows.ok()) {
            (void)ends(rows.error());
            return;
        }
        // The window shows its "Löschen" button and numbers the lessons
        // added by hand after the new ones once it has its rows.
        grid->setRows(std::move(rows).value());
        grid->setCurrentRow(1);
    }

    Status execute(const QString& statement, const QVariantList& params)
    {
        const auto done = m_app.db.SurveyDb->execute(statement, params);
        return done.ok() ? Status() : Status(done.error());
    }

private:
    // Read from the database once per run and kept. Names are stored in lower case because
    // writeUnits looks them up that way. If the fields cannot be read, the map stays empty and no
    // text is checked for length.
    QHash<QString, int> textFieldSizes()
    {
        if (m_sizes.isEmpty()) {
            if (const auto fields = m_app.db.SurveyDb->fields(QStringLiteral("Satz71")); fields.ok())
                for (const auto& field : fields.value())
                    if (field.type == platform::db::FieldType::Text && field.size > 0)
                        m_sizes.insert(field.name.toLower(), field.size);
        }
        return m_sizes;
    }

    core::App& m_app;
    bool m_endsOnError;
    bool m_failed = false;
    bool m_cancelled = false;
    std::unique_ptr<platform::db::Transaction> m_transaction;
    QHash<QString, int> m_sizes;
};

QString teachingWindowOf(const core::App& app)
{
    // Adult education is asked first and wins if both flags are set.
    if (app.school.IsAdultEducationCollege)
        return QStringLiteral("frmUVD223WB");
    if (app.school.IsWaldorfSchool)
        return QStringLiteral("frmUVD223FW");
    return QStringLiteral("frmUVD223");
}

bool anyTeachingWindowLoaded(const core::App& app)
{
    return app.forms.isLoaded(QStringLiteral("frmUVD223WB")) || app.forms.isLoaded(QStringLiteral("frmUVD223FW")) ||
           app.forms.isLoaded(QStringLiteral("frmUVD223"));
}

// The order of the steps matters: everything that can fail while reading or building comes before
// begin(), so an error there leaves the school's stored lines untouched. Each early return hands
// back an outcome with completed still false.
TeachingImportOutcome runGeneral(core::App& app, const TeachingImportServices& services,
                                 const GeneralUnitVariant& v)
{
    TeachingImportOutcome outcome;
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return outcome;
    UnitRun run(app, v.endsOnError);
    const UnitSchool school = unitSchoolOf(app);
    const QString table = StagingTableName(v.table);

    // Done before the rows are read, so that the builder sees the recoded values.
    if (services.recodeCourseOfEducation && run.ends(services.recodeCourseOfEducation(app, v.recodeSource)))
        return outcome;
    if (v.startStatus)
        core::SetStatusText(app.ui, QStringLiteral("UVD-Daten werden in KVQPC eingelesen"), true);
    auto emptyMessage = [&]() {
        app.ui.show({v.emptyText, v.emptyTitle, Icon::Critical, Buttons::Ok});
        return outcome;
    };
    {
        const auto count = app.db.AdminDb->countRows(QStringLiteral("SELECT * FROM ") + table);
        if (!count.ok() && run.ends(count.error()))
            return outcome;
        if (count.ok() && count.value() < 1)
            return emptyMessage();
    }
    (void)CorrectStagedTeachingLines(app, table);
    // Read only after the correction, which works on the staging table itself; rows taken earlier
    // would still hold the uncorrected values.
    auto rows = ReadStagedRows(app, v.table);
    if (!rows.ok() && run.ends(rows.error()))
        return outcome;
    const QList<StagedRow> staged = rows.ok() ? rows.value() : QList<StagedRow>();
    // Also met when reading failed in a run that goes on: the list is then empty, and the user
    // gets this message after the error.
    if (staged.isEmpty())
        return emptyMessage();

    const auto start = run.askForStart(services.beforeTheQuestion);
    if (!start) {
        outcome.cancelled = run.cancelled();
        return outcome;
    }
    core::SetStatusText(app.ui, QStringLiteral("Bilden der UVD-Einheiten"), true);

    UnitRunState state;
    state.unitCounter = start->counter;
    QList<UnitRow> units;
    units.reserve(staged.size());
    // The rows must be taken in their staged order, because state carries the unit number, the
    // position and the main line's hours over to the follow lines.
    for (const StagedRow& row : staged) {
        BuiltLine line = BuildGeneralLine(v, row, school, state);
        // In a run that goes on, a line with an error is not left out: the row is appended with
        // the values that could be made.
        if (line.error && run.ends(*line.error))
            return outcome;
        units.append(std::move(line.row));
    }

    if (!run.begin())
        return outcome;
    if (start->deleteExisting && !run.deleteExisting())
        return outcome;
    if (!run.writeUnits(units, outcome.unitsWritten))
        return outcome;
    // Taken from the counter, not from the table. It is not lowered when placeholder units are
    // removed next, so their numbers remain as gaps.
    outcome.lastLessonNumber = state.unitCounter;
    if (v.removesPlaceholderUnits && !run.removePlaceholderUnits())
        return outcome;
    if (!run.writeImportLog(state) || !run.commit())
        return outcome;
    // The other file's steps once the units are stored: the file of the
    // findings is not written while the units' transaction holds its own.
    if (!run.deleteFindings())
        return outcome;
    if (anyTeachingWindowLoaded(app))
        run.refreshWindow(teachingWindowOf(app));
    core::SetStatusText(app.ui, QString());
    outcome.completed = !run.failed();
    return outcome;
}

// Differs from runGeneral in needing the school's class data first. Lines that name a class
// without such data are collected in faulty while building, stored in FehlerhafteUVD after the
// commit and then offered to the user as a list.
TeachingImportOutcome runVocational(core::App& app, const TeachingImportServices& services,
                                    const VocationalUnitVariant& v)
{
    TeachingImportOutcome outcome;
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return outcome;
    UnitRun run(app, v.endsOnError);
    const UnitSchool school = unitSchoolOf(app);

    // The class keys of the class data; without class data there is
    // nothing the lines could be placed in.
    QList<ClassKey> keys;
    {
        auto classes = app.db.SurveyDb->openRecordset(
            QStringLiteral("SELECT DISTINCT K81XYKL, K81TK FROM Satz81 Where zSNR = ?;"), {school.number});
        if (!classes.ok()) {
            (void)run.ends(classes.error());
            return outcome;
        }
        platform::db::Recordset& rs = *classes.value();
        if (rs.eof()) {
            app.ui.show({v.missingClassDataText.join(app.LineBreak), QStringLiteral("Bitte beachten"), Icon::Warning,
                         Buttons::Ok});
            return outcome;
        }
        // Rows without a class code are left out. The part class is trimmed and upper-cased, so "
        // a " is kept as "A"; KnowsClass compares exactly and relies on this form.
        if (platform::Status walked = platform::db::ForEachRow(rs, [&] {
                const QVariant code = rs.value(0);
                if (!code.isNull())
                    keys.append({code.toString(), TrimmedText(rs.value(1)).toUpper()});
            });
            !walked.ok()) {
            (void)run.ends(walked.error());
            return outcome;
        }
    }
    if (v.startStatus)
        core::SetStatusText(app.ui, QStringLiteral("UVD-Daten werden in KVQPC eingelesen"), true);
    (void)CorrectStagedTeachingLinesVocational(app, StagingTableName(v.table));

    const auto start = run.askForStart(services.beforeTheQuestion);
    if (!start) {
        outcome.cancelled = run.cancelled();
        return outcome;
    }
    // FehlerhafteUVD is emptied at once, outside the run's transaction, so a later failure does
    // not bring its rows back. Where the variant clears only with the deletion and the old lines
    // stay, three earlier entries and two new ones make a list of five.
    if (!v.clearsFaultyOnlyOnYes || start->deleteExisting) {
        if (const auto done = app.db.AdminDb->execute(QStringLiteral("Delete * From FehlerhafteUVD;")); !done.ok())
            if (run.ends(done.error()))
                return outcome;
    }
    core::SetStatusText(app.ui, QStringLiteral("Bilden der UVD-Einheiten"), true);

    auto rows = ReadStagedRows(app, v.table);
    QList<StagedRow> staged;
    if (!rows.ok()) {
        if (run.ends(rows.error()))
            return outcome;
    } else if (rows.value().isEmpty()) {
        // The first row is read without a look whether there is one.
        if (run.ends(platform::db::errors::make(platform::db::errors::NoCurrentRecord)))
            return outcome;
    } else {
        staged = rows.value();
    }

    UnitRunState state;
    state.unitCounter = start->counter;
    QList<UnitRow> units;
    QList<FaultyCombination> faulty;
    for (const StagedRow& row : staged) {
        BuiltLine line = BuildVocationalLine(v, row, school, state, keys, faulty);
        if (line.error && run.ends(*line.error))
            return outcome;
        units.append(std::move(line.row));
    }

    // Writes to the admin file, which the transaction on the survey file does not cover; it is
    // therefore called only once the units are committed.
    auto recordFaulty = [&]() {
        QList<QVariantList> values;
        for (const FaultyCombination& f : faulty)
            values.append({f.unit, f.classCode, f.partClass});
        const auto done = app.db.AdminDb->executeMany(
            QStringLiteral("INSERT INTO FehlerhafteUVD (U71UENR, U71XYKL, U71TK) VALUES (?, ?, ?)"), values);
        return done.ok() || !run.ends(done.error());
    };

    if (!run.begin())
        return outcome;
    if (start->deleteExisting && !run.deleteExisting())
        return outcome;
    if (!run.writeUnits(units, outcome.unitsWritten))
        return outcome;
    outcome.lastLessonNumber = state.unitCounter;
    // The units and their log are stored together before the user is asked
    // about the lines without class data.
    if (!run.writeImportLog(state) || !run.commit())
        return outcome;
    if (!run.deleteFindings() || !recordFaulty())
        return outcome;

    // Counts the table and not faulty, so entries kept from an earlier run also lead to the
    // question.
    const auto listed = app.db.AdminDb->countRows(QStringLiteral("SELECT * FROM FehlerhafteUVD"));
    if (listed.ok() && listed.value() > 0) {
        const QStringList lines = {QStringLiteral("Es sind UVD-Einheiten in Ihrer Tabelle,"),
                                   QStringLiteral("die keinen Bezug zu den Klassendaten KLD323"),
                                   QStringLiteral("haben."),
                                   QStringLiteral("Ändern Sie diese Sätze oder löschen Sie sie."),
                                   QStringLiteral("Wollen Sie die Sätze anlisten ?")};
        const Answer answer =
            app.ui.show({lines.join(app.LineBreak), QStringLiteral("Fehler"), Icon::Warning, Buttons::YesNo});
        // Without form windows the answer Yes has no effect; the entries stay in the table.
        if (answer == Answer::Yes && services.windows)
            surveys::uvd::ShowFaultyImportedLines(*services.windows);
    }
    // Needs no check whether the window is loaded, as refreshWindow returns when it finds no
    // window or no grid.
    run.refreshWindow(QStringLiteral("frmUVD223BK"));
    core::SetStatusText(app.ui, QString());
    outcome.completed = !run.failed();
    return outcome;
}

}  // namespace

// If unit 0007 has the main line in "XX" and two follow lines in other subjects, all three go. If
// unit 0008 has only a follow line in "XX", it loses that line and keeps the rest.
Status DeletePlaceholderSubjectUnits(platform::db::Database& survey, const QString& school)
{
    // Both statements run; the first failure is the result.
    const auto followLines = survey.execute(
        QStringLiteral("Delete * From Satz71 Where U71FACH = 'XX' And Not U71ZM = 'H' And zSNR = ?"), {school});
    // The school is bound twice because unit numbers repeat between schools: without the outer
    // condition, another school's unit 0007 would go too.
    const auto units = survey.execute(QStringLiteral("Delete * From Satz71 Where zSNR = ? And U71UENR In (Select U71UENR "
                                                     "From Satz71 Where U71FACH = 'XX' And U71ZM = 'H' And zSNR = ?)"),
                                      {school, school});
    if (!followLines.ok())
        return followLines.error();
    return units.ok() ? Status() : Status(units.error());
}

// The four entry points differ only in driver and variant; a difference between the two staging
// tables belongs in the variant, not here.
TeachingImportOutcome BuildUVDFromUVDFile(core::App& app, const TeachingImportServices& services)
{
    return runGeneral(app, services, UvdFileVariant());
}

TeachingImportOutcome BuildUVDFromExternDat(core::App& app, const TeachingImportServices& services)
{
    return runGeneral(app, services, ExternDatVariant());
}

TeachingImportOutcome BuildUVDFromUVDFileVocational(core::App& app, const TeachingImportServices& services)
{
    return runVocational(app, services, UvdFileVocationalVariant());
}

TeachingImportOutcome BuildUVDFromExternDatVocational(core::App& app, const TeachingImportServices& services)
{
    return runVocational(app, services, ExternDatVocationalVariant());
}

}  // namespace imports
