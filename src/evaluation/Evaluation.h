#pragma once

#include "platform/files/ProgramLock.h"

#include <QString>

#include <memory>


namespace core {
class App;
}

// Telvan32, the evaluation program: it reads the main program's settings and
// databases and shows the school's teacher data as evaluations. What it
// shares with the main program lives in core::App; what only it keeps lives
// in Evaluation beside it.
namespace evaluation {

// Which way the settings file was found: the folders dialog offers its
// browse buttons only after the local way.
enum class IniBranch { None, Local, Share };

// What the rules ask of the evaluation program's main window. The window
// implements it; without a window (tests, the start before it is shown) the
// calls are passed over.
class EvaluationWindowPort {
public:
    virtual ~EvaluationWindowPort() = default;
    // The three top menus "Datei", "Auswertungen" and "Optionen".
    virtual void SetTopMenusVisible(bool visible) = 0;
    // The record-count overview, a child of the main window.
    virtual bool IsOverviewLoaded() const = 0;
    virtual void ShowOverview() = 0;
};

// The lock the evaluation program holds from its start to its end, so that
// the main program sees it running (core::EvaluationLockCheck). When a
// running evaluation program holds it, this one runs without.
using EvaluationLock = platform::files::ProgramLock;

// The evaluation program's own state.
struct Evaluation {
    explicit Evaluation(core::App& app);
    ~Evaluation();

    core::App& app;

    // The day this program was released; the main caption shows it and its
    // last four characters end every report's file stem.
    QString ProgramDate = QStringLiteral("17.02.2023");

    // The school's Satz01 row as the main window's load read it.
    QString StoredSchoolNumber;
    // B01MODEL: "45" lesson hours, "1 " minutes.
    QString TimeModelCode;
    // B01SFKZ as the school record refresh read it, a one-letter key padded
    // with a blank; "" without a row or key.
    QString SchoolFormCode;
    // The file stem of the next report's PDF file.
    QString ReportFileStem;
    // The non-teaching activities by reason (true) or per teacher (false).
    bool ReductionsByReason = false;

    IniBranch Branch = IniBranch::None;

    // The main window, once it exists; not owned.
    EvaluationWindowPort* MainWindow = nullptr;

    EvaluationLock lock;
};

}  // namespace evaluation
