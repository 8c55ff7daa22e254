#include "plausi/CheckRun.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/StatusLine.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowsInserter.h"
#include "platform/db/StatementRow.h"
#include "platform/ui/MessageService.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/RunStamps.h"
#include "plausi/PlausiState.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <string>

namespace plausi {

namespace {

// How often a run lets window events run: often enough for the progress to
// show and the abort button to answer at once, rarely enough to cost the
// checks nothing.
constexpr qint64 kEventIntervalMs = 50;

std::function<qint64()>& EventClockSet()
{
    static std::function<qint64()> clock;
    return clock;
}

QString symbolOf(const QString& code)
{
    return code.leftJustified(8, u' ', true);
}

// The key and the detail as PlausiTabelle stores them: cut to their fields'
// widths, so one overlong detail cannot keep the whole run's findings out of
// the table, and an empty one stored as blanks.
constexpr qsizetype kTextWidth = 255;

QString storedText(const QString& text, QLatin1StringView empty)
{
    if (text.isEmpty())
        return empty;
    return text.size() <= kTextWidth ? text : text.left(kTextWidth);
}

constexpr QLatin1StringView kEmptyId("   ");
constexpr QLatin1StringView kEmptyInfo(" ");

QString storedId(const QString& id)
{
    return storedText(id, kEmptyId);
}

QString storedInfo(const QString& info)
{
    return storedText(info, kEmptyInfo);
}

// Whether stored UTF-8 reads as a finding's text: compared character by
// character while both are ASCII, as nearly every finding is, and read as
// a string only where a character is not.
bool sameText(QByteArrayView utf8, QStringView text)
{
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80)
            return QString::fromUtf8(utf8) == text;
        if (i >= text.size() || byte != text[i].unicode())
            return false;
    }
    return utf8.size() == text.size();
}

// The same for a key or a detail, as storedText would store it.
bool sameStoredText(QByteArrayView utf8, const QString& text, QLatin1StringView empty)
{
    if (text.isEmpty())
        return utf8 == QByteArrayView(empty.data(), empty.size());
    return sameText(utf8, QStringView(text).left(kTextWidth));
}

// Whether a stored value is this count, as a number field gives it back.
bool HoldsCount(const QVariant& stored, int count)
{
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return stored.toLongLong() == count;
    case QMetaType::Double: return stored.toDouble() == count;
    default: return false;
    }
}

// Whether a stored value is this day, as a date field gives it back.
bool HoldsDate(const QVariant& stored, const QDate& day)
{
    return stored.typeId() == QMetaType::QDate && stored.toDate() == day;
}

}  // namespace

void setEventClock(std::function<qint64()> clock)
{
    EventClockSet() = std::move(clock);
}

qint64 eventClock()
{
    if (const auto& set = EventClockSet())
        return set();
    static const QElapsedTimer monotonic = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return monotonic.elapsed();
}

CheckRunBase::CheckRunBase(core::App& app, int beleg, QString wholeFormId, CheckRunMode mode)
    : app(app), beleg(beleg), wholeFormId(std::move(wholeFormId)), mode(mode)
{
    m_eventsRanAt = eventClock();
}

bool CheckRunBase::cancelled() const
{
    return app.UserCancelled;
}

void CheckRunBase::beginRecord(const QString& key)
{
    m_counters = {};
    m_failedCodes.clear();
    m_ranCodes.clear();
    m_currentKey = key;
    m_checkedKeys.insert(key);
}

void CheckRunBase::beginWholeForm()
{
    m_wholeFormPhase = true;
    m_counters = {};
}

void CheckRunBase::letEventsRun()
{
    if (eventClock() - m_eventsRanAt < kEventIntervalMs)
        return;
    app.ui.processEvents();
    m_eventsRanAt = eventClock();
}

void CheckRunBase::record(const QString& code)
{
    recordFor(m_wholeFormPhase ? wholeFormId : m_currentKey, code);
}

