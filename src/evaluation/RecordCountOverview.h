#pragma once

#include <QString>

#include <array>

// The record-count overview: for every survey form of the school how many
// records it holds, how many were checked and how many passed without
// errors, and the totals of the teacher and class data. Computed once, when
// the main window first shows it, and never refreshed.
namespace evaluation {

struct Evaluation;

// The criteria pieces of the overview, after "zSNR = '<number>'".
namespace criteria {
// "Checked": a check date later than "#3/31/1953#"; suffix "S", "S2" or "S3"
// for the class data's supplementary sheets.
QString Checked(const QString& suffix = {});
// Checked and both error counts 0, bracketed and flat.
QString ErrorFree(const QString& suffix = {});
QString ErrorFreeFlat();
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
    // "Anzahl Sätze", "geprüft", "fehlerfrei".
    std::array<QString, 3> cells{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
};

struct RecordCountOverview {
    std::array<OverviewLine, kOverviewRows> rows;
    const OverviewLine& row(OverviewRow r) const { return rows[static_cast<int>(r)]; }
    OverviewLine& row(OverviewRow r) { return rows[static_cast<int>(r)]; }

    // The red message line above the rows.
    QString message;

    // The totals, as their value labels: 0 teachers, 1 teaching time, 2
    // non-teaching time, 6 foreign pupils, 7 girls, 8 pupils, 9 foreign
    // girls, 10 pupils with a special-needs focus in ordinary classes, 11
    // participants of a care form.
    std::array<QString, 12> totals;
    bool showInclusion = false;  // totals 10 with its caption
    bool showCare = false;       // totals 11 with its caption
    QString teachingTimeCaption;     // "Stunden Unterricht" / "Minuten Unterricht"
    QString nonTeachingTimeCaption;  // "... (Std.)" / "... (Min.)"
};

// Runs every query of the overview once. A failing count shows "-1" (after
// the domain function's own message) and the rules go on with it.
RecordCountOverview ComputeRecordCountOverview(Evaluation& ev);

// A number as the overview shows it: integers as digits, fractions with a
// decimal comma, no grouping.
QString OverviewNumber(const QVariant& value);

}  // namespace evaluation
