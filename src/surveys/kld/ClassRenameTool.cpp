/*
 * Moves a class with all its part classes to another grade and parallel, either a typed key or a
 * "JU" class, and carries the new key into the tables that copy it. RenameClass and
 * MarkClassSpanningGrades take the current grid row through OnCurrentClass and pass its cells on;
 * the functions behind them ask, confirm and back up, and both end in reKeyClass. That one changes
 * the survey database in a single transaction and only then clears findings and checked marks.
 * Part-class markers have to be synchronised before the keys change, because child rows are found
 * by old key plus marker.
 */
#include "surveys/kld/ClassRenameTool.h"

#include "core/App.h"
#include "core/database/DomainFunctions.h"
#include "core/housekeeping/HousekeepingSupport.h"
#include "maintenance/Backup.h"
#include "platform/db/Database.h"
#include "platform/db/JetValues.h"
#include "platform/db/Recordset.h"
#include "plausi/BelegCheckedFlag.h"
#include "plausi/TotalCheck.h"
#include "plausi/data/SurveyWindowReader.h"
#include "surveys/common/SurveyForm.h"
#include "surveys/common/SurveyTexts.h"
#include "surveys/kld/ClassGridValidation.h"
#include "surveys/kld/ClassKey.h"
#include "surveys/kld/ClassToolsSupport.h"
#include "surveys/kld/ClassWindowHooks.h"
#include "surveys/kld/ClassWindowLoad.h"

#include <optional>

#include <functional>