void CheckRunBase::recordFor(const QString& id, const QString& code)
{
    // A code's symbol and class are the same for each of its findings: made
    // once per run, then shared by them.
    auto texts = m_codeTexts.constFind(code);
    if (texts == m_codeTexts.cend())
        texts = m_codeTexts.insert(code, CodeTexts{symbolOf(code), ArtOfClass(ErrorClassOf(app, code))});
    Finding f;
    f.Beleg = beleg;
    f.ID = id;
    f.Symbol = texts->symbol;
    f.Art = texts->art;
    // One date for the findings of a run: asking the clock (and the time
    // zone behind it) for each of thousands of findings was a good part of
    // what recording them cost.
    f.Datum = m_findings.isEmpty() ? app.today().toString(QStringLiteral("dd.MM.yyyy")) : m_findings.constLast().Datum;
    f.Info = m_info;
    f.zSNR = app.school.CurrentSchoolNumber;
    m_info.clear();
    if (f.Art == u"1")
        ++m_counters.hard;
    else if (f.Art == u"2")
        ++m_counters.must;
    else if (f.Art == u"3")
        ++m_counters.hints;
    m_findings.append(std::move(f));
}

platform::Status CheckRunBase::flush(const QString& fixedId, bool completed, const QStringList& ownIdPrefixes)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return platform::Error{3420, QStringLiteral("KVQVW.MDB ist nicht geöffnet.")};
    const QString school = app.school.CurrentSchoolNumber;
    // The old findings of what was checked go, the new ones come, together:
    // a failure leaves the old findings. A run that did not finish keeps the
    // findings of the records it did not reach.
    platform::db::Transaction tx(*admin);
    if (!tx.started().ok())
        return tx.started();
    bool replacedForm = false;
    bool unchanged = false;
    if (mode == CheckRunMode::AllRecords && completed) {
        if (platform::Status replaced = replaceFormFindings(*admin, fixedId, ownIdPrefixes, unchanged); !replaced.ok())
            return replaced;
        replacedForm = true;
    } else {
        if (!fixedId.isEmpty()) {
            if (auto r = admin->execute(QStringLiteral("DELETE * FROM PlausiTabelle WHERE zSNR = ? And Id = ?"),
                                        {school, fixedId});
                !r.ok())
                return r.error();
        }
        if (!m_checkedKeys.isEmpty()) {
            // The findings of each record checked, by one statement read once.
            const QStringList keys(m_checkedKeys.cbegin(), m_checkedKeys.cend());
            if (auto r = admin->executeMany(
                    QStringLiteral("DELETE * FROM PlausiTabelle WHERE zSNR = ? And Id = ? And Beleg = ?"), keys.size(),
                    [&](qsizetype row, QVariantList& values) { values = {school, keys.at(row), beleg}; });
                !r.ok())
                return r.error();
        }
    }
    if (!unchanged)
        if (platform::Status written = writeFindings(*admin); !written.ok())
            return written;
    // The findings commit with the run's number, which its counters took
    // into KVQPC.MDB.
    if (m_runStamp > 0)
        if (platform::Status stamped = StoreRunStamp(*admin, school, {beleg, m_stampFlag, m_runStamp}); !stamped.ok())
            return stamped;
    // The form's checked flag with them, so that no kill parts the flag
    // from the findings it stands for; a flag that cannot be set leaves
    // the findings to be stored and is told after.
    m_flagSet = {};
    if (m_flagToSet > 0) {
        platform::db::Transaction flagTx(*admin);
        m_flagSet = flagTx.started();
        if (m_flagSet.ok())
            m_flagSet = SetBelegCheckedFlag(app, 1, m_flagToSet);
        if (m_flagSet.ok())
            m_flagSet = flagTx.commit();
    }
    const platform::Status committed = tx.commit();
    if (committed.ok()) {
        m_runStamp = 0;
        m_findings.clear();
        if (replacedForm)
            State(app).rebuiltBelege.insert(beleg);
    }
    return committed;
}

