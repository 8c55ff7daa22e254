/*
 * Measures and wraps text in twips for the layout. Each font is built by makeFont and kept with
 * its metrics in a cache keyed by its attributes, which the measuring methods and wrap share. The
 * page renderer draws with makeFont too, so drawn text matches the measured widths.
 */
#include "platform/report/TextMetrics.h"

#include "platform/ui/Measures.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>


namespace platform::report {

// Keeps the font beside its metrics because wrap needs the font itself for QTextLayout.
struct TextMetrics::Entry {
    explicit Entry(const QFont& f) : font(f), metrics(f) {}
    QFont font;
    QFontMetricsF metrics;
};

namespace {

// Every attribute makeFont uses must be part of the key, or different fonts would share metrics:
// Arial 8 bold italic gives "Arial/8/bi".
QString keyOf(const FontSpec& fontSpec)
{
    return fontSpec.name + u'/' + QString::number(fontSpec.size) + (fontSpec.bold ? u"/b" : u"/") + (fontSpec.italic ? u"i" : u"");
}

QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

}  // namespace

TextMetrics::TextMetrics() = default;
TextMetrics::~TextMetrics() = default;

// At 1440 dpi a point is 20 pixels, so 8 points become 160. The minimum of 1 is needed because Qt
// refuses a pixel size of zero or less.
QFont TextMetrics::makeFont(const FontSpec& fontSpec)
{
    QFont font(fontSpec.name);
    // One pixel of a device of 1440 dpi is one twip.
    font.setPixelSize(std::max(1, platform::ui::toPixels(fontSpec.size, platform::ui::ScaleMode::Point,
                                                       platform::ui::kTwipsPerInch)));
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

// Makes the entry on first use. It lives on the heap, so the reference stays good while the cache
// grows.
const QFontMetricsF& TextMetrics::metrics(const FontSpec& fontSpec)
{
    const QString key = keyOf(fontSpec);
    auto it = m_cache.find(key);
    if (it == m_cache.end())
        it = m_cache.insert(key, std::make_shared<Entry>(makeFont(fontSpec)));
    return it.value()->metrics;
}

qreal TextMetrics::lineSpacing(const FontSpec& fontSpec)
{
    return metrics(fontSpec).lineSpacing();
}

qreal TextMetrics::ascent(const FontSpec& fontSpec)
{
    return metrics(fontSpec).ascent();
}

qreal TextMetrics::width(const QString& text, const FontSpec& fontSpec)
{
    return metrics(fontSpec).horizontalAdvance(text);
}

// A negative firstWidth means the first line is as wide as the others. Text that fits the first
// line comes back unchanged, trailing blanks included; otherwise the last line alone keeps its
// trailing blanks.
QStringList TextMetrics::wrap(const QString& text, const FontSpec& fontSpec, qreal width, qreal firstWidth)
{
    const qreal first = firstWidth >= 0 ? firstWidth : width;
    if (text.isEmpty() || this->width(text, fontSpec) <= first)
        return {text};

    const QString key = keyOf(fontSpec);
    metrics(fontSpec);  // makes the cache entry
    QTextLayout layout(text, m_cache.value(key)->font);
    QTextOption option;
    // A word wider than the line is broken inside rather than running past the margin.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool isFirst = true;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width must be set before the line's start and length are read, as it decides how
        // much text the line takes.
        line.setLineWidth(isFirst ? first : width);
        isFirst = false;
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    // The blanks at which a line was broken belong to no line.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        lines[i] = withoutTrailingBlanks(lines.at(i));
    if (lines.isEmpty())
        lines.append(text);
    return lines;
}

// CR LF is replaced first, or it would count as two breaks: "A\r\nB\rC" gives three lines. Empty
// text gives one empty line, and a closing break adds an empty line.
QStringList SplitHardLines(const QString& text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    return normalised.split(u'\n');
}

}  // namespace platform::report
