#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>

namespace core::ui {

// The overview windows are laid out in twips at 15 twips to the pixel, the
// scale their measures were taken at.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(int twips)
{
    return twips / kTwipsPerPixel;
}

// A label placed and sized in twips, its text aligned and coloured.
inline QLabel* TwipsLabel(QWidget* parent, const QString& text, int left, int top, int width, int height,
                          Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QColor& colour = Qt::black)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
    l->setAlignment(align);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

}  // namespace core::ui