platform::Status CheckRunBase::replaceFormFindings(platform::db::Database& admin, const QString& fixedId,
                                                   const QStringList& ownIdPrefixes, bool& unchanged) const
{
    const QString school = app.school.CurrentSchoolNumber;
    // What the run replaces: every finding of its form, or of its own Ids
    // where it shares the form, and the findings of its whole-form and
    // fixed Ids, of whatever form. The findings are indexed by school and
    // form and by school and Id: each read finds its rows without walking
    // the school's other findings.
    QList<std::pair<QString, QVariantList>> replaced;
    for (const QString& prefix : ownIdPrefixes)
        replaced.append({QStringLiteral("zSNR = ? And Beleg = ? And Left(Id, ?) = ?"),
                         {school, beleg, static_cast<int>(prefix.size()), prefix}});
    for (const QString& id : {wholeFormId, fixedId})
        if (!id.isEmpty())
            replaced.append({QStringLiteral("zSNR = ? And Id = ?"), {school, id}});

    // The stored findings read once, each as its row and the bytes of its
    // fields besides its form, as the file holds them; a field without
    // value is never the same as a finding's, nor a finding of another
    // form, nor a row more than the run found. Once the stored findings
    // cannot be the run's, only their rows are kept.
    constexpr int kCompared = 6;  // Id, zSNR, Symbol, Datum, ART, Info
    struct Stored {
        qint64 rowid;
        qsizetype at;  // the first byte of its fields in `bytes`
        std::array<int, kCompared> sizes;
        bool operator<(const Stored& other) const { return rowid < other.rowid; }
    };
    // The bytes go one after the other into one block, grown as a
    // standard string grows: a QByteArray's append went through its
    // general insert, row after row.
    QList<Stored> stored;
    stored.reserve(m_findings.size() + 1);
    std::string bytes;
    QSet<qint64> seen;
    bool otherThanFound = false;
    // In a stretch of rows, one of another school or form ends the read:
    // the form's findings do not lie side by side then.
    const QByteArray schoolBytes = school.toUtf8();
    bool inStretch = false;
    bool stretchBroken = false;
    const auto read = [&](const QString& where, const QVariantList& values) {
        return admin.forEachRow(
            u"SELECT rowid, Id, zSNR, Symbol, Datum, ART, Info, Beleg FROM PlausiTabelle WHERE " + where, values,
            [&](const platform::db::StatementRow& row) {
                const std::optional<double> rowid = row.number(0);
                if (!rowid)
                    return true;
                if (inStretch
                    && (row.number(7) != std::optional<double>(beleg)
                        || row.storedTextBytes(2) != std::optional<QByteArrayView>(schoolBytes))) {
                    stretchBroken = true;
                    return false;
                }
                const auto key = static_cast<qint64>(*rowid);
                if (seen.contains(key))
                    return true;
                seen.insert(key);
                Stored s{key, static_cast<qsizetype>(bytes.size()), {}};
                // A finding of another form under the run's Id is never one
                // of the run's.
                otherThanFound = otherThanFound || row.number(7) != std::optional<double>(beleg)
                                 || stored.size() >= m_findings.size();
                for (int field = 1; !otherThanFound && field <= kCompared; ++field) {
                    if (const std::optional<QByteArrayView> text = row.storedTextBytes(field)) {
                        bytes.append(text->data(), static_cast<std::size_t>(text->size()));
                        s.sizes[field - 1] = static_cast<int>(text->size());
                    } else if (row.isNull(field)) {
                        otherThanFound = true;
                    } else {
                        const QByteArray read = row.text(field).toUtf8();
                        bytes.append(read.constData(), static_cast<std::size_t>(read.size()));
                        s.sizes[field - 1] = static_cast<int>(read.size());
                    }
                }
                stored.append(s);
                return true;
            });
    };
    if (ownIdPrefixes.isEmpty()) {
        // A form's findings are written together and mostly lie side by
        // side: the index gives their first and last row at once, and the
        // rows between them are read in one stretch of the table, where
        // found one by one through the index each cost a search. The row
        // numbers are the table's own, written into the statement: a bound
        // value would be compared as a text may be, which keeps the engine
        // from reading the stretch by its row numbers.
        std::optional<qint64> ends[2];
        int end = 0;
        for (const char* statement : {"SELECT Min(rowid) FROM PlausiTabelle WHERE zSNR = ? And Beleg = ?",
                                      "SELECT Max(rowid) FROM PlausiTabelle WHERE zSNR = ? And Beleg = ?"}) {
            std::optional<qint64>& value = ends[end++];
            const platform::Status found = admin.forEachRow(
                QString::fromLatin1(statement), {school, beleg}, [&](const platform::db::StatementRow& row) {
                    if (const std::optional<double> n = row.number(0))
                        value = static_cast<qint64>(*n);
                    return false;
                });
            if (!found.ok())
                return found;
        }
        if (ends[0] && ends[1]) {
            inStretch = true;
            const platform::Status stretch = read(u"rowid >= " + QString::number(*ends[0]) + u" And rowid <= "
                                                      + QString::number(*ends[1]),
                                                  {});
            if (!stretch.ok())
                return stretch;
            inStretch = false;
        }
        // Another school's or form's row among them: the form's findings
        // are read through the index after all.
        if (stretchBroken) {
            stored.clear();
            bytes.clear();
            seen.clear();
            otherThanFound = false;
            if (platform::Status found = read(QStringLiteral("zSNR = ? And Beleg = ?"), {school, beleg}); !found.ok())
                return found;
        }
    }
    for (const auto& [where, values] : std::as_const(replaced))
        if (platform::Status found = read(where, values); !found.ok())
            return found;
    std::sort(stored.begin(), stored.end());

    // The stored findings are the run's findings, in the order found: they
    // stay as they are, and nothing is written (a check of data that did
    // not change). Otherwise they all go and the run's come in their place.
    // Compared field by field, each finding's texts as they would be stored.
    bool same = !otherThanFound && stored.size() == m_findings.size();
    for (qsizetype i = 0; same && i < stored.size(); ++i) {
        const Finding& f = m_findings.at(i);
        const Stored& s = stored.at(i);
        qsizetype at = s.at;
        const auto next = [&](int field) {
            const QByteArrayView text(bytes.data() + at, s.sizes[field]);
            at += s.sizes[field];
            return text;
        };
        same = sameStoredText(next(0), f.ID, kEmptyId) && sameText(next(1), f.zSNR)
               && sameText(next(2), f.Symbol) && sameText(next(3), f.Datum) && sameText(next(4), f.Art)
               && sameStoredText(next(5), f.Info, kEmptyInfo);
    }
    if (same) {
        unchanged = true;
        return {};
    }
    if (stored.isEmpty())
        return {};
    const auto deleted = admin.executeMany(QStringLiteral("DELETE FROM PlausiTabelle WHERE rowid = ?"), stored.size(),
                                           [&](qsizetype row, QVariantList& values) { values = {stored.at(row).rowid}; });
    return deleted.ok() ? platform::Status() : platform::Status(deleted.error());
}

