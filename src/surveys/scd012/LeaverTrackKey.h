#pragma once

#include <QSet>
#include <QString>

#include <optional>

// The Id under which PlausiTabelle holds the findings of one leaver track
// (Satz51): the check run records under it, the leavers window deletes and
// lists by it, and the error window and the check report find a track's
// findings with it.
namespace core {
class App;
struct SchoolContext;
}

namespace surveys::scd012 {

// The key columns of a track as texts (grid cells or table values). SBH is
// the truth value of V51SBH.
struct LeaverTrackFields {
    QString JG;
    QString SGL;
    QString FKNEU;
    QString FSP;
    QString FSP2;
    QString SFZ;
    bool SBH = false;
};

// Whether a text of V51SBH reads as true: "-1", "1", "Wahr", "True" (any
// case); everything else is false.
bool LeaverSbhIsTrue(const QString& text);

// The fields of the school's kind, each trimmed, joined by single blanks (an
// empty field keeps its blanks), SBH as "-1" or "0":
//   BK, SB: SGL FKNEU JG FSP FSP2 SBH
//   WB: JG SFZ; the college with rules of its own (core::IsCollegeWithOwnRules): JG SFZ FKNEU
//   FW: JG FSP FSP2 SBH; the Waldorf school with rules of its own: JG SGL FKNEU FSP FSP2 SBH
//   every other school form: JG SGL FSP FSP2 SBH
QString LeaverTrackKey(const core::SchoolContext& school, const LeaverTrackFields& track);

// The Ids of the logged-in school's leaver tracks (Satz51), built as the
// leaver check run builds them; no value when the tracks cannot be read.
std::optional<QSet<QString>> LeaverTrackIds(core::App& app);

// The Id of the findings of the leavers form as a whole.
inline constexpr const char16_t* kLeaverWholeFormId = u"SCD012-Gesamtfehler";

}  // namespace surveys::scd012
