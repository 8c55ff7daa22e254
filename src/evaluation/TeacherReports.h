#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <span>

// The list reports of the teachers' hours without widgets: what each report
// window shows, built once when the window loads. A report is data (its
// window, status texts and its row builder); one window frame in
// evaluation/ui shows any of them.
namespace evaluation {

struct Evaluation;

// A number with four decimal places, as the totals of the hours are kept:
// added as binary floating point, 300 times 0,1 is not 30.
class FixedDecimal {
public:
    FixedDecimal() = default;
    // Rounded half away from zero to four places.
    static FixedDecimal fromDouble(double value);
    FixedDecimal& operator+=(FixedDecimal other)
    {
        m_units += other.m_units;
        return *this;
    }
    FixedDecimal& operator-=(FixedDecimal other)
    {
        m_units -= other.m_units;
        return *this;
    }
    bool operator==(const FixedDecimal& other) const = default;
    qint64 units() const { return m_units; }
    // German notation, shortest form: "30", "0,5", "-1,25".
    QString text() const;

private:
    qint64 m_units = 0;  // ten-thousandths
};

// A stored value as a report cell shows it: "" for Null, numbers in German
// notation without needless digits ("25,5", "28"), texts as stored.
QString ReportValueText(const QVariant& value);

// A teacher's name in the reports: empty at a Freie Waldorfschule, else the
// last name without trailing blanks, ", " and the first name as stored.
QString ReportTeacherName(const QVariant& lastName, const QVariant& firstName, const QString& schoolForm);

// The minute model holds when the time model code, read as a number, is 1.
bool IsMinuteModel(const QString& timeModelCode);

struct ReportColumn {
    QString caption;  // several lines joined by CR LF
    int width = 0;    // twips
    int align = 0;    // 0 left, 1 right, 2 centred
    bool visible = true;
};

// A footer cell, blue; text columns left-aligned, number columns right.
struct ReportFooter {
    int column = 0;  // from 1
    QString text;
    int align = 0;
};

// A label with its box beside the grid.
struct ReportBox {
    QString label;
    QString value;
};

struct ReportResult {
    // Without rows the caption and the columns stand all the same, so that
    // the window and its printout show what was looked for.
    QString caption;
    QList<ReportColumn> columns;
    QStringList rows;  // the cells of a row joined by tabs
    QList<ReportFooter> footers;
    QList<ReportBox> boxes;
    // The report's own rows could not be read: the engine's text. The
    // result is then empty.
    QString error;

    // The visible columns' widths and 305 twips.
    int GridWidth() const;
};

// "Lehrerstunden gesamt": every teacher with the required hours, the sums of
// the non-teaching activities, extra and missing hours, the teaching given;
// footers and boxes with the totals.
ReportResult TeacherHoursInTotal(Evaluation& ev);
// "Unterrichtsstunden im Fach": every teaching line with teacher and subject.
ReportResult TeacherHoursPerSubject(Evaluation& ev);
// "Ermäßigungsstunden ...": the non-teaching activities per teacher or, with
// ReductionsByReason, by reason.
ReportResult NonTeachingActivities(Evaluation& ev);
// "Mehrleistung je Lehrer" and "Minderleistung je Lehrer".
ReportResult ExtraHours(Evaluation& ev);
ReportResult MissingHours(Evaluation& ev);

// A report window as data.
struct TeacherReport {
    const char16_t* window;
    ReportResult (*build)(Evaluation& ev);
    // The status text while the report loads (shown as busy).
    QString (*loadStatus)(const Evaluation& ev);
    // The status text while its grid goes to the print preview.
    const char16_t* printStatus;
    // Whether the grid's caption bar shows before the load.
    bool captionBarAsDesigned;
};

std::span<const TeacherReport> TeacherReports();
const TeacherReport* FindTeacherReport(const QString& window);

}  // namespace evaluation