platform::Status CheckRunBase::writeFindings(platform::db::Database& admin) const
{
    if (m_findings.isEmpty())
        return {};
    // The findings go in through one statement prepared once, their texts
    // bound as they are.
    enum Field { School, Form, Id, Code, Date, Class, Detail };
    auto opened = platform::db::RowsInserter::open(
        admin, QStringLiteral("PlausiTabelle"),
        {QStringLiteral("zSNR"), QStringLiteral("Beleg"), QStringLiteral("ID"), QStringLiteral("Symbol"),
         QStringLiteral("Datum"), QStringLiteral("ART"), QStringLiteral("Info")});
    if (!opened.ok())
        return opened.error();
    platform::db::RowsInserter& rows = *opened.value();
    for (const Finding& f : m_findings) {
        platform::Status set = rows.setText(School, f.zSNR);
        if (set.ok())
            set = rows.setNumber(Form, f.Beleg);
        if (set.ok())
            set = rows.setText(Id, storedId(f.ID));
        if (set.ok())
            set = rows.setText(Code, f.Symbol);
        if (set.ok())
            set = rows.setText(Date, f.Datum);
        if (set.ok())
            set = rows.setText(Class, f.Art);
        if (set.ok())
            set = rows.setText(Detail, storedInfo(f.Info));
        if (set.ok())
            set = rows.addRow();
        if (!set.ok())
            return set;
    }
    if (auto done = rows.finish(); !done.ok())
        return done.error();
    return {};
}

