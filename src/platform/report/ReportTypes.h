#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Plain values of the document builder. Lengths are twips (1/1440 inch) and
// font sizes points, as the printouts give them.
namespace platform::report {

inline constexpr double kTwipsPerPoint = 20.0;

enum class PageOrientation { Portrait = 0, Landscape = 1 };

// Alignment of paragraphs. Messages of empty printouts use Centre (1).
enum class TextAlign { Left = 0, Centre = 1, Right = 2 };

// Alignment of a table column: the sign of its format cell ("<", ">", "^"),
// or none, which prints like left.
enum class CellAlign { Default, Left, Right, Centre };

struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;

    // "Arial 8 bold italic"
    QString describe() const;
};

// Why a page began.
enum class PageCause { DocumentStart, NewPage, TableOverflow, TextOverflow };

}  // namespace platform::report
