#pragma once

#include "platform/report/ReportTypes.h"

#include <QLineF>
#include <QPointF>
#include <QSizeF>

#include <vector>

namespace platform::report {

// A run of text placed on a page: its left edge and top in twips, its
// measured width and the ascent of its font (top + ascent is the baseline).
struct PlacedText {
    QPointF pos;
    qreal width = 0;
    qreal ascent = 0;
    QString text;
    FontSpec font;
};

// A laid-out page: everything a renderer draws, in twips from the top left
// corner of the paper. Header and footer are kept as the page got them
// (three parts separated by "|", "%d" not yet replaced) and are placed among
// the texts as well.
struct Page {
    int number = 0;
    PageOrientation orientation = PageOrientation::Portrait;
    QSizeF size;  // twips
    QString header;
    QString footer;
    std::vector<PlacedText> texts;
    std::vector<QLineF> lines;
};

// The paper and margins of every document: A4, wide enough in portrait for
// the list tables (up to about 10,000 twips) and in landscape for the widest
// form table (14,500 twips). A portrait page holds at least the 72 table
// rows at 8 pt that the form printouts count on when they break pages.
struct PageGeometry {
    static constexpr qreal kPaperShort = 11906;  // A4, 210 mm
    static constexpr qreal kPaperLong = 16838;   // A4, 297 mm
    static constexpr qreal kMarginLeft = 720;
    static constexpr qreal kMarginRight = 720;
    static constexpr qreal kMarginTop = 1080;
    static constexpr qreal kMarginBottom = 1080;
    static constexpr qreal kHeaderTop = 540;       // top of the header line
    static constexpr qreal kFooterFromBottom = 720;  // top of the footer line above the paper's edge
    static constexpr qreal kCellPaddingX = 60;
    static constexpr qreal kCellPaddingY = 8;
    static constexpr qreal kLineWidth = 10;

    static QSizeF paperSize(PageOrientation o)
    {
        return o == PageOrientation::Landscape ? QSizeF(kPaperLong, kPaperShort) : QSizeF(kPaperShort, kPaperLong);
    }
};

}  // namespace platform::report