platform::Status StoreCountersInOneWalk(
    core::App& app, const QString& statement, const QVariantList& params, const CounterColumns& columns,
    const std::function<const RecordCounters*(const platform::db::Recordset& row)>& countersOf)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    auto opened = db->openRecordset(statement, params);
    if (!opened.ok())
        return opened.error();
    platform::db::Recordset& rows = *opened.value();
    const QDate today = app.today();
    return platform::db::ForEachRow(rows, [&]() -> platform::Status {
        const RecordCounters* n = countersOf(rows);
        if (!n)
            return {};
        // A row that holds these counts and today's date already is not
        // written again: a run over unchanged data on the same day writes
        // none of its rows.
        if (HoldsCount(rows.value(columns.hard), n->hard) && HoldsCount(rows.value(columns.must), n->must)
            && HoldsCount(rows.value(columns.hints), n->hints) && HoldsDate(rows.value(columns.date), today))
            return {};
        platform::Status written = rows.edit();
        for (const auto& [column, value] :
             {std::pair{&columns.hard, QVariant(n->hard)}, std::pair{&columns.must, QVariant(n->must)},
              std::pair{&columns.hints, QVariant(n->hints)}, std::pair{&columns.date, QVariant(today)}})
            if (written.ok())
                written = rows.setValue(*column, value);
        if (!written.ok()) {
            rows.cancelUpdate();
            return written;
        }
        return rows.update();
    });
}

void CheckRunBase::checkFailed(const char* code, const std::exception& e)
{
    const QString name = QString::fromLatin1(code);
    const QString shownName = m_failureNames ? m_failureNames->value(name, name) : name;
    // A check that could not run found nothing: the run does not pass as
    // checked, whatever box the form shows for it.
    m_checkThrew = true;
    const auto untold = [&] {
        if (!m_untoldFailures.contains(shownName))
            m_untoldFailures.append(shownName);
    };
    if (m_silentFailures) {
        untold();
        return;
    }
    if (!m_diagnosticTrap) {
        detail::reportFailedCheck(app, shownName);
        return;
    }
    if (app.startup.ShowDiagnosticErrors)
        detail::reportDiagnosticFailure(app, QString::fromLocal8Bit(e.what()), shownName);
    else
        untold();
    if (m_found)
        record(name);
}

void CheckRunBase::tellCannotJudge(const char* code, const QString& description)
{
    if (!m_diagnosticTrap)
        return;
    const QString name = QString::fromLatin1(code);
    detail::reportDiagnosticFailure(app, description, m_failureNames ? m_failureNames->value(name, name) : name);
}

