/*
 * Fills the shared school context from the current school's Satz01 row, completing that row from
 * the school directory (DBS) and the key tables. LoadSchoolMasterData runs the steps of
 * MasterDataLoad in a fixed order, because later steps branch on the school form and codes set by
 * earlier ones, and it turns a returned failure into a message. The other public functions refresh
 * or query single parts of the same context. Every DCount and DLookup here relies on App's one
 * CurrentDomainDbPath, so the path is set to the right database before each call.
 */
#include "school/SchoolMasterData.h"

#include "school/SchoolKinds.h"

#include "core/App.h"
#include "core/TextHelpers.h"
#include "core/database/DomainFunctions.h"
#include "platform/db/Database.h"
#include "platform/db/JetErrors.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"
#include "platform/db/JetValues.h"
#include "transfer/SchoolDirectoryFill.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace school {

using platform::db::textOf;
using core::App;
using core::BoundCriteria;
using core::NumericValue;
using core::SchoolContext;

namespace {

using platform::Error;
using platform::Status;
using platform::db::Recordset;

// Null counts as no, so an unfilled yes/no column leaves its flag off.
bool isTrue(const QVariant& value)
{
    return !value.isNull() && value.toBool();
}

// A whole number as the program rounds it: half-way values to the even one.
int wholeNumber(double value)
{
    // Under the default rounding mode 44.5 becomes 44 and 45.5 becomes 46.
    return static_cast<int>(std::nearbyint(value));
}

// The school's criteria in the school directory and in the survey tables.
BoundCriteria directoryCriteria(const App& app)
{
    return core::CurrentSchoolCriteria(app, QStringLiteral("Schulnr"));
}

BoundCriteria surveyCriteria(const App& app)
{
    return core::CurrentSchoolCriteria(app, QStringLiteral("zSNR"));
}

// The number of the school's classes with a value in one column.
int classesWith(App& app, const QString& column, const QString& value)
{
    const BoundCriteria school = surveyCriteria(app);
    app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
    // The column name is spliced into the text, so callers pass fixed names; the value is bound.
    // It goes first in the list because its placeholder stands before those of the school's
    // criteria.
    return DCount(app, QStringLiteral("*"), QStringLiteral("Satz81"), column + u" = ? AND " + school.criteria,
                  QVariantList{value} + school.values);
}

// A column of the school's row in the school directory; empty when there is
// none or it is Null.
QString directoryValue(App& app, const QString& column)
{
    // Set on every call, since the survey counts and key-table lookups point this same field at
    // other databases.
    app.db.CurrentDomainDbPath = app.paths.SchoolDirectoryDbPath;
    const BoundCriteria school = directoryCriteria(app);
    return textOf(DLookup(app, column, QStringLiteral("DBS"), school.criteria, school.values));
}

// The error for text that NumericValue cannot read. The text goes into the description, so the
// message of LoadSchoolMasterData shows which value stopped the load.
Error conversionError(const QString& value)
{
    return Error{13, u"Typen unverträglich ('" + value + u"')"};
}

// Writes one column of the row, as an edit of its own.
Status store(Recordset& row, const QString& column, const QVariant& value)
{
    if (Status s = row.edit(); !s.ok())
        return s;
    // A refused value cancels the edit, so the row does not stay in edit mode when the next step
    // opens its own.
    if (Status s = row.setValue(column, value); !s.ok()) {
        row.cancelUpdate();
        return s;
    }
    return row.update();
}

// Writes to out only on success; after a failure the caller's variant is unchanged and the
// returned status must be checked first.
Status field(const Recordset& row, const QString& column, QVariant* out)
{
    auto value = row.field(column);
    if (!value.ok())
        return value.error();
    *out = value.value();
    return {};
}

// One run of the load. Steps write straight into app.school through m_school, so what was set
// before a failure stays set. Failures travel as Status; m_result only records a missing school
// number or school form, which the user has already been told about and which does not stop the
// run.
class MasterDataLoad {
public:
    explicit MasterDataLoad(App& app) : m_app(app), m_school(app.school) {}

