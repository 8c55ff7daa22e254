/*
 * Completes one school's Satz01 row from the school directory and derives the school-form values
 * that other evaluation code reads from Evaluation and App::school. RefreshSchoolData opens the
 * survey database on its own connection, selects the row by school number and runs the steps of
 * Refresh in a fixed order, stopping at the first one that fails. The steps share the open
 * recordset and a Directory that caches what it looked up. SchoolFormCode has to be set before the
 * steps run, because the last step branches on it, and the group flags follow once all steps have
 * succeeded.
 */
#include "evaluation/SchoolRecordRefresh.h"

#include "core/App.h"
#include "core/database/DatabaseConnections.h"
#include "core/database/DomainFunctions.h"
#include "evaluation/Evaluation.h"
#include "platform/base/Text.h"
#include "platform/db/Database.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/ui/MessageService.h"
#include "platform/db/JetValues.h"
#include "school/SchoolMasterData.h"

#include <QHash>

#include <cmath>
#include <utility>

namespace evaluation {

namespace {

using platform::ui::Buttons;
using platform::ui::Icon;

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

using platform::db::textOf;

// The directory's values of the school, each read once per run.
class Directory {
public:
    explicit Directory(Evaluation& ev) : m_ev(ev) {}

    QString value(const QString& column)
    {
        // An empty answer is cached as well, so a column the directory does not fill costs one
        // look-up per run, however many steps ask for it.
        if (const auto it = m_values.constFind(column); it != m_values.constEnd())
            return *it;
        const core::BoundCriteria school = core::CurrentSchoolCriteria(m_ev.app, QStringLiteral("Schulnr"));
        // CurrentDomainDbPath is shared by the whole application, and the teacher reports point it
        // at other databases. It therefore has to be set right before the look-up; it is not put
        // back afterwards.
        m_ev.app.db.CurrentDomainDbPath = m_ev.app.paths.SchoolDirectoryDbPath;
        const QString v = textOf(core::DLookup(m_ev.app, column, QStringLiteral("DBS"), school.criteria, school.values));
        m_values.insert(column, v);
        return v;
    }

private:
    Evaluation& m_ev;
    QHash<QString, QString> m_values;
};

// A coordinate that is still to be filled: Null, empty or 0.
bool coordinateMissing(const QVariant& v)
{
    if (isNull(v))
        return true;
    const QString t = v.toString().trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const double n = QString(t).replace(u',', u'.').toDouble(&ok);
    return ok && n == 0;
}

// The number the first four characters of a coordinate's decimal text form.
QString firstFourDigits(const QVariant& v)
{
    // A double is written out without an exponent, since the default text of a large number may
    // use one and the first four characters would then be wrong. 5645123.5 gives "5645". The cast
    // drops a fraction, so 56.7123 gives "56.7" and then 56.
    QString t = v.toString().trimmed();
    if (v.typeId() == QMetaType::Double)
        t = QString::number(v.toDouble(), 'f', -1).trimmed();
    return QString::number(static_cast<qlonglong>(platform::db::vbaVal(t.left(4))));
}

// Rounding comes before the test, so 44.6 passes as 45, while 44.5 goes to the even 44 and fails.
bool timeModelValid(const QString& model)
{
    const double n = std::nearbyint(platform::db::vbaVal(model));  // halves to the even neighbour
    return n == 1 || n == 45;
}

// Holds the row by reference, so the recordset must stay open and positioned on the school's row
// while the steps run.
class Refresh {
public:
    Refresh(Evaluation& ev, platform::db::Recordset& row) : m_ev(ev), m_row(row), m_directory(ev) {}

    // Writes the fields into the row and stores it at once.
    platform::Status write(std::initializer_list<std::pair<QString, QVariant>> fields)
    {
        if (auto s = m_row.edit(); !s.ok())
            return s;
        for (const auto& [name, value] : fields) {
            // One field that cannot be set discards the whole edit, so a write of several fields
            // stores all of them or none.
            if (auto s = m_row.setValue(name, value); !s.ok()) {
                m_row.cancelUpdate();
                return s;
            }
        }
        if (auto s = m_row.update(); !s.ok()) {
            m_row.cancelUpdate();
            return s;
        }
        return {};
    }

