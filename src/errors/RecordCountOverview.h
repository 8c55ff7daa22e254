#pragma once

#include "core/database/DomainFunctions.h"

#include <QString>
#include <QVariant>

#include <array>

namespace core {
class App;
}

// The record-count overview that both programs show: for every survey form
// of the school how many records it holds, how many were checked and how
// many passed without hard or must errors, and the totals of the teacher and
// class data. Computed once, when the window loads, and never refreshed.
namespace errors {

// The criteria pieces of the overview, after "zSNR = '<number>'". The
// not-checked date is the date literal a row's check column holds until it
// is checked ("#3/31/1953#").
namespace criteria {
inline const QString kNotChecked = QStringLiteral("#3/31/1953#");
// "Checked": a check date later than the not-checked date; suffix "S", "S2"
// or "S3" for the class data's supplementary sheets.
QString Checked(const QString& suffix = {}, const QString& notChecked = kNotChecked);
// Checked and both error counts 0, bracketed and flat.
QString ErrorFree(const QString& suffix = {}, const QString& notChecked = kNotChecked);
QString ErrorFreeFlat(const QString& notChecked = kNotChecked);
// Every address but a superseded one of kind 5, 6 or 7.
QString Addresses();
QString SchoolDataPart1();
QString SchoolDataPart2();
// Classes of the supplementary sheets (not structure Z01).
QString ClassSheets();
}  // namespace criteria

enum class OverviewRow {
    Addresses,      // "Adressen Ihrer Schule"
    Teachers,       // "Lehrerdaten LID 123"
    Teaching,       // "Unterrichtsverteilung UVD 223"
    Classes,        // "Klassendaten KLD 323"
    SchoolData,     // "Grunddaten SCD 011"
    Leavers,        // "Abgänge SCD 012"
    Examination,    // "Abiturprüfungsergebnisse"
    Boarding,       // "Internatsplätze"
    Migration,      // "Zuwanderungsgeschichte"
    Training,       // "Ausbildungsort/Ausbild. der Berufsschüler"
    Residence,      // "Wohnorte"
    AgeStructure,   // "Altersstruktur"
    GermanSupport,  // "Deutschfördergruppen"
};
inline constexpr int kOverviewRows = 13;

struct OverviewLine {
    QString caption;
    bool visible = true;
    bool enabled = true;  // a greyed heading outside the main survey
    // "Anzahl Sätze", "geprüft", "fehlerfrei".
    std::array<QString, 3> cells{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
};

// The rows and totals as the window shows them.
struct RecordCountTable {
    RecordCountTable();

    std::array<OverviewLine, kOverviewRows> rows;
    const OverviewLine& row(OverviewRow r) const { return rows[static_cast<int>(r)]; }
    OverviewLine& row(OverviewRow r) { return rows[static_cast<int>(r)]; }

    // The totals, as their value labels: 0 teachers, 1 teaching time, 2
    // non-teaching time, 6 foreign pupils, 7 girls, 8 pupils, 9 foreign
    // girls, 10 pupils with a special-needs focus in ordinary classes, 11
    // participants of a care form.
    std::array<QString, 12> totals;
    bool showInclusion = false;  // totals 10 with its caption
    bool showCare = false;       // totals 11 with its caption
    QString teachingTimeCaption;     // "Stunden Unterricht" / "Minuten Unterricht"
    QString nonTeachingTimeCaption;  // "... (Std.)" / "... (Min.)"
    void setTimeCaptions(bool minutes);
};

// A number as the overview shows it: integers as digits, fractions with a
// decimal comma, no grouping.
QString OverviewNumber(const QVariant& value);

// The domain queries of the overview on the logged-in school's rows. A
// failing count gives -1 after the domain function's own message.
class RecordCountQueries {
public:
    RecordCountQueries(core::App& app, QString notChecked = criteria::kNotChecked);
    ~RecordCountQueries();

    int count(const QString& table, const QString& rest = {});
    // The school's findings meeting rest; its "?" take values, in order.
    int findings(const QString& rest, const QVariantList& values = {});
    QVariant sum(const QString& column, const QString& table, const QString& rest = {});
    // A column of the school's row in the school directory, "" for none.
    QString directory(const QString& column);
    // A column of the school's (first) row of a survey table, "" for none.
    QString lookup(const QString& column, const QString& table);

    // Checked and error-free cells of a row: the error-free count only when
    // something was checked (and, for a class sheet, no school-wide finding
    // of the sheet blocks it).
    void checkedCells(OverviewLine& line, const QString& table, const QString& filter, const QString& suffix = {},
                      const QString& wholeSheetId = {});
    // A class-data supplementary sheet: hidden when its option is off,
    // otherwise its classes (not Z01) counted with the sheet's check columns.
    void classSheet(OverviewLine& line, bool shown, const QString& suffix, const QString& wholeSheetId);

    // Whether the school shows the examination results row: by school kind,
    // its two-letter school form and the directory's school-form code.
    bool examinationRowShown(const QString& schoolForm, const QString& directoryForm);

    // The parts both programs' overviews share, each in its fixed order of
    // queries: the record counts of addresses, teachers, teaching and
    // classes; their checked cells with the residence and age-structure
    // sheets; the teacher and class totals (0, 1, 2, 6 to 9).
    void mainFormCounts(RecordCountTable& o);
    void mainFormChecks(RecordCountTable& o);
    void teacherAndClassTotals(RecordCountTable& o);

    const QString& notChecked() const { return m_notChecked; }

private:
    int countIn(const QString& path, const QString& table, const QString& rest, const QVariantList& values = {});

    core::App& m_app;
    core::BoundCriteria m_school;
    QString m_notChecked;
};

// The main program's overview: the table plus the hint lines above it.
struct MainRecordCountOverview : RecordCountTable {
    QString classDataHint;  // the class-data totals line (top)
    QString otherHint;      // migration-history or examination totals
    QString supportHint;    // the support-group line
};

// Every number, text, visibility and hint of the main program's overview,
// once. Each step stands on its own: a step that fails leaves its cells at
// their initial values and the rest goes on.
MainRecordCountOverview ComputeMainRecordCountOverview(core::App& app);

}  // namespace errors
