#pragma once

#include "core/App.h"
#include "platform/ui/ScriptedMessageService.h"

#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// The survey data of a large vocational college in the open KVQPC.MDB of
// the program context: the school's master row, two sites, comments,
// support focuses, a contact person, import log rows, 40 rows of the
// religion sheet and the deferral row; 200 classes (part classes of 80
// short names) with their origin, nationality, residence and age rows, the school's pupil
// totals and its pupils per address, 300 teachers, 5,000 teaching lines
// (units of a main line and its follow lines) and 150 leaver tracks with
// 1,000 leaver rows, and 300 examination candidates. Earlier rows of the school are replaced. False when a
// statement failed.
//
// With a scale of 2 to 4 the school is that many copies of the college,
// each with classes, teachers, teaching lines, leavers and candidates of its
// own keys (class groups K0081 ..., teachers M001 ..., unit numbers from
// 2501 ..., leaver tracks of their own class keys) but otherwise the same
// rows, so that each check finds scale times what it finds at the college;
// the school's totals grown alike; the rows of the school as a whole
// (master row, sites, religion sheet) stay single. What the benchmarks
// measure growth with. A scale outside 1 to 4, for which the four-character
// unit numbers and teacher codes have no room, fills nothing: false.
bool FillLargeVocationalCollege(core::App& app, const QString& schoolNumber = QStringLiteral("100005"),
                                int scale = 1);

// A comprehensive school ("GE") of the same size: the same classes (without
// branch), totals and pupils per address, 80 classes of grades 05 to 10, 40 of them with the
// part classes "01" to "03", the others with "01" and "02"; the college's
// religion rows, teachers and leavers (no places of training: a college's); 300 examination
// candidates of the general school; and the teaching distribution below, its
// lines on these classes and teachers. Scaled as above (each block the
// grades 05 to 10 under 14 parallels of its own, past Z as AA, AB ...).
bool FillLargeComprehensiveSchool(core::App& app, const QString& schoolNumber = QStringLiteral("100003"),
                                  int scale = 1);

// Replaces the school's teaching lines by 5,000 lines on its classes (the
// 200 classes of either school above) and its teachers L001 to L300: some 2,230
// units of a main line with a class and part class, every fifth with a
// team-teaching line; one unit of 25 has a second team-teaching line of the
// same teacher, one of 40 a main line without teacher, one of 60 a
// three-character unit number. At the college each unit has a pupil line of
// the next part class; at a general school each main line is a lesson of the
// whole class, without pupils, group kind or branch of its own, with a
// second teacher on a team-teaching line, so that only the faults named
// here are found. With
// a scale (at most 4), the same 5,000 lines again for each block of classes
// and teachers of the school of that scale.
bool FillLargeTeachingDistribution(core::App& app, bool vocational,
                                   const QString& schoolNumber = QStringLiteral("100005"), int scale = 1);

enum class LargeSchoolKind { VocationalCollege, ComprehensiveSchool };

// Messages answered as a script says, of the status line and the pointer
// only the last kept, as a window shows them: a benchmark repeats a run
// thousands of times, and a history of every line's status text grows with
// them and slows every later run.
class LastShownMessages : public platform::ui::ScriptedMessageService {
public:
    void setStatusLine(const QString& text) override { statusLine = text; }
    void setBusyCursor(bool busy) override { busyCursor = busy; }
};

// A fresh installation in a temporary folder, its databases open, with the
// large vocational college (or the comprehensive school of the same size)
// logged in and filled, at the scale given: what the benchmarks work on.
// filled is false when the installation or a row failed.
struct LargeVocationalCollegeInstallation {
    explicit LargeVocationalCollegeInstallation(LargeSchoolKind kind = LargeSchoolKind::VocationalCollege,
                                                int scale = 1);
    QTemporaryDir dir;
    LastShownMessages ui;
    core::App app{ui};
    bool filled = false;
};

}  // namespace testing_support