    QVariant field(const QString& name) const { return m_row.value(name); }

    // B01RS is overwritten whatever it held before. When B01SFN is Null the method returns from
    // that write, and SchoolFormNumber keeps its previous value.
    platform::Status regionalKey()
    {
        if (auto s = write({{QStringLiteral("B01RS"), m_directory.value(QStringLiteral("Regschl"))}}); !s.ok())
            return s;
        const QVariant number = field(QStringLiteral("B01SFN"));
        if (isNull(number))
            return write({{QStringLiteral("B01SFN"), m_directory.value(QStringLiteral("SF"))}});
        m_ev.app.school.SchoolFormNumber = number.toString();
        return {};
    }

    platform::Status coordinates()
    {
        const std::pair<QString, QString> fields[] = {{QStringLiteral("B01KoHo"), QStringLiteral("Hochwert")},
                                                      {QStringLiteral("B01KoRe"), QStringLiteral("Rechtswert")}};
        // The two coordinates are handled one by one, so a present one stays while the other is
        // filled. Without a municipality key or a found value the field is skipped, not emptied,
        // and the next run tries again.
        for (const auto& [name, column] : fields) {
            if (!coordinateMissing(field(name)))
                continue;
            const QString key = m_directory.value(QStringLiteral("Regschl"));
            if (key.isEmpty())
                continue;
            const QVariant v = school::MunicipalityCoordinate(m_ev.app, column, key);
            if (textOf(v).isEmpty())
                continue;
            if (auto s = write({{name, firstFourDigits(v)}}); !s.ok())
                return s;
        }
        return {};
    }

    // The two fields differ when the directory has nothing: B01STAT is written without a test for
    // empty text, whereas B01Schulart then stays Null and is tried again in the next run.
    platform::Status ownershipAndKind()
    {
        if (isNull(field(QStringLiteral("B01STAT")))) {
            if (auto s = write({{QStringLiteral("B01STAT"), m_directory.value(QStringLiteral("OeffPri"))}}); !s.ok())
                return s;
        }
        if (isNull(field(QStringLiteral("B01Schulart")))) {
            const QString kind = m_directory.value(QStringLiteral("Schulart"));
            if (!kind.isEmpty())
                return write({{QStringLiteral("B01Schulart"), kind}});
        }
        return {};
    }

    platform::Status timeModel()
    {
        // A value that passes stays as it is stored; "44.6" is not rewritten to "45". Null is
        // filled without a message, as there is no wrong entry to point out.
        const QVariant model = field(QStringLiteral("B01MODEL"));
        if (!isNull(model) && timeModelValid(model.toString()))
            return {};
        if (!isNull(model))
            m_ev.app.ui.show({QStringLiteral("Wert für Stunden- / Minutenmodell falsch, bitte prüfen!")
                                  + platform::text::CrLf + QStringLiteral("Wert wird auf Stundenmodell gesetzt."),
                              QStringLiteral("Achtung"), Icon::Critical, Buttons::Ok, 0, {}});
        return write({{QStringLiteral("B01MODEL"), QStringLiteral("45")}});
    }

