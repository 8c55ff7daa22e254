#pragma once

#include "transfer/reader/ReaderFrame.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <vector>

namespace transfer::reader {

// Where some named fields of a layout stand in a line. A field's presence
// depends on the file, the reader's call and the line's length only, so the
// lines of one length share their places: they are found once per length a
// reader meets. A reader that takes its fields straight from the line reads
// them as views, without cutting every field into a record of its own first;
// a view is the field as cut (Cut::AsCut), and the reader applies any other
// rule of the field (trimming, ConvertField) to the view itself.
// Field is an enumeration of the fields a reader takes, ending in kCount;
// the columns name them in its order ("" for a field a layout never has).
template <typename Field>
class FieldSpots {
public:
    static constexpr std::size_t N = static_cast<std::size_t>(Field::kCount);

    FieldSpots(const ReaderLayout& layout, const std::array<const char16_t*, N>& columns)
        : m_layout(layout), m_columns(columns)
    {
    }

    // Finds the places for the context's length of line, unless known.
    void fit(const CutContext& context)
    {
        if (m_current && m_current->length == context.lineLength)
            return;
        for (const Places& places : m_known)
            if (places.length == context.lineLength) {
                m_current = &places;
                return;
            }
        Places places;
        places.length = context.lineLength;
        int start = 9;
        for (const ReaderField& field : m_layout.fields) {
            if (field.present && !field.present(context))
                continue;
            const int width = FieldWidth(m_layout, field);
            for (std::size_t i = 0; i < N; ++i)
                if (places.position[i] == 0 && field.cut != Cut::Skipped && m_columns[i][0] != 0
                    && QStringView(field.column).compare(QStringView(m_columns[i]), Qt::CaseInsensitive) == 0) {
                    places.position[i] = start;
                    places.width[i] = width;
                }
            start += width;
        }
        m_known.push_back(places);
        m_current = &m_known.back();
    }

    // Whether the field is present in lines of the fitted length.
    bool has(Field f) const { return m_current->position[index(f)] > 0; }
    // The field's 1-based position; 0 when it is not present.
    int position(Field f) const { return m_current->position[index(f)]; }
    // The field's text as it stands in the line: shorter or empty where the
    // line ends early, empty when the field is not present.
    QStringView view(const QString& line, Field f) const
    {
        return has(f) ? CutView(line, m_current->position[index(f)], m_current->width[index(f)]) : QStringView();
    }
    QString text(const QString& line, Field f) const { return view(line, f).toString(); }

private:
    static constexpr std::size_t index(Field f) { return static_cast<std::size_t>(f); }

    struct Places {
        int length = -1;
        std::array<int, N> position{};
        std::array<int, N> width{};
    };

    const ReaderLayout& m_layout;
    std::array<const char16_t*, N> m_columns;
    // A reader meets few lengths; the vector's elements move when it grows,
    // so the current places are found again after each addition.
    std::vector<Places> m_known;
    const Places* m_current = nullptr;
};

}  // namespace transfer::reader
