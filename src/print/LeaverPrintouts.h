#pragma once

#include "errors/PrintContext.h"

#include <QString>

// The leavers survey form SCD012: per educational track of the school
// (Satz51) the pupils of the previous year, the leavers after full-time
// compulsory schooling and the leavers by certificate (Satz54), each as a
// total (z) and its female part (w); filled or blank. The school-authority
// copy is the same document.
namespace print {

// The four ways into the form, one per school-form group: each opens the
// document and prints the filled or the blank form.
platform::Status PrintLeaversGeneral(errors::PrintContext& c);
platform::Status PrintLeaversVocational(errors::PrintContext& c);
platform::Status PrintLeaversAdultEducation(errors::PrintContext& c);
platform::Status HauptSCD012_DruckFW(errors::PrintContext& c);

// The filled forms: one block of tables per track, the signature block at
// the end. General schools, vocational colleges, Waldorf schools and the
// semester tracks of adult-education colleges.
platform::Status HauptSCD012A(errors::PrintContext& c);
platform::Status HauptSCD012BK(errors::PrintContext& c);
platform::Status HauptSCD012FW(errors::PrintContext& c);
platform::Status PrintLeaversFilledAdultEducation(errors::PrintContext& c);

// The blank forms for handwriting: BlankFormCopies copies of empty track
// blocks.
void PrintLeaversBlankGeneral(errors::PrintContext& c);
void HauptSCD012LeerBK(errors::PrintContext& c);
void HauptSCD012LeerFW(errors::PrintContext& c);
void HauptSCD012LeerWB(errors::PrintContext& c);

// The track order of the filled forms by school-form group; the Waldorf
// school with its own rules sorts without section and specialised class.
enum class LeaversGroup { General, Vocational, AdultEducation, Waldorf };
QString LeaverTracksOrder(LeaversGroup group, const QString& schoolNumber);
// The wide layouts: the Waldorf school and the adult-education college
// with their own rules, under either of their two numbers.
bool IsWideWaldorfLayout(const QString& schoolNumber);
bool IsWideAdultEducationLayout(const QString& schoolNumber);

// The heading rows of the sums column of a track block, filled or blank:
// general and Waldorf forms, and vocational colleges.
inline constexpr auto kLeaverSumRows =
    u"||Von der Schule|Abgänge von|Keine;||gemeldete|der Schule nach|Abgänge;||Schülerzahlen|Erreichen der|in diesem;"
    u"||aus der KLD|Vollzeitschulpfl.|Bildungsgang;||des Vorjahres|(nach Abg.art)|;";
inline constexpr auto kLeaverSumRowsVocational =
    u"||Von der Schule|Abgänge;||gemeldete|von der Schule;||Schülerzahlen|bzw. aus dem;||aus der KLD|Bildungsgang;"
    u"||des Vorjahres|(nach Abg.art);";

// The lines a track's remark takes: one below 111 characters, else two.
int RemarkLines(const QString& remark);

// How often the empty track block stands on one copy of the general and
// vocational blank forms: k from 1 to lines - 1 in steps of half the lines.
int BlankBlocksPerCopy(int blankFormLines);
// The two-line tables of one copy of the adult-education blank form: j
// from 4 to lines - 4 in steps of 2.
int BlankAdultEducationPairs(int blankFormLines);

}  // namespace print