    platform::Status structureAndFocus()
    {
        const QString& form = m_ev.SchoolFormCode;
        const QString structure = QStringLiteral("B01SGL");
        // For these two forms B01SGL is filled only while it is Null, and B01FSP is not touched.
        // For the others the directory's value replaces B01SGL in every run, except for "WB",
        // which takes only the focus.
        if (form == u"BK" || form == u"B ") {
            if (!isNull(field(structure)))
                return {};
            const QString sgl = m_directory.value(QStringLiteral("Schulgliederung"));
            return sgl.isEmpty() ? platform::Status() : write({{structure, sgl}});
        }
        QVariant sgl;
        if (form != u"WB") {
            const QString value = m_directory.value(QStringLiteral("Schulgliederung"));
            if (!value.isEmpty())
                sgl = value;
        }
        const QString fsp = m_directory.value(QStringLiteral("FSP"));
        if (sgl.isValid() && !fsp.isEmpty())
            return write({{structure, sgl}, {QStringLiteral("B01FSP"), fsp}});
        if (sgl.isValid())
            return write({{structure, sgl}});
        if (!fsp.isEmpty())
            return write({{QStringLiteral("B01FSP"), fsp}});
        return {};
    }

private:
    Evaluation& m_ev;
    platform::db::Recordset& m_row;
    Directory m_directory;
};

// The first attempt goes without a password, and its error is the result when none is set. With a
// password set, any failure leads to the second attempt, whose result then counts.
platform::Result<std::unique_ptr<platform::db::Database>> openSurvey(core::App& app)
{
    const QString path = platform::files::resolve(app.paths.SurveyDbDir + u"kvqpc.mdb");
    auto db = platform::db::Database::open(path, core::DatabaseOptions(app));
    if (db.ok() || app.settings.DatabasePassword.isEmpty())
        return db;
    // A file protected by the database password opens with it.
    return platform::db::Database::open(path, core::DatabaseOptions(app, u"; pwd=" + app.settings.DatabasePassword));
}

}  // namespace

// The group is worked out before a flag is touched, so a known code sets exactly one flag and
// clears the other four: "SR" leaves only IsSpecialNeedsSchool true. The comparison is exact, so
// "G" without its trailing blank names no group.
bool SetSchoolFormGroup(Evaluation& ev, const QString& code)
{
    static const QStringList general = {QStringLiteral("G "), QStringLiteral("H "), QStringLiteral("V "),
                                        QStringLiteral("R "), QStringLiteral("GE"), QStringLiteral("GY"),
                                        QStringLiteral("GM"), QStringLiteral("SK"), QStringLiteral("PS")};
    static const QStringList special = {QStringLiteral("S "), QStringLiteral("SG"), QStringLiteral("SR")};
    int group = -1;
    if (general.contains(code))
        group = 0;
    else if (special.contains(code))
        group = 1;
    else if (code == u"WB")
        group = 2;
    else if (code == u"FW")
        group = 3;
    else if (code == u"BK" || code == u"SB")
        group = 4;
    if (group < 0)
        return false;
    core::SchoolContext& s = ev.app.school;
    s.IsGeneralSchool = group == 0;
    s.IsSpecialNeedsSchool = group == 1;
    s.IsAdultEducationCollege = group == 2;
    s.IsWaldorfSchool = group == 3;
    s.IsVocationalCollege = group == 4;
    return true;
}

platform::Result<bool> RefreshSchoolData(Evaluation& ev)
{
    core::App& app = ev.app;
    bool result = true;
    // Cleared first, so that a failing open does not leave the code of an earlier run behind.
    ev.SchoolFormCode.clear();

    auto db = openSurvey(app);
    if (!db.ok())
        return db.error();
    {
        // The recordset lives only inside this block and is gone before the database is closed
        // below.
        auto opened = db.value()->openRecordset(QStringLiteral("Select * From Satz01 Where zSNR = ?"),
                                                {app.school.CurrentSchoolNumber});
        if (!opened.ok())
            return opened.error();
        platform::db::Recordset& row = *opened.value();
        if (row.eof()) {
            result = false;
        } else {
            const QVariant form = row.value(QStringLiteral("B01SFKZ"));
            if (isNull(form)) {
                app.ui.show({QStringLiteral("Keine Schulform vorhanden"), QStringLiteral("Bitte beachten"),
                             Icon::Warning, Buttons::Ok, 0, {}});
                result = false;
            } else {
                ev.SchoolFormCode = form.toString();
                // A one-character key is padded, "G" to "G ", because the group lists and
                // structureAndFocus compare two characters.
                if (ev.SchoolFormCode.size() == 1)
                    ev.SchoolFormCode += u' ';
            }
            Refresh refresh(ev, row);
            for (auto step : {&Refresh::regionalKey, &Refresh::coordinates, &Refresh::ownershipAndKind,
                              &Refresh::timeModel, &Refresh::structureAndFocus}) {
                if (auto s = (refresh.*step)(); !s.ok())
                    return s.error();
            }
        }
    }
    // Reached only without an error; the error returns above leave the group flags as they were.
    // Without a row the code is empty here, names no group and changes no flag either.
    db.value()->close();
    (void)SetSchoolFormGroup(ev, ev.SchoolFormCode);
    return result;
}

}  // namespace evaluation
