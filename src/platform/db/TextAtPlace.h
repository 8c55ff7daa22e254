#pragma once

#include <QString>
#include <QStringView>

namespace platform::db {

// The text with characters of its own: itself when it holds them, else a
// copy. A text kept beyond the call it came with (the key of a cache) must
// not lean on characters its caller may change or free (a string over raw
// data), as a table of keys reads them again when it grows.
inline QString OwnedText(const QString& text)
{
    return text.data_ptr().isMutable() ? text : QString(text.constData(), text.size());
}

// A text kept so that the same text handed in again is known by where its
// characters lie, without hashing or comparing its whole length. It holds
// the characters: a shared string's own (which then cannot be freed and used
// for another text while kept, and a string changed in place is copied
// first), or a copy of characters the string does not own (a literal), which
// are compared as well.
class TextAtPlace {
public:
    bool matches(const QString& text) const
    {
        if (text.constData() != m_at || text.size() != m_size)
            return false;
        return !m_copied || QStringView(m_text) == QStringView(text);
    }
    // Whether no text was kept.
    bool empty() const { return m_size < 0; }
    void keep(const QString& text)
    {
        m_at = text.constData();
        m_size = text.size();
        m_copied = !text.data_ptr().isMutable();
        m_text = OwnedText(text);
    }

private:
    const QChar* m_at = nullptr;
    qsizetype m_size = -1;
    QString m_text;
    bool m_copied = false;
};

}  // namespace platform::db
