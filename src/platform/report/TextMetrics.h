#pragma once

#include "platform/report/ReportTypes.h"

#include <QFont>
#include <QHash>

#include <memory>

class QFontMetricsF;

namespace platform::report {

// Fonts and text measures in twips. A font is made with its pixel size in
// twips (8 pt = 160) and without hinting, so that measures do not depend on
// the device: the document is laid out once, and the screen, the PDF file
// and the printer draw the same lines. Needs a running QGuiApplication.
class TextMetrics {
public:
    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

    static QFont makeFont(const FontSpec& fontSpec);

    qreal lineSpacing(const FontSpec& fontSpec);
    qreal ascent(const FontSpec& fontSpec);
    qreal width(const QString& text, const FontSpec& fontSpec);

    // Breaks one line of text (no line breaks in it) into lines no wider
    // than width, at word boundaries, inside a word only when it is wider
    // than the line. The first line may be given its own width. Blanks at a
    // break are dropped; leading blanks are kept. An empty text is one empty
    // line.
    QStringList wrap(const QString& text, const FontSpec& fontSpec, qreal width, qreal firstWidth = -1);

private:
    const QFontMetricsF& metrics(const FontSpec& fontSpec);

    struct Entry;
    QHash<QString, std::shared_ptr<Entry>> m_cache;
};

// Splits text at CR LF, LF and CR into its lines; an empty text is one line.
QStringList SplitHardLines(const QString& text);

}  // namespace platform::report
