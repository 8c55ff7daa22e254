#pragma once

#include "transfer/reader/ReaderFrame.h"

// Record 81, the classes of the KLD323 class data.
namespace transfer::reader {

// Record 81 across the versions.
const ReaderLayout& Record81Layout();

// ReadSatz81. deleteFirst False merges each line into the stored class its
// lookup finds (only the four counts are added) or adds a new class; True
// replaces the school's classes.
void ReadSatz81(ReaderCall& call, bool deleteFirst);

// The class key of a class detail line (records 82, 83 and the class
// sheets): the normalised key that K81KLAK & K81TK of its class equal, and
// its part-class key.
struct DetailClassKey {
    QString key;
    QString partClass;
};
DetailClassKey DetailClassKeyOf(const QString& line, const RecordFileValues& file, bool vocationalCollege);

// When the last two characters of a class field count as a number: the
// class detail lines take digits or a digit next to a blank; the class
// child lines (85 to 87) any text that reads as a number.
enum class ClassNumberTest { DigitsOrDigitAndBlank, ReadsAsNumber };

// The class-key rules on a class field as cut from position 9. widen: an old
// field (before V640, not at vocational colleges) whose trimmed text is
// longer than 3 characters gets "0" before its part-class character.
DetailClassKey ClassKeyOfField(QString field, const RecordFileValues& file, bool vocationalCollege, bool widen,
                               ClassNumberTest test);
// The width of the class key field from position 9 in the file's version.
int DetailClassKeyWidth(const RecordFileValues& file);
// The layout rows of that field, one per width (4 before V640, 5 before
// V670, 6 from V670 on), for the layout tables of the detail, child and
// sheet lines.
bool ClassKeyOf4(const CutContext& c);
bool ClassKeyOf5(const CutContext& c);
bool ClassKeyOf6(const CutContext& c);

// The reader's layout of a class detail record (ReaderLayoutOf), with its
// class key at position 9 as wide as the file's version has it; the key is
// read by the class-key rules, not by the layout.
ReaderLayout ClassDetailLayoutOf(const RecordLayout& current, QVector<FieldPresence> presence = {},
                                 QVector<OtherField> others = {});

// The classes of the school as the detail readers find them, read once per
// reader: the class id by K81KLAK & K81TK (Null counting as empty), and the
// vocational class designation by K81KLAK and the trimmed K81TK.
class ClassIndex {
public:
    // Which schools' designations the index reads: most lines take one at a
    // vocational college alone; the training places and the durations
    // (records 85 and 86) look it up at every school.
    enum class Designations { AtVocationalCollege, AtEverySchool };
    explicit ClassIndex(Designations designations = Designations::AtVocationalCollege)
        : m_designationsAt(designations)
    {
    }

    platform::Status load(core::App& app);
    // No value when no class has the key.
    std::optional<QVariant> classId(const QString& key) const;
    // Six blanks when no class has it or it is blank. Only where the index
    // was told to read the designations.
    QString vocationalDesignation(const QString& klak, const QString& partClass) const;

private:
    struct Less {
        bool operator()(const QString& a, const QString& b) const;
    };
    std::map<QString, QVariant, Less> m_ids;
    std::map<QString, QString, Less> m_designations;  // K81KLAK + "\n" + trimmed K81TK
    Designations m_designationsAt;
    bool m_withDesignations = false;
};

// The options of a reader run whose lines look up their classes: the index
// is read once, when the run has lines.
RunOptions ClassesForLines(core::App& app, ClassIndex& classes, RunOptions options = {});

// Why a child line is stored without its class id.
QString MissingClassText(const QString& key);

// Record 82 across the versions; variant 1: the file's first record-82
// line carries the origin school number.
const ReaderLayout& Record82Layout();

// ReadSatz82: the pupils of each class by origin. deleteFirst False adds a
// line's counts to the row of its class and origin, or adds a row; True
// replaces the school's rows.
void ReadSatz82(ReaderCall& call, bool deleteFirst);

// Record 83 across the versions.
const ReaderLayout& Record83Layout();

// ReadSatz83: the foreign pupils of each class by nationality. deleteFirst
// False adds a line's counts to the row of its class and nationality, or
// adds a row; True replaces the school's rows.
void ReadSatz83(ReaderCall& call, bool deleteFirst);

}  // namespace transfer::reader
