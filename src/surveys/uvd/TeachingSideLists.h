#pragma once

#include "platform/base/Result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace core {
class App;
class FormWindows;
struct SchoolContext;
}

// The side lists of the teaching distribution, built headless: the two
// reconciliations between the classes (Satz81) and the teaching lines
// (Satz71), the hour sums per class, teacher and subject, and the classes a
// teaching line addresses. Each returns what its window shows: column
// captions, rows as tab-separated cells, and a message in place of the list.
// Everything reads the logged-in school's rows only and writes nothing.
namespace surveys::uvd {

// A reconciliation list.
struct ReconciliationList {
    // "Sie haben noch keine Klassendaten eingegeben!" or "... UVD-Daten ...":
    // shown in place of the list; nothing else is filled then.
    QString message;
    QStringList captions;  // per column "sp1", "sp2"(, "sp3")
    QStringList rows;      // one text per row, cells separated by tabs
    // Nothing to list: the window shows "Abgleich OK".
    bool clean = false;
    // The line-kind column (teaching to classes at a Waldorf school).
    bool firstColumnHidden = false;
    // A failure while reading; the rows hold what was listed before it.
    std::optional<platform::Error> failure;
};

inline constexpr char16_t kNoClassData[] = u"Sie haben noch keine Klassendaten eingegeben!";
inline constexpr char16_t kNoTeachingData[] = u"Sie haben noch keine UVD-Daten eingegeben!";

// The class-data window whose pending edit is saved before the classes are
// read: frmKLD323BK at vocational colleges, else frmKLD323.
QString ClassWindowFormOf(const core::SchoolContext& school);
// The teaching window of the school's kind.
QString TeachingWindowFormOf(const core::SchoolContext& school);

// "Abgleich KLD -> UVD": the classes without a matching teaching line.
// errorCode empty lists in plain mode; "UKD1" to "UKD4" list only the classes
// that error concerns. saveOpenWindow runs once both tables were found
// filled, before the classes are read.
ReconciliationList ReconcileClassesToTeaching(core::App& app, const QString& errorCode,
                                              const std::function<void()>& saveOpenWindow = {});

// "Abgleich UVD -> KLD": the teaching lines whose class exists nowhere.
ReconciliationList ReconcileTeachingToClasses(core::App& app, const std::function<void()>& saveOpenWindow = {});

// The three hour-sum windows.
enum class HourSumKind { Classes, Teachers, Subjects };

struct HourSumList {
    // "Sie haben noch keine UVD-Daten eingegeben!" when the query gives no
    // line; nothing else is filled then.
    QString message;
    QString keyCaption;   // "Klasse", "Lehrer", "Fach"
    QString sumCaption;   // "Min" or "Std"
    int keyWidthTwips = 0;
    int sumWidthTwips = 700;
    QStringList rows;     // key, tab, the sum right-aligned in its field
    QString total;        // "Gesamt-Min: <n>" or "Gesamt-Std: <n>"
    QString windowCaption;
    // A failure of the class or subject sums: the window shows its message
    // and no rows.
    std::optional<platform::Error> failure;
};

HourSumList SumTeachingHours(core::App& app, HourSumKind kind, bool minutes);

// Window facts by kind.
QString HourSumFormName(HourSumKind kind);
QString HourSumCloseTip(HourSumKind kind);
// The failure message's first line; empty for the teacher sums, which report
// no failure.
QString HourSumFailureText(HourSumKind kind);

// The nearest whole number, a half going to the even neighbour.
qint64 RoundHalfEven(double value);

// The cells of the teaching window's current line.
struct TeachingLineCells {
    QString kind;    // U71ZM
    QString unit;    // U71UENR
    QString grade;   // U71JG
    QString parallel;  // U71P
    QString shortName;  // U71XYKL
    QString partMark;   // U71TK
};

// "Klassensummen": the classes of the class data a teaching line addresses.
struct LineClassSums {
    // A message box shown instead ("Bitte beachten", warning icon): no class
    // data, none of both, or a line that names no classes. The list is
    // empty then.
    QString message;
    bool columnsShown = false;  // false when the data test stopped the load
    struct Column {
        QString caption;
        bool hidden = false;
    };
    QList<Column> columns;
    int gridWidthTwips = 0;
    QString caption;  // "Klasse(n) zur Unterrichtseinheit ..."
    QStringList rows;
    int pupils = 0;
    int femalePupils = 0;
    std::optional<platform::Error> failure;
};

// line: the teaching window's current line, read after that window saved
// its row; none when no teaching window is open (the list then stays empty).
LineClassSums ClassSumsOfLine(core::App& app, const std::optional<TeachingLineCells>& line);

// The vocational import of teaching lines calls this when it asked to list
// the lines it could not place (FehlerhafteUVD): the list is shown modally
// and the import goes on once it is closed.
void ShowFaultyImportedLines(core::FormWindows& windows);

}  // namespace surveys::uvd
