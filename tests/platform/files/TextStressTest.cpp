// Random bytes and texts through code page 1252 and the line reader: bytes
// come back as they were, texts lose only what the code page cannot hold.
#include "platform/base/Text.h"
#include "support/Stress.h"

#include <gtest/gtest.h>

using namespace testing_support;
namespace text = platform::text;

namespace {

TEST(TextStressTest, BytesAndTextsRoundTripThroughCodePage1252)
{
    QString codePage;  // the 256 characters of the code page
    for (int b = 0; b < 256; ++b)
        codePage += text::fromCp1252(QByteArray(1, static_cast<char>(b)));
    std::mt19937 random = stressRandom(5);
    const int inputs = stressInputs(100000);
    for (int n = 0; n < inputs; ++n) {
        QByteArray bytes;
        const int length = pick(random, 40);
        for (int i = 0; i < length; ++i)
            bytes.append(static_cast<char>(pick(random, 256)));
        ASSERT_EQ(text::toCp1252(text::fromCp1252(bytes)), bytes);

        QString s;
        for (int i = 0; i < length; ++i)
            s += pick(random, 2) ? codePage.at(pick(random, 256)) : QChar(static_cast<char16_t>(1 + pick(random, 0xD7FF)));
        const QByteArray encoded = text::toCp1252(s);
        ASSERT_EQ(encoded.size(), s.size());
        const QString decoded = text::fromCp1252(encoded);
        for (qsizetype i = 0; i < s.size(); ++i)
            ASSERT_EQ(decoded.at(i), codePage.contains(s.at(i)) ? s.at(i) : QChar(u'?'));

        // The line reader: no line holds a break, and the lines joined with
        // CR LF are the input with its breaks made CR LF.
        const QList<QByteArray> lines = text::splitLines(bytes);
        QByteArray joined;
        for (const QByteArray& line : lines) {
            ASSERT_FALSE(line.contains('\r') || line.contains('\n'));
            joined += line + "\r\n";
        }
        QByteArray normalised = bytes;
        normalised.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        if (!normalised.isEmpty() && !normalised.endsWith("\r\n"))
            normalised += "\r\n";
        ASSERT_EQ(joined, normalised);
    }
}

}  // namespace