    // The steps in order; a returned failure ends the load with its message.
    Status run(bool* result);

private:
    Status checkRowAndSchoolState(Recordset& row, bool* endsEarly);
    Status takeSchoolForm(Recordset& row);
    Status decideCompoundSchool();
    Status completeRow(Recordset& row);
    Status takeCoordinates(Recordset& row);
    Status takeHourModel(Recordset& row);
    Status takeStructureAndFocus(Recordset& row);
    Status takeAttachedStructures();
    void takeOwnershipAndKind();

    App& m_app;
    SchoolContext& m_school;
    bool m_result = true;
};

Status MasterDataLoad::run(bool* result)
{
    // These fields are reset before anything can fail or return early, so values of a school
    // loaded before do not show through. Two blanks keep the school form at the fixed width the
    // comparisons below expect.
    m_school.SchoolForm = QStringLiteral("  ");
    m_school.SchoolOwnershipCode.clear();
    m_school.IsAllDaySchool = false;
    m_school.HasAllDayOperationType3 = false;
    m_school.IsPrisonSchool = false;
    m_school.IsOpenAllDaySchool = false;
    m_school.IsCompoundSchool = false;
    m_school.IsBuenGy = false;
    *result = true;

    if (!m_app.db.SurveyDb || !m_app.db.SchoolDirectoryDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    m_app.db.CurrentDomainDbPath = m_app.paths.SurveyDbPath;
    const BoundCriteria school = surveyCriteria(m_app);
    // The fill has to come before the recordset is opened, so that the query sees satz01 as the
    // fill left it.
    if (DCount(m_app, QStringLiteral("*"), QStringLiteral("satz01"), school.criteria, school.values) == 0)
        transfer::FillSchoolDataFromDirectory(m_app);

    auto opened = m_app.db.SurveyDb->openRecordset(QStringLiteral("Select * From Satz01 Where zSnr = ?"),
                                                   {m_school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    Recordset& row = *opened.value();
    // With no row even now, the load ends without a message, the result stays true and the school
    // form stays blank.
    if (row.eof())
        return {};

    bool endsEarly = false;
    // endsEarly is a normal end, not a failure: the status is ok and the result keeps the true set
    // above.
    if (Status s = checkRowAndSchoolState(row, &endsEarly); !s.ok() || endsEarly)
        return s;
    // Must precede the next two steps, which both choose by SchoolForm.
    if (Status s = takeSchoolForm(row); !s.ok())
        return s;
    if (Status s = decideCompoundSchool(); !s.ok())
        return s;
    // Without a school number or school form the row is left as it is, but the attached structures
    // and the flags below are still worked out.
    if (m_result) {
        if (Status s = completeRow(row); !s.ok())
            return s;
    }
    // Releases the Satz01 recordset; row refers to it and must not be used after this line.
    opened.value().reset();

    if (Status s = takeAttachedStructures(); !s.ok())
        return s;
    // Comes last because it reads the ownership code that completeRow sets.
    takeOwnershipAndKind();
    *result = m_result;
    return {};
}

Status MasterDataLoad::checkRowAndSchoolState(Recordset& row, bool* endsEarly)
{
    QVariant number;
    if (Status s = field(row, QStringLiteral("zSNR"), &number); !s.ok())
        return s;
    // The load goes on after this message. As m_result is now false, takeSchoolForm will not add a
    // second message and completeRow is skipped.
    if (number.isNull()) {
        m_result = false;
        m_app.ui.show({QStringLiteral("Keine Schulnummer vorhanden"), QStringLiteral("Bitte beachten"),
                       platform::ui::Icon::Warning});
        return {};
    }
    // A number of one to five characters ends the load here, before any directory lookup. An empty
    // number does not count as short and passes on.
    const qsizetype length = m_school.CurrentSchoolNumber.size();
    if (length >= 1 && length <= 5) {
        *endsEarly = true;
        return {};
    }
    const QString state = directoryValue(m_app, QStringLiteral("SchBetrSchl"));
    const QString stateDate = directoryValue(m_app, QStringLiteral("SchBetrSchlDatum"));
    // Only state 3 switches this off; a school without a directory row has an empty state and
    // keeps it on.
    m_school.PresetDataExpected = state != u"3";
    // States 0 and 9 count whatever the date, state 4 only with a date in the window: for school
    // year "2024/25" the date "20240115" counts, "20240901" does not.
    if (state == u"0" || state == u"9" || (state == u"4" && IsInClosingWindow(m_app.SchoolYearText, stateDate)))
        m_school.SchoolIsClosing = true;
    return {};
}

Status MasterDataLoad::takeSchoolForm(Recordset& row)
{
    QVariant form;
    if (Status s = field(row, QStringLiteral("B01SFKZ"), &form); !s.ok())
        return s;
    if (!form.isNull()) {
        // Pads and cuts to exactly two characters, "G" to "G " and "GYX" to "GY". The comparisons
        // with "G ", "H " and "R " in the other steps depend on this width.
        m_school.SchoolForm = form.toString().leftJustified(2, u' ', true);
    } else if (m_result) {
        // Reached only if no message was shown for the number; the form then remains the two
        // blanks set in run.
        m_result = false;
        m_app.ui.show({QStringLiteral("Keine Schulform vorhanden"), QStringLiteral("Bitte beachten"),
                       platform::ui::Icon::Warning});
    }
    return {};
}

Status MasterDataLoad::decideCompoundSchool()
{
    const QString& form = m_school.SchoolForm;
    // Any other form keeps the false set at the start of run, without a directory lookup.
    if (form != u"H " && form != u"R " && form != u"GE" && form != u"GY" && form != u"G ")
        return {};
    const QString compound = directoryValue(m_app, QStringLiteral("Verbund"));
    m_school.IsCompoundSchool = compound == u"1" || compound == u"2";
    // A form "G " not marked in the directory still counts as compound when it has attached school
    // forms. They must be loaded first, because the count tested next belongs to them.
    if (form == u"G " && !m_school.IsCompoundSchool) {
        if (Status s = plausi::LoadAttachedSchoolForms(m_app); !s.ok())
            return s;
        if (m_school.AttachedSchoolFormCount > 0)
            m_school.IsCompoundSchool = true;
    }
    return {};
}

Status MasterDataLoad::completeRow(Recordset& row)
{
    // B01RS and B01SFN are overwritten from the directory on every load, unlike B01STAT and
    // B01Schulart below, which are filled only while Null.
    if (Status s = store(row, QStringLiteral("B01RS"), directoryValue(m_app, QStringLiteral("Regschl"))); !s.ok())
        return s;
    if (Status s = store(row, QStringLiteral("B01SFN"), directoryValue(m_app, QStringLiteral("SF"))); !s.ok())
        return s;
    // Read back after the store, so the context holds the number as the row now has it; the name
    // lookup needs it.
    QVariant formNumber;
    if (Status s = field(row, QStringLiteral("B01SFN"), &formNumber); !s.ok())
        return s;
    m_school.SchoolFormNumber = textOf(formNumber);
    m_school.SchoolFormName = SchoolFormNameFor(m_app, m_school.SchoolForm, m_school.SchoolFormNumber);

    const QString boarding = directoryValue(m_app, QStringLiteral("Internat"));
    // An empty directory entry keeps the code already in the context.
    if (!boarding.isEmpty())
        m_school.BoardingCode = boarding;

    const QString& form = m_school.SchoolForm;
    QVariant allDay, openAllDay, prison;
    if (Status s = field(row, QStringLiteral("B01GTS"), &allDay); !s.ok())
        return s;
    if (Status s = field(row, QStringLiteral("B01OGTS"), &openAllDay); !s.ok())
        return s;
    if (Status s = field(row, QStringLiteral("B01JVA"), &prison); !s.ok())
        return s;
    const QString allDayCode = textOf(allDay).trimmed();
    // The forms WB, BK and SB are never all-day here, whatever the row says; for the others the
    // codes 1, 2 and 3 count.
    m_school.IsAllDaySchool = form != u"WB" && form != u"BK" && form != u"SB" && !allDay.isNull()
                              && (allDayCode == u"1" || allDayCode == u"2" || allDayCode == u"3");
    m_school.HasAllDayOperationType3 = directoryValue(m_app, QStringLiteral("Ganztagsbetrieb")).trimmed() == u"3";
    m_school.IsOpenAllDaySchool = textOf(openAllDay).trimmed() == u"1";
    // The row's mark counts only for the forms BK and SB.
    m_school.IsPrisonSchool = (form == u"BK" || form == u"SB") && isTrue(prison);

    if (Status s = takeCoordinates(row); !s.ok())
        return s;

    QVariant ownership;
    if (Status s = field(row, QStringLiteral("B01STAT"), &ownership); !s.ok())
        return s;
    // A value in the row wins over the directory. The directory's value is written back, so the
    // next load finds it in the row.
    if (ownership.isNull()) {
        m_school.SchoolOwnershipCode = directoryValue(m_app, QStringLiteral("OeffPri"));
        if (Status s = store(row, QStringLiteral("B01STAT"), m_school.SchoolOwnershipCode); !s.ok())
            return s;
    } else {
        m_school.SchoolOwnershipCode = ownership.toString();
    }

    QVariant kind;
    if (Status s = field(row, QStringLiteral("B01Schulart"), &kind); !s.ok())
        return s;
    if (kind.isNull()) {
        m_school.SchoolKindCode = directoryValue(m_app, QStringLiteral("Schulart"));
        // An empty kind is stored as Null rather than as empty text, so the next load comes into
        // this branch again and asks the directory once more.
        const QVariant stored = m_school.SchoolKindCode.isEmpty() ? QVariant() : QVariant(m_school.SchoolKindCode);
        if (Status s = store(row, QStringLiteral("B01Schulart"), stored); !s.ok())
            return s;
    } else {
        m_school.SchoolKindCode = kind.toString();
    }

    if (Status s = takeHourModel(row); !s.ok())
        return s;
    // Relies on takeHourModel having just set MinutesPerUnit. The option follows the school only
    // for a six-character number, and the tick callback may be unset.
    if (m_school.CurrentSchoolNumber.size() == 6) {
        m_app.options.MinuteModel = m_school.MinutesPerUnit == 1;
        if (m_app.setMinuteModelTick)
            m_app.setMinuteModelTick(m_app.options.MinuteModel);
    }
    return takeStructureAndFocus(row);
}

Status MasterDataLoad::takeCoordinates(Recordset& row)
{
    const QString municipality = directoryValue(m_app, QStringLiteral("Regschl"));
    // Without a municipality key neither the context nor the row is touched.
    if (municipality.isEmpty())
        return {};
    struct Coordinate {
        const char16_t* keyColumn;
        const char16_t* rowColumn;
        int* target;
    };
    const Coordinate coordinates[] = {{u"Hochwert", u"b01koho", &m_school.SchoolNorthing},
                                      {u"Rechtswert", u"b01kore", &m_school.SchoolEasting}};
    for (const Coordinate& c : coordinates) {
        const QString value = textOf(MunicipalityCoordinate(m_app, QString::fromUtf16(c.keyColumn), municipality));
        // A missing coordinate keeps its earlier value, and the other one is still tried.
        if (value.isEmpty())
            continue;
        // The first four digits are the kilometres the checks compare; the
        // school's row keeps the whole coordinate, as the school data
        // window shows it and the next check writes it.
        const QString leading = value.trimmed().left(4);
        // "5712345" gives 5712 for the context, while the store below writes all seven digits.
        // Text that is no number ends the load before this coordinate is stored.
        const auto number = NumericValue(leading);
        if (!number)
            return conversionError(leading);
        *c.target = wholeNumber(*number);
        if (Status s = store(row, QString::fromUtf16(c.rowColumn), value.trimmed()); !s.ok())
            return s;
    }
    return {};
}

Status MasterDataLoad::takeHourModel(Recordset& row)
{
    QVariant model;
    if (Status s = field(row, QStringLiteral("B01MODEL"), &model); !s.ok())
        return s;
    if (!model.isNull() && !model.toString().trimmed().isEmpty()) {
        const auto minutes = NumericValue(model);
        // Unreadable text becomes 0, which the next test rejects like any other wrong value.
        m_school.MinutesPerUnit = minutes ? wholeNumber(*minutes) : 0;
        // Only 1 and 45 are accepted. A stored "60", for example, brings the message and is
        // replaced by 45 in both the row and the context.
        if (m_school.MinutesPerUnit != 1 && m_school.MinutesPerUnit != 45) {
            m_app.ui.show({u"Wert für Stunden- / Minutenmodell falsch, bitte prüfen!" + m_app.LineBreak
                               + u"Wert wird auf Stundenmodell gesetzt.",
                           QStringLiteral("Achtung"), platform::ui::Icon::Critical});
            if (Status s = store(row, QStringLiteral("B01MODEL"), QStringLiteral("45")); !s.ok())
                return s;
            m_school.MinutesPerUnit = 45;
        }
    } else {
        // An empty model is no error: it gets 45 without a message.
        if (Status s = store(row, QStringLiteral("B01MODEL"), QStringLiteral("45")); !s.ok())
            return s;
        m_school.MinutesPerUnit = 45;
    }
    // MinutesPerUnit is 1 or 45 by now, so the quotient is 45 or 1 and the divisor is never zero.
    m_school.UnitsPerLessonHour = wholeNumber(45.0 / m_school.MinutesPerUnit);
    return {};
}

Status MasterDataLoad::takeStructureAndFocus(Recordset& row)
{
    const QString& form = m_school.SchoolForm;
    // For these two forms the row's own structure wins and the directory only fills a Null. For
    // all other forms the part below takes the directory's values anew on each load.
    if (form == u"B " || form == u"BK") {
        QVariant structure;
        if (Status s = field(row, QStringLiteral("B01SGL"), &structure); !s.ok())
            return s;
        if (structure.isNull()) {
            const QString fromDirectory = directoryValue(m_app, QStringLiteral("Schulgliederung"));
            if (!fromDirectory.isEmpty()) {
                if (Status s = store(row, QStringLiteral("B01SGL"), fromDirectory); !s.ok())
                    return s;
                // Read back so that the context matches what the column accepted.
                if (Status s = field(row, QStringLiteral("B01SGL"), &structure); !s.ok())
                    return s;
                m_school.SchoolStructureCode = textOf(structure);
            } else {
                m_school.SchoolStructureCode.clear();
            }
        } else {
            m_school.SchoolStructureCode = structure.toString();
        }
        // A structure of blanks counts as none, so later tests need only look for empty text.
        if (m_school.SchoolStructureCode.trimmed().isEmpty())
            m_school.SchoolStructureCode.clear();
        return {};
    }

    // One edit covers B01SGL and B01FSP, so that both are saved together or not at all.
    if (Status s = row.edit(); !s.ok())
        return s;
    Status written;
    // Keeps the first failure; once one value is refused, later calls do nothing and the edit is
    // cancelled at the end.
    auto set = [&](const QString& column, const QVariant& value) {
        if (written.ok())
            written = row.setValue(column, value);
    };
    const bool adultEducation = form == u"WB";
    // The form WB takes its structure from Schulart. That value goes only into the context and is
    // not written to B01SGL; when it is empty, B01SGL is set to Null as for other forms.
    const QString structure =
        directoryValue(m_app, adultEducation ? QStringLiteral("Schulart") : QStringLiteral("Schulgliederung"));
    if (!structure.isEmpty()) {
        if (!adultEducation)
            set(QStringLiteral("B01SGL"), structure);
        m_school.SchoolStructureCode = structure;
    } else {
        set(QStringLiteral("B01SGL"), QVariant());
        m_school.SchoolStructureCode.clear();
    }
    const QString focus = directoryValue(m_app, QStringLiteral("FSP"));
    set(QStringLiteral("B01FSP"), focus.isEmpty() ? QVariant() : QVariant(focus));
    m_school.SchoolFocusCode = focus;
    if (!written.ok()) {
        row.cancelUpdate();
        return written;
    }
    return row.update();
}

Status MasterDataLoad::takeAttachedStructures()
{
    auto opened = m_app.db.SchoolDirectoryDb->openRecordset(QStringLiteral("SELECT SGL FROM WeitereSF WHERE SNR = ?;"),
                                                            {m_school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    Recordset& rows = *opened.value();
    if (rows.eof())
        return {};  // no attached structures: the values of an earlier load stay
    // Entry 0 is an empty placeholder, so the attached structures sit at 1 to
    // AttachedStructureCount. Two directory rows give a list of three and a count of 2.
    QStringList structures{QString()};
    if (platform::Status walked = platform::db::ForEachRow(rows, [&] {
        // A blank structure still takes a place, as empty text, so the count equals the number of
        // rows.
        const QString sgl = textOf(rows.value(QStringLiteral("SGL")));
        structures.append(sgl.trimmed().isEmpty() ? QString() : sgl);
    }); !walked.ok())
        return walked;
    // List and count are replaced together and only after a full walk; a failed read leaves the
    // earlier pair matching.
    m_school.AttachedStructures = structures;
    m_school.AttachedStructureCount = static_cast<int>(structures.size()) - 1;
    return {};
}

void MasterDataLoad::takeOwnershipAndKind()
{
    // Any other code, an empty one included, leaves both flags as they were.
    if (m_school.SchoolOwnershipCode == u"1") {
        m_school.IsPublicSchool = true;
        m_school.IsPrivateSchool = false;
    } else if (m_school.SchoolOwnershipCode == u"2") {
        m_school.IsPublicSchool = false;
        m_school.IsPrivateSchool = true;
    }
    // An unknown school form leaves the flags of an earlier load.
    SetSchoolKindFlags(m_school, m_school.SchoolForm.trimmed());
    // Needs the kind flags set just above; for other kinds the earlier value stays.
    if (m_school.IsGeneralSchool)
        m_school.G8ListSchoolForm = G8ListSchoolFormOf(m_app);
    // Only "0" switches it off, so an empty directory value leaves it on.
    m_school.IsBuenGy = directoryValue(m_app, QStringLiteral("BuenGY")) != u"0";
}

}  // namespace

bool LoadSchoolMasterData(App& app)
{
    MasterDataLoad load(app);
    bool result = true;
    // False comes about in two ways: a failure, reported here with its description, or a completed
    // run without school number or form, which a step has already reported.
    if (const Status s = load.run(&result); !s.ok()) {
        app.ui.show({u"Fehler beim Ermitteln der Schuldaten" + app.LineBreak + u"Fehler = " + s.error().description,
                     QStringLiteral("Fehler"), platform::ui::Icon::Critical});
        return false;
    }
    return result;
}

// Takes both coordinates afresh from the key tables into the context and satz01. In contrast to
// takeCoordinates it keeps the whole rounded number, not the first four digits, and a missing
// coordinate becomes 0 instead of leaving the old value.
Status UpdateSchoolCoordinates(App& app)
{
    if (!app.db.SurveyDb || !app.db.SchoolDirectoryDb)
        return platform::db::errors::make(platform::db::errors::ObjectInvalid);
    auto opened = app.db.SchoolDirectoryDb->openRecordset(QStringLiteral("SELECT * FROM DBS WHERE Schulnr = ?;"),
                                                          {app.school.CurrentSchoolNumber});
    if (!opened.ok())
        return opened.error();
    // The login guarantees the directory row; without one the school has no
    // coordinates.
    const QString municipality = opened.value()->eof() ? QString() : textOf(opened.value()->value(QStringLiteral("RegSchl")));

    struct Coordinate {
        const char16_t* keyColumn;
        const char16_t* rowColumn;
        int* target;
    };
    const Coordinate coordinates[] = {{u"Hochwert", u"B01KoHo", &app.school.SchoolNorthing},
                                      {u"Rechtswert", u"B01KoRe", &app.school.SchoolEasting}};
    // Both values are converted before anything is written, so an unreadable second one leaves
    // both columns of satz01 as they were.
    for (const Coordinate& c : coordinates) {
        const QString value = municipality.isEmpty() ? QString()
                                                     : textOf(MunicipalityCoordinate(app, QString::fromUtf16(c.keyColumn), municipality));
        int number = 0;
        if (!value.isEmpty()) {
            const auto parsed = NumericValue(value);
            if (!parsed)
                return conversionError(value);
            number = wholeNumber(*parsed);
        }
        *c.target = number;
    }
    // Two separate statements: if the second fails, the first column already has its new value.
    for (const Coordinate& c : coordinates) {
        auto written = app.db.SurveyDb->execute(
            u"UPDATE satz01 SET " + QString::fromUtf16(c.rowColumn) + u" = ? WHERE zSNR = ?",
            {*c.target, app.school.CurrentSchoolNumber});
        if (!written.ok())
            return written.error();
    }
    return {};
}

// The numbers are looked up as two-character text: "02" is found, "2" is not. An unknown number
// gives an empty name.
QString SchoolFormNameOf(const QString& schoolFormNumber)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("02"), QStringLiteral("Grundschule")},
        {QStringLiteral("04"), QStringLiteral("Hauptschule")},
        {QStringLiteral("06"), QStringLiteral("nicht umorganisierte Volkschule")},
        {QStringLiteral("08"), QStringLiteral("Förderschule im Bereich G/H")},
        {QStringLiteral("10"), QStringLiteral("Realschule")},
        {QStringLiteral("13"), QStringLiteral("Primusschule")},
        {QStringLiteral("14"), QStringLiteral("Sekundarschule")},
        {QStringLiteral("15"), QStringLiteral("Gesamtschule")},
        {QStringLiteral("16"), QStringLiteral("Gemeinschaftsschule")},
        {QStringLiteral("17"), QStringLiteral("Freie Waldorfschule")},
        {QStringLiteral("19"), QStringLiteral("Freie Waldorfschule")},
        {QStringLiteral("18"), QStringLiteral("Morvaniaschule")},
        {QStringLiteral("20"), QStringLiteral("Gymnasium")},
        {QStringLiteral("25"), QStringLiteral("Weiterbildungskolleg")},
        {QStringLiteral("30"), QStringLiteral("Berufskolleg")},
        {QStringLiteral("83"), QStringLiteral("Klinikschule")},
        {QStringLiteral("85"), QStringLiteral("Förderschule im Bereich Realschule")},
        {QStringLiteral("87"), QStringLiteral("Förderschule im Bereich Gymnasium")},
        {QStringLiteral("88"), QStringLiteral("Förderschule im Bereich Berufskolleg")},
    };
    return names.value(schoolFormNumber);
}

// Prefers the name that belongs to the row's form key when the key table ties the directory's
// number to a different key. If number "20" belongs to "GY" there but the row has "GE", the number
// stored for "GE", say "15", gives "Gesamtschule". Every failed or empty lookup falls back to the
// directory number's name.
QString SchoolFormNameFor(App& app, const QString& formKey, const QString& schoolFormNumber)
{
    const QString directoryName = SchoolFormNameOf(schoolFormNumber);
    platform::db::Database* keys = app.db.KeyTablesDb.get();
    const QString key = formKey.trimmed();
    if (!keys || key.isEmpty())
        return directoryName;
    // In Schulformen the column Schulform holds the number and SF the letter key, so this query
    // goes from number to key and the second one from key to number.
    const auto numbersKey =
        keys->scalar(QStringLiteral("SELECT SF FROM Schulformen WHERE Schulform = ?"), {schoolFormNumber});
    if (!numbersKey.ok() || numbersKey.value().isNull() || numbersKey.value().toString().trimmed() == key)
        return directoryName;
    // Several numbers may share a key; the ordering makes the lowest one the steady choice.
    const auto keysNumber = keys->scalar(
        QStringLiteral("SELECT Schulform FROM Schulformen WHERE Trim(SF) = ? ORDER BY Schulform"), {key});
    if (!keysNumber.ok() || keysNumber.value().isNull())
        return directoryName;
    return SchoolFormNameOf(keysNumber.value().toString());
}

// Reads the model from the row without changing the row or showing a message; a failure goes back
// to the caller with the context and the option untouched.
platform::Status LoadMinuteModel(App& app)
{
    if (!app.db.SurveyDb)
        return platform::Error{0, QStringLiteral("Die Erhebungsdatenbank ist nicht geöffnet.")};
    const BoundCriteria row = surveyCriteria(app);
    // A model that cannot be read leaves the one in use: taken as lesson
    // hours, a minute model's hours would be read 45 times too large.
    const auto model = app.db.SurveyDb->scalar(u"SELECT B01MODEL FROM Satz01 WHERE " + row.criteria, row.values);
    if (!model.ok())
        return model.error();
    const auto minutes = NumericValue(model.value());
    // A stored model that is no positive number (the master-data load never
    // leaves one) counts as lesson hours.
    const int value = minutes ? wholeNumber(*minutes) : 0;
    SchoolContext& school = app.school;
    if (value <= 0) {
        school.MinutesPerUnit = 45;
        school.UnitsPerLessonHour = 1;
    } else {
        school.MinutesPerUnit = value;
        school.UnitsPerLessonHour = wholeNumber(45.0 / value);
    }
    // One minute per unit is what marks the minute model; option and tick are set from the context
    // here so that the three agree.
    app.options.MinuteModel = school.MinutesPerUnit == 1;
    if (app.setMinuteModelTick)
        app.setMinuteModelTick(app.options.MinuteModel);
    return {};
}

bool IsFspOfSchool(App& app, const QString& fsp)
{
    const SchoolContext& school = app.school;
    bool found = false;
    // Bounded by the count and by the list's size, so a count larger than the list cannot read
    // past its end.
    for (int i = 0; i < school.AttachedSchoolFormCount && i < school.AttachedSchoolForms.size(); ++i) {
        if (school.AttachedSchoolForms.at(i).FSP.trimmed() == fsp.trimmed())
            found = true;
    }
    // The classes are counted even when an attached form already matched. This comparison uses fsp
    // as passed, while the one above trims both sides.
    return classesWith(app, QStringLiteral("K81FSP"), fsp) > 0 || found;
}

bool IsSglOfSchool(App& app, const QString& sgl)
{
    const SchoolContext& school = app.school;
    bool found = false;
    if (school.AttachedStructureCount > 0) {
        // The upper bound is inclusive because entry 0 is the placeholder from
        // takeAttachedStructures. An empty sgl therefore matches as soon as the school has an
        // attached structure.
        for (int i = 0; i <= school.AttachedStructureCount && i < school.AttachedStructures.size(); ++i) {
            if (school.AttachedStructures.at(i) == sgl)
                found = true;
        }
    }
    return classesWith(app, QStringLiteral("K81SGL"), sgl) > 0 || found;
}

bool SchoolHasSurveyData(App& app)
{
    bool any = false;
    const BoundCriteria school = surveyCriteria(app);
    // One row in any of the four tables is enough; the criteria are the same for all, so each must
    // have the column zSNR.
    for (const char16_t* table : {u"Satz51", u"Satz61", u"Satz71", u"Satz81"}) {
        app.db.CurrentDomainDbPath = app.paths.SurveyDbPath;
        if (DCount(app, QStringLiteral("*"), QString::fromUtf16(table), school.criteria, school.values) > 0)
            any = true;
    }
    return any;
}

// Callers pass the result through textOf and take empty text as no coordinate.
QVariant MunicipalityCoordinate(App& app, const QString& column, const QString& municipality)
{
    const BoundCriteria place = MunicipalityCriteria(municipality);
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    return DLookup(app, column, QStringLiteral("Gauss_Krüger"), place.criteria, place.values);
}

BoundCriteria MunicipalityCriteria(const QString& municipality)
{
    // GemKZ carries "05" before the directory's key, so "113000" is looked up as "05113000".
    return {QStringLiteral("GemKZ = ?"), {QString(u"05" + municipality)}};
}

QString G8ListSchoolFormOf(App& app)
{
    // This table names its number column Schulnummer, so neither of the two criteria helpers above
    // fits.
    const BoundCriteria school = core::CurrentSchoolCriteria(app, QStringLiteral("Schulnummer"));
    app.db.CurrentDomainDbPath = app.paths.KeyTablesDbPath;
    return textOf(DLookup(app, QStringLiteral("Schulform"), QStringLiteral("SchulnummernG8"), school.criteria,
                          school.values));
}

QString ScreenResolutionText()
{
    // Without a running GUI application or a screen the text is "0x0".
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen)
        return QStringLiteral("0x0");
    // Qt reports the size in device-independent pixels; the ratio turns it into physical ones, so
    // 1536 by 864 at 1.25 gives "1920x1080".
    const QSize size = screen->size() * screen->devicePixelRatio();
    return QString::number(size.width()) + u'x' + QString::number(size.height());
}

}  // namespace school
