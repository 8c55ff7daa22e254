#pragma once

#include <QString>

#include <functional>
#include <optional>

// The class key of schools other than vocational colleges: grade (two
// characters), parallel letters and part-class marker (two digits), as a
// user types it for a copy and as the class row stores it.
namespace surveys::kld {

// The answer of the copy question made a key: upper-cased, trimmed, every
// blank inside removed.
QString NormaliseTypedClassKey(const QString& answer);

// Brings a typed key into the stored form: the grade in two characters, the
// part-class marker in two digits. adultEducation: the rules of WB colleges
// (their semesters begin at 1, and their keys carry no letter parallels).
// A key no rule fits is returned as it is. ThroughC leaves out the rules of
// five-character keys (a key typed for a rename names grade and parallel).
enum class ClassKeySteps { All, ThroughC };
QString CompleteClassKey(const QString& key, bool adultEducation, ClassKeySteps steps = ClassKeySteps::All);

struct ClassKeyParts {
    QString grade;                    // K81JG: the first two characters
    std::optional<QString> parallel;  // K81P; no value when the key's length fits no rule
    QString partClass;                // K81TK
};

// Splits a completed key into grade, parallel and part-class marker.
ClassKeyParts SplitClassKey(const QString& completedKey, bool adultEducation);

// The class key findings are stored under: general variant K81JG & K81P &
// K81TK, vocational K81XYKL & K81TK; field reads a field of the class row.
QString ClassRecordKey(bool vocational, const std::function<QString(const QString& field)>& field);

}  // namespace surveys::kld