namespace detail {

RunningMark::RunningMark(core::App& app, int beleg) : m_app(app), m_beleg(beleg)
{
    ++State(m_app).runningBelege[m_beleg];
}

RunningMark::~RunningMark()
{
    if (--State(m_app).runningBelege[m_beleg] <= 0)
        State(m_app).runningBelege.remove(m_beleg);
}

platform::Status prepareRun(core::App& app, int beleg, const QString& loadingStatus)
{
    core::BeginBusy(app.ui);
    core::SetStatusText(app.ui, loadingStatus, true);
    const ErrorCatalogue& c = State(app).catalogue;
    // A catalogue loaded for another form or school form is read again:
    // reusing it would class every finding of this run wrongly.
    if (!c.loaded || c.beleg != beleg || c.schoolForm != app.school.SchoolForm)
        return LoadErrorRulesForForm(app, beleg);
    return {};
}

void finishRun(core::App& app)
{
    core::SetStatusText(app.ui, QString());
    core::EndBusy(app.ui);
}

bool markChecked(core::App& app, const platform::Status& flagSet)
{
    return core::ShowFailureOf(app, QStringLiteral("Fehler beim Setzen des Prüfkennzeichens"), flagSet);
}

bool leaveUnchecked(core::App& app, int checkedFlag, bool completed, CheckRunMode mode,
                    const QStringList& untoldFailures)
{
    if (!untoldFailures.isEmpty()) {
        const QString which = untoldFailures.size() == 1 ? QStringLiteral("Fehler beim Ausführen des PL-Fehlers ")
                                                         : QStringLiteral("Fehler beim Ausführen der PL-Fehler ");
        app.ui.show({.text = which + untoldFailures.join(u", ")
                             + QStringLiteral("\nDie Prüfung ist nicht vollständig; das Formular gilt nicht als "
                                              "geprüft."),
                     .title = QStringLiteral("Achtung"),
                     .icon = platform::ui::Icon::Warning});
    }
    // A mark of an earlier run would otherwise stand for this one.
    if (mode == CheckRunMode::AllRecords && completed && checkedFlag > 0)
        core::ShowFailureOf(app, QStringLiteral("Fehler beim Setzen des Prüfkennzeichens"),
                            plausi::SetBelegCheckedFlag(app, 0, checkedFlag));
    return false;
}

void reportFailedLoad(core::App& app, const platform::Error& error)
{
    core::ShowFailure(app, QStringLiteral("Fehler beim Einlesen der Prüfdaten"), error);
}

void reportFailedStore(core::App& app, const platform::Error& error)
{
    core::ShowFailure(app, QStringLiteral("Fehler beim Speichern der Prüfergebnisse"), error);
}

void releaseCatalogue(core::App& app)
{
    State(app).catalogue.clear();
}

void reportFailedCheck(core::App& app, const QString& code)
{
    app.ui.show({.text = u"Fehler beim Ausführen des PL-Fehlers " + code,
                 .title = QStringLiteral("Achtung"),
                 .icon = platform::ui::Icon::Warning});
}

void reportDiagnosticFailure(core::App& app, const QString& what, const QString& code)
{
    if (!app.startup.ShowDiagnosticErrors)
        return;
    app.ui.show({.text = what + u' ' + code + u"Fehler"});
}

bool storedWholeFormFindings(core::App& app, const QString& wholeFormId)
{
    platform::db::Database* admin = app.db.AdminDb.get();
    if (!admin)
        return true;
    auto rs = admin->openRecordset(QStringLiteral("Select * FROM PlausiTabelle WHERE zSNR = ? And Id = ?"),
                                   {app.school.CurrentSchoolNumber, wholeFormId});
    return !rs.ok() || !rs.value()->eof();
}

void showProgress(core::App& app, const QString& text)
{
    core::SetStatusText(app.ui, text, true);
}

platform::Status inSurveyTransaction(core::App& app, const std::function<platform::Status()>& writes)
{
    platform::db::Database* db = app.db.SurveyDb.get();
    if (!db)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    platform::db::Transaction tx(*db);
    if (!tx.started().ok())
        return tx.started();
    // A failed write leaves the transaction to roll back when it ends.
    if (platform::Status s = writes(); !s.ok())
        return s;
    return tx.commit();
}

platform::Result<qint64> nextRunStamp(core::App& app, int beleg)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return platform::Error{3420, QStringLiteral("Die Datenbanken sind nicht geöffnet.")};
    qint64 last = 0;
    for (platform::db::Database* db : {app.db.SurveyDb.get(), app.db.AdminDb.get()}) {
        const auto stamps = StoredRunStamps(*db, app.school.CurrentSchoolNumber);
        if (!stamps.ok())
            return stamps.error();
        for (const RunStamp& s : stamps.value())
            if (s.beleg == beleg)
                last = std::max(last, s.number);
    }
    return last + 1;
}

platform::Status stampSurvey(core::App& app, int beleg, int checkedFlag, qint64 number)
{
    platform::db::Database* survey = app.db.SurveyDb.get();
    if (!survey)
        return platform::Error{3420, QStringLiteral("KVQPC.MDB ist nicht geöffnet.")};
    return StoreRunStamp(*survey, app.school.CurrentSchoolNumber, {beleg, checkedFlag, number});
}

}  // namespace detail

}  // namespace plausi
