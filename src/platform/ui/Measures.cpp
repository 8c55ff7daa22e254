/*
 * Converts lengths between twips, pixels and other scale modes, and colours between Windows
 * numbers and QColor. toPixels brings the other units to twips first and leaves the rounding to
 * twipsToPixels, so a length is rounded once, at the end.
 */
#include "platform/ui/Measures.h"

#include <cmath>

namespace platform::ui {

int twipsToPixels(double twips, double dpi)
{
    // Rounds to the nearest pixel, halves away from zero: 11906 twips at 96 dpi are 793.73 and
    // give 794.
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

int pixelsToTwips(double pixels, double dpi)
{
    // dpi is the divisor and must not be 0. One pixel at 96 dpi is 15 twips.
    return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi));
}

int toPixels(double value, ScaleMode mode, double dpi)
{
    switch (mode) {
    case ScaleMode::Pixel: return static_cast<int>(std::lround(value));
    // A point is 20 twips: 12 points are 240 twips, or 16 pixels at 96 dpi.
    case ScaleMode::Point: return twipsToPixels(value * 20.0, dpi);
    case ScaleMode::Character: return twipsToPixels(value * 120.0, dpi);
    case ScaleMode::Inch: return twipsToPixels(value * kTwipsPerInch, dpi);
    case ScaleMode::Millimeter: return twipsToPixels(value * kTwipsPerInch / 25.4, dpi);
    case ScaleMode::Centimeter: return twipsToPixels(value * kTwipsPerInch / 2.54, dpi);
    case ScaleMode::User:
    case ScaleMode::Twip: break;
    }
    return twipsToPixels(value, dpi);
}

QColor colorFromWindows(quint32 value)
{
    // The top byte is ignored: 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

quint32 windowsFromColor(const QColor& color)
{
    // Alpha is not carried over; the top byte stays 0.
    return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8)
           | (static_cast<quint32>(color.blue()) << 16);
}

}  // namespace platform::ui
