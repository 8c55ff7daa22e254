#pragma once

#include <QColor>

// Units of the program's window and colour values.
namespace platform::ui {

inline constexpr double kTwipsPerInch = 1440.0;

// Twips (1/1440 inch) to pixels and back at a logical DPI.
int twipsToPixels(double twips, double dpi);
int pixelsToTwips(double pixels, double dpi);

// The scale modes in which windows give sizes.
enum class ScaleMode { User = 0, Twip = 1, Point = 2, Pixel = 3, Character = 4, Inch = 5, Millimeter = 6, Centimeter = 7 };

// A length in a scale mode as pixels. Character widths count 120 twips each
// (horizontal); the user scale is taken as twips.
int toPixels(double value, ScaleMode mode, double dpi);

// Windows colour numbers hold red in the low byte, then green, then blue.
QColor colorFromWindows(quint32 value);
quint32 windowsFromColor(const QColor& color);

}  // namespace platform::ui