namespace surveys::kld {

namespace {

using platform::Status;
// The child tables that copy the class key, with their key and marker
// columns.
struct KeyCopy {
    const char* table;
    // Holds the class short name followed by the part-class marker: class 05A with marker 1 is
    // stored as 05A1.
    const char* key;
    const char* marker;
    // Refers to K81SatzID, which a re-keying leaves alone, so a child row can still be traced to
    // its class while the keys change.
    const char* classId;
};
// SyncPartClassMarkers and reKeyClass both walk this list; a table with a key copy that is not
// entered here would keep the old key. Satz71 is handled apart, because it has grade and parallel
// in separate columns.
constexpr KeyCopy kKeyCopies[] = {
    {"SATZ82", "K82KLAKX", "K82TK", "K82Satz81ID"}, {"SATZ83", "K83KLAKX", "K83TK", "K83Satz81ID"},
    {"SATZ87", "K87KLAKX", "K87TK", "K87Satz81ID"}, {"SATZ94", "X94KLAKX", "X94TK", "X94Satz81ID"},
    {"SATZ95", "X95KLAKX", "X95TK", "X95Satz81ID"}, {"SATZ98", "X98KLAKX", "X98TK", "X98Satz81ID"},
};

// Table and column names have to be built into the statement text, since a parameter can only
// stand for a value. They are plain ASCII, so Latin-1 takes them unchanged.
QString text(const char* s)
{
    return QString::fromLatin1(s);
}

// The admissible grades of the school's kind; a WB college is held to the
// rows of the other schools, as its semesters are not renamed here.
core::BoundCriteria gradeCriterion(core::App& app)
{
    const core::SchoolContext& s = app.school;
    if (!s.IsAdultEducationCollege)
        return GradeCriterion(app, false);
    const QVariant sf = core::housekeeping::boundText(s.SchoolForm);
    // A G8 list school form selects the rows filed under it in SNR; without one only rows with a
    // Null SNR count, so the two lists do not mix.
    if (!s.G8ListSchoolForm.isEmpty())
        return {QStringLiteral("Schulform = ? And SNR = ?"), {sf, s.G8ListSchoolForm}};
    return {QStringLiteral("Schulform = ? And isnull(SNR)"), {sf}};
}

platform::ui::Message renameRefusal(const QString& message)
{
    return common::ErrorMessage(message, QStringLiteral("Umbenennen"));
}

// Asks for the new key until it is free; no value when the user gave none
// or the grade is not admissible (both shown).
std::optional<QString> askNewKey(core::App& app)
{
    platform::ui::TextQuestion ask;
    ask.title = QStringLiteral("Umbenennen");
    ask.prompt = u"Bitte neue Klassenkurzbezeichnung eingeben" + app.LineBreak + u"(Jg P)";
    const bool wb = app.school.IsAdultEducationCollege;
    for (;;) {
        const std::optional<QString> answer = app.ui.askText(ask);
        // A cancelled dialog has no value and is treated like an empty answer, so both leave the
        // loop with the same message.
        QString key = answer ? NormaliseTypedClassKey(*answer) : QString();
        if (key.isEmpty()) {
            app.ui.show(renameRefusal(QStringLiteral("Umbenennen abgebrochen")));
            return std::nullopt;
        }
        if (!wb)
            key = CompleteClassKey(key, false, ClassKeySteps::ThroughC);
        const core::BoundCriteria grades = gradeCriterion(app);
        // The values follow the order of the question marks: first those of the criterion, then
        // the grade. The grade is the first two characters of the key, so 05A is looked up as 05.
        if (core::DCount(app, QStringLiteral("Jahrgang"), QStringLiteral("ZulJahrgänge_Kurzbez"),
                         grades.criteria + u" And Jahrgang = ?",
                         grades.values + QVariantList{core::housekeeping::boundText(key.left(2))},
                         app.paths.KeyTablesDbPath)
            <= 0) {
            // An inadmissible grade ends the renaming; only a key that is not free leads back to
            // the question.
            app.ui.show(renameRefusal(QStringLiteral("Kein gültiger Jahrgang/Parallelität! Umbenennen abgebrochen!")));
            return std::nullopt;
        }
        // Grade and parallel are compared without the part class, so one part class is enough to
        // make a key taken. The class's own present key counts as taken too, which rules out
        // renaming a class to itself.
        const auto used = app.db.SurveyDb->countRows(
            QStringLiteral("SELECT zSNR FROM Satz81 WHERE zSNR = ? And (K81JG & K81P) = ?"),
            {app.school.CurrentSchoolNumber, key});
        // Only a count that was really read and is 0 lets the key through.
        if (used.ok() && used.value() == 0)
            return key;
        app.ui.show(common::ErrorMessage(u"Kurzbez. " + key + u" schon vorhanden" + app.LineBreak
                                             + u"Bitte neu eingeben oder die Taste 'Abbrechen' drücken.",
                                         QStringLiteral("Fehler")));
    }
}

// The user's Yes to a rekeying question; No is the default.
bool rekeyingConfirmed(core::App& app, const QString& question)
{
    platform::ui::Message ask;
    ask.text = question;
    ask.title = QStringLiteral("Achtung");
    ask.icon = platform::ui::Icon::Question;
    ask.buttons = platform::ui::Buttons::YesNo;
    // The buttons count from 0, so 1 is the No of Yes and No.
    ask.defaultButton = 1;
    return app.ui.show(ask) == platform::ui::Answer::Yes;
}

bool confirmed(core::App& app, const QString& oldClass, const QString& key)
{
    return rekeyingConfirmed(app, u"Möchten Sie die Klasse " + oldClass + u" mit sämtlichen Teilklassen in die"
                                      + app.LineBreak + u"Klasse " + key + u" umschlüsseln?" + app.LineBreak
                                      + u"Die Umschlüsselung erstreckt sich ggf. auch auf die UVD223.");
}

// The findings ids of the class's part classes under their present keys.
platform::Result<QStringList> findingsIds(platform::db::Database& db, const QString& school, const QString& grade,
                                          const QString& parallel)
{
    QStringList ids;
    const Status walk = support::forEachRow(
        db, QStringLiteral("SELECT K81JG, K81P, K81TK FROM Satz81 WHERE zSNR = ? And K81JG = ? And K81P = ?"),
        {school, grade, parallel}, [&ids](platform::db::Recordset& r) {
            // Findings are filed under grade, parallel and part class joined together: 05, A and 1
            // give 05A1. reKeyClass compares the Id column with exactly this text.
            ids << platform::db::toText(r.value(0)) + platform::db::toText(r.value(1)) + platform::db::toText(r.value(2));
            return Status();
        });
    if (!walk.ok())
        return walk.error();
    return ids;
}

// The sort number of a grade in the school form's admissible grades; 0 when
// there is none.
int gradeSortNumber(core::App& app, const QString& grade)
{
    const QVariant n =
        core::DLookup(app, QStringLiteral("Sortierung"), QStringLiteral("ZulJahrgänge_Kurzbez"),
                      QStringLiteral("Jahrgang = ? And Schulform = ?"),
                      {core::housekeeping::boundText(grade), core::housekeeping::boundText(app.school.SchoolForm)},
                      app.paths.KeyTablesDbPath);
    bool ok = false;
    // ok stays false for a Null and turns false for text that is no whole number, so both end as
    // 0, while "12" gives 12.
    const int value = platform::db::isNull(n) ? 0 : n.toString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

// Runs one update per child table without a transaction of its own; a caller that needs all or
// nothing opens one, as reKeyClass does. The class rows must still carry the given grade and
// parallel when it is called.
Status SyncPartClassMarkers(core::App& app, const QString& grade, const QString& parallel)
{
    if (!app.db.SurveyDb)
        return support::databaseNotOpen();
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    for (const KeyCopy& c : kKeyCopies) {
        // The subquery is tied to the single child row, so each row takes the marker of the class
        // it refers to. Children of 05A1 and 05A2 get their different markers in the same update.
        const QString classOf = u"(SELECT K81TK FROM Satz81 WHERE K81SatzID = " + text(c.table) + u"." + text(c.classId)
                                + u")";
        // The parameters are the school of the child row, then school, grade and parallel of the
        // class. Trim(K81TK) <> '' drops Null markers as well, because a comparison with Null is
        // not true; child rows of such classes keep what they have.
        if (const Status s = support::execute(
                db,
                u"UPDATE " + text(c.table) + u" SET " + text(c.marker) + u" = " + classOf + u" WHERE zSNR = ? And "
                    + text(c.classId)
                    + u" IN (SELECT K81SatzID FROM Satz81 WHERE zSNR = ? And K81JG = ? And K81P = ? "
                      u"And Trim(K81TK) <> '')",
                {school, school, grade, parallel});
            !s.ok())
            return s;
    }
    return {};
}

namespace {

// Gives the class of the old grade and parallel, with all its part classes,
// the new grade and parallel and the class short name key: the class rows,
// the key copies of their child rows and the teaching lines change in one
// transaction. The classes lose their check results until the next run:
// counts 0 with today's date, the old keys' findings deleted, the total
// check and the class form's checked flag marked undone.
Status reKeyClass(core::App& app, const QString& oldGrade, const QString& oldParallel, const QString& newGrade,
                  const QString& newParallel, const QString& key)
{
    const QString oldKey = oldGrade + oldParallel;
    const QString& school = app.school.CurrentSchoolNumber;
    // The callers have made sure that both the survey and the admin database are open.
    platform::db::Database& db = *app.db.SurveyDb;
    // Has to be read before the updates: afterwards the rows carry the new grade and parallel, and
    // the ids of the old findings could no longer be put together.
    const auto oldIds = findingsIds(db, school, oldGrade, oldParallel);
    if (!oldIds.ok())
        return oldIds.error();
    // A grade without a sort number of its own sorts as 0.
    const int sort = gradeSortNumber(app, newGrade);

    {
        // Every row of the class, its children and its teaching lines change
        // together or not at all.
        platform::db::Transaction unit(db);
        if (!unit.started().ok())
            return unit.started();
        // Shared by the updates that reset the check results. They select by the new grade and
        // parallel, so they must run after the statement that writes these.
        const QVariantList newClass{app.today(), newGrade, newParallel, school};
        // The list is executed in its order, and later entries rely on earlier ones. The short
        // name is matched by its own text, not by K81JG and K81P: 05A splits into 05 and, from the
        // third character on, A.
        QList<std::pair<QString, QVariantList>> statements{
            {QStringLiteral("Update SATZ81 Set K81KLAK = ? Where left(K81KLAK, 2) = ? And Mid(K81KLAK, 3) = ? "
                            "And zSNR = ?"),
             {key, oldGrade, oldParallel, school}},
            {QStringLiteral("Update SATZ81 Set K81JG = ?, K81P = ? Where K81JG = ? And K81P = ? And zSNR = ?"),
             {newGrade, newParallel, oldGrade, oldParallel, school}},
        };
        // The check results exist in five sets of columns, one without a suffix and four with one.
        // S2, for example, addresses HFehlerS2, MFehlerS2, HinweisS2 and geprüftS2.
        const QStringList suffixes{QString(), QStringLiteral("S"), QStringLiteral("S2"), QStringLiteral("S3"),
                                   QStringLiteral("S4")};
        for (const QString& suffix : suffixes)
            statements.append({u"Update SATZ81 Set HFehler" + suffix + u" = 0, MFehler" + suffix + u" = 0, Hinweis"
                                   + suffix + u" = 0, geprüft" + suffix + u" = ? Where K81JG = ? And K81P = ? And zSNR = ?",
                               newClass});
        statements.append({QStringLiteral("UPDATE Satz81 SET K81SORT = ? where K81JG = ? And K81P = ? And zSNR = ?"),
                           {sort, newGrade, newParallel, school}});
        // A child row of a class without part classes has no marker: "&"
        // takes a Null marker as empty, so that row follows its class too.
        for (const KeyCopy& c : kKeyCopies)
            statements.append({u"Update " + text(c.table) + u" Set " + text(c.key) + u" = ? & " + text(c.marker)
                                   + u" Where " + text(c.key) + u" = ? & " + text(c.marker) + u" And zSNR = ?",
                               {key, oldKey, school}});
        // X98KLAKX already holds the new key at this point, say 06B1 for key 06B and marker 1.
        // Ahead of the loop over kKeyCopies this update would find none of the moved rows.
        statements.append({QStringLiteral("UPDATE Satz98 SET X98SORT = ? where X98KLAKX = ? & X98TK And zSNR = ?"),
                           {sort, key, school}});
        statements.append({QStringLiteral("Update SATZ71 Set U71JG = ?, U71P = ? Where U71JG = ? And U71P = ? "
                                          "And zSNR = ?"),
                           {newGrade, newParallel, oldGrade, oldParallel, school}});

        // Runs ahead of the list because it looks for the classes by their old grade and parallel.
        // The key copies are then matched by old key and marker, so an outdated marker would leave
        // a child row behind under the old key.
        if (const Status s = SyncPartClassMarkers(app, oldGrade, oldParallel); !s.ok())
            return s;
        // A return from here leaves the unit without its commit, which also takes back the markers
        // written just before.
        for (const auto& [statement, params] : std::as_const(statements))
            if (const Status s = support::execute(db, statement, params); !s.ok())
                return s;
        if (const Status s = unit.commit(); !s.ok())
            return s;
    }

    // The old keys' findings no longer name a class; the classes are
    // unchecked until the next run.
    Status first;
    {
        // The findings lie in another database, so the transaction above cannot cover them. The
        // new keys are already committed here; a failure is therefore kept in first instead of
        // returned at once, and the marks below are still set.
        platform::db::Database& admin = *app.db.AdminDb;
        platform::db::Transaction findings(admin);
        first = findings.started();
        for (const QString& id : oldIds.value()) {
            if (!first.ok())
                break;
            first = support::execute(admin, QStringLiteral("Delete * From PlausiTabelle WHERE zSNR = ? And Beleg = ? "
                                                           "And Id = ?"),
                                     {school, kClassBeleg, id});
        }
        if (first.ok())
            first = findings.commit();
    }
    plausi::InvalidateTotalCheck(app);
    // Set whatever became of the findings; a failure of its own is reported only when nothing
    // failed before it.
    if (const Status flag = plausi::SetBelegCheckedFlag(app, 0, kClassCheckedFlagCode); !flag.ok() && first.ok())
        first = flag;
    return first;
}

// The automatic backup when it is switched on; false when it failed (it
// shows its own failure) and nothing may change.
bool backedUp(core::App& app)
{
    // With the option off the second half is not evaluated: no backup is tried and the answer is
    // true.
    return !app.options.AutoSaveOption || maintenance::BackupDatabase(app, QStringLiteral("auto")).ok();
}

platform::ui::Message spanningRefusal(const QString& text)
{
    return common::ErrorMessage(text, QStringLiteral("Hinweis"));
}

bool spanningConfirmed(core::App& app, const QString& oldClass)
{
    return rekeyingConfirmed(app, u"Möchten Sie die Klasse " + oldClass + u" mit sämtlichen Teilklassen in eine"
                                      + app.LineBreak + u"jahrgangsübergreifende Klasse umschlüsseln" + app.LineBreak
                                      + u"(Eintrag der Spalte Jahrgang wird durch 'JU' ersetzt)?" + app.LineBreak
                                      + u"Die Umschlüsselung erstreckt sich ggf. auch auf die UVD223.");
}

}  // namespace

platform::Result<bool> RenameClassOf(core::App& app, const QString& oldGrade, const QString& oldParallel)
{
    // reKeyClass needs both databases, so they are checked before the user is asked anything.
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return support::databaseNotOpen().error();
    const std::optional<QString> key = askNewKey(app);
    if (!key)
        return false;
    if (!confirmed(app, oldGrade + oldParallel, *key))
        return false;
    // Comes after the Yes and before the first write, so a cancelled renaming makes no backup and
    // the backup still has the class under its old key.
    if (!backedUp(app))
        return false;
    // Two characters are the grade and up to two more the parallel, without blanks around it: 05A
    // becomes 05 and A.
    const Status done = reKeyClass(app, oldGrade, oldParallel, key->left(2), key->mid(2, 2).trimmed(), *key);
    if (!done.ok())
        return done.error();
    return true;
}

// The order of the tests matters. An empty answer must go first, because front() and back() need a
// character. The length comes before the letters, because with at most two characters the first
// and the last are the whole answer. "B" and "AB" pass, "ABC" is too long and "A1" is not
// alphabetic.
std::optional<QString> SpanningParallelRefusal(const QString& answer, bool inUse, const QString& lineBreak)
{
    const QString stop = QStringLiteral("die Verarbeitung wird an dieser Stelle abgebrochen.");
    if (answer.isEmpty())
        return QStringLiteral("Die Verarbeitung wird an dieser Stelle abgebrochen.");
    // Umlauts and small letters fail here; the caller has already turned the answer into capitals.
    const auto letter = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    if (answer.size() > 2)
        return u"Ihr Parallelitätskennzeichen besteht aus mehr als 2 Zeichen," + lineBreak + stop;
    if (!letter(answer.front()) || !letter(answer.back()))
        return u"Ihr Parallelitätskennzeichen ist nicht alphabetisch," + lineBreak + stop;
    if (inUse)
        return u"Ihr Parallelitätskennzeichen wurde bei einer jahrgangsübergreifenden Klasse schon verwendet,"
               + lineBreak + stop;
    return std::nullopt;
}

platform::Result<bool> MarkClassSpanningGradesOf(core::App& app, const QString& grade, const QString& parallel,
                                                 const QString& marker)
{
    if (!app.db.SurveyDb || !app.db.AdminDb)
        return support::databaseNotOpen().error();
    platform::db::Database& db = *app.db.SurveyDb;
    const QString& school = app.school.CurrentSchoolNumber;
    const QString& lb = app.LineBreak;
    if (marker.trimmed().isEmpty()) {
        app.ui.show(spanningRefusal(u"Jahrgangsübergreifend bedeutet," + lb + u"daß eine Klasse mehrere Teilklassen hat."
                                    + lb + u"Diese Klasse hat keine weiteren Teilklassen!"));
        return false;
    }
    if (grade == u"JU") {
        app.ui.show(spanningRefusal(QStringLiteral("Diese Klasse hat bereits den jahrgangsübergreifenden Schlüssel 'JU'")));
        return false;
    }
    const auto partGrades = db.firstColumn(QStringLiteral("SELECT distinct K81JGT FROM Satz81 Where zSNR = ? And "
                                                          "K81JG = ? And K81P = ? order by K81JGT;"),
                                           {school, grade, parallel});
    if (!partGrades.ok())
        return partGrades.error();
    // K81JGT is the grade of the single part class: parts of 05 and 06 give two values and may go
    // on, parts that are all 05 give one and stop here.
    if (partGrades.value().size() == 1) {
        app.ui.show(spanningRefusal(u"Diese Klasse hat keine unterschiedlichen Jahrgänge," + lb
                                    + u"die Verarbeitung wird an dieser Stelle abgebrochen."));
        return false;
    }
    if (!spanningConfirmed(app, grade + parallel))
        return false;
    // The parallel is asked for only after this, so a cancelled or refused answer can leave a
    // backup behind although no class was changed.
    if (!backedUp(app))
        return false;

    // This list only feeds the hint in the question; whether the answer is taken is counted
    // separately below.
    const auto used = db.firstColumn(
        QStringLiteral("SELECT distinct K81P FROM Satz81 Where zSNR = ? And K81JG = 'JU' Order by K81P;"), {school});
    if (!used.ok())
        return used.error();
    QStringList usedParallels;
    for (const QVariant& p : used.value())
        usedParallels << platform::db::toText(p);
    platform::ui::TextQuestion ask;
    ask.title = QStringLiteral("Jahrgangsübergreifende Klasse ");
    ask.prompt = QStringLiteral("Bitte geben Sie eine Parallelität ein!");
    if (!usedParallels.isEmpty())
        ask.prompt += lb + lb + u"Hinweis:" + lb
                      + u"Es wurden folgende Parallelitäten für jahrgangsübergreifende Klassen bereits verwendet: " + lb
                      + usedParallels.join(u", ");
    // A cancel becomes an empty text, which SpanningParallelRefusal answers with its stop message.
    // An answer of " b" is tested and stored as "B".
    const QString answer = app.ui.askText(ask).value_or(QString()).toUpper().trimmed();
    bool inUse = false;
    if (!answer.isEmpty()) {
        const auto n = db.countRows(QStringLiteral("SELECT zSNR FROM Satz81 WHERE zSNR = ? And K81JG = 'JU' And "
                                                   "K81P = ?"),
                                    {school, answer});
        if (!n.ok())
            return n.error();
        inUse = n.value() > 0;
    }
    // There is one attempt only: a refused parallel ends the tool, whereas askNewKey asks again
    // for a key that is taken.
    if (const auto refusal = SpanningParallelRefusal(answer, inUse, lb)) {
        app.ui.show(common::ErrorMessage(*refusal, QStringLiteral("Jahrgangsübergreifende Klasse ")));
        return false;
    }
    const QString spanning = QStringLiteral("JU");
    // With the answer B the class gets grade JU, parallel B and the short name JUB.
    const Status done = reKeyClass(app, grade, parallel, spanning, answer, spanning + answer);
    if (!done.ok())
        return done.error();
    return true;
}

namespace {

// Runs a class tool on the current class of the open class window: the
// cell reader of its row (nothing when the list is empty); afterwards the
// list shows the new keys, or what a failed unit left as it was.
Status OnCurrentClass(core::App& app, const QString& classWindow,
                      const std::function<platform::Result<bool>(const std::function<QString(const char*)>&)>& tool)
{
    common::SurveyForm* window = common::FindSurveyForm(app.forms, classWindow);
    const plausi::data::SurveyGridReader* rows = window ? window->windowReader().grid(QStringLiteral("Grid1")) : nullptr;
    if (!rows || rows->recordCount() <= 0)
        return {};
    const int row = rows->currentRow();
    const auto cell = [rows, row](const char* column) {
        return rows->cellText(row, QString::fromLatin1(column)).value_or(QString());
    };
    const auto changed = tool(cell);
    // A failure reads the list again as well, since reKeyClass can fail after its new keys are
    // committed. A plain false changed no class, so the list and its current row stay as they are.
    if (!changed.ok() || changed.value())
        if (ClassWindowHooks* hooks = OpenClassWindow(app, classWindow))
            hooks->requeryClassGridAtFirstRow();
    if (!changed.ok())
        return changed.error();
    return {};
}

}  // namespace

Status RenameClass(core::App& app, const QString& classWindow)
{
    return OnCurrentClass(app, classWindow, [&app](const auto& cell) {
        // The cells are read before the first question appears, so the tool keeps to the class it
        // was started on.
        return RenameClassOf(app, cell("K81JG"), cell("K81P"));
    });
}

Status MarkClassSpanningGrades(core::App& app, const QString& classWindow)
{
    return OnCurrentClass(app, classWindow, [&app](const auto& cell) {
        return MarkClassSpanningGradesOf(app, cell("K81JG"), cell("K81P"), cell("K81TK"));
    });
}

}  // namespace surveys::kld
