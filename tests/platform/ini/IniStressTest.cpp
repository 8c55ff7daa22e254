// Random settings files and values through the INI layer: every key reads
// back as written, every other line stays byte for byte, and a value that
// would break its line is refused without touching the file.
#include "platform/base/Text.h"
#include "platform/ini/IniFile.h"
#include "support/Stress.h"
#include "support/TestApp.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace testing_support;
using platform::ini::readPrivateProfile;
using platform::ini::writePrivateProfile;

namespace {

// Characters of code page 1252 that a value may hold, the awkward ones
// among them: blanks, quotes, "=", ";", brackets, umlauts, the euro sign.
const QString kValueChars = QStringLiteral(" \t=;[]'\"\\/.:,-_?*abcXYZ019äöüÄÖÜß€„");

QString randomWord(std::mt19937& random, const QString& chars, int maxLength)
{
    QString word;
    const int length = pick(random, maxLength + 1);
    for (int i = 0; i < length; ++i)
        word += chars.at(pick(random, static_cast<int>(chars.size())));
    return word;
}

// What readPrivateProfile gives for a value written as it is: blanks around
// it dropped, then one pair of enclosing quotes.
QString readBack(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(IniStressTest, ValuesWithLineBreaksAreRefusedWithoutTouchingTheFile)
{
    TestApp t;
    const QString ini = t.writeFile(QStringLiteral("refused.ini"), "[KVQPC]\r\nFachAbt=0\r\n");
    const QByteArray content = bytesOf(ini);
    std::mt19937 random = stressRandom(3);
    const int inputs = stressInputs(100000);
    const QString breaks[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r")};
    for (int n = 0; n < inputs; ++n) {
        QString value = randomWord(random, kValueChars, 12);
        value.insert(pick(random, static_cast<int>(value.size()) + 1), breaks[pick(random, 3)]
                                                                           + (pick(random, 2) ? QStringLiteral("FachAbt=1") : QString()));
        const int where = pick(random, 3);  // the value, the key or the section breaks its line
        const platform::Status s = writePrivateProfile(ini, where == 2 ? value : QStringLiteral("KVQPC"),
                                                       where == 1 ? value : QStringLiteral("Pfad1"),
                                                       where == 0 ? value : QStringLiteral("x"));
        ASSERT_FALSE(s.ok()) << value.toStdString();
        ASSERT_EQ(s.error().number, 5);
    }
    EXPECT_EQ(bytesOf(ini), content);
    EXPECT_EQ(readPrivateProfile(ini, QStringLiteral("KVQPC"), QStringLiteral("FachAbt")), QStringLiteral("0"));
}

TEST(IniStressTest, RandomFilesKeepEveryLineAndReadBackWhatWasWritten)
{
    // Files of random lines (sections, keys, comments, blank lines), each
    // written to once and read back against a model.
    TestApp t;
    std::mt19937 random = stressRandom(4);
    const int lines = stressInputs(100000);
    const int perFile = 400;
    const QString nameChars = QStringLiteral("abcKVQ_019 .");
    for (int file = 0; file < lines / perFile; ++file) {
        // The model: the first occurrence of each key of each section.
        QHash<QString, QString> model;  // "SECTION\nKEY" -> value as read
        QStringList text;
        QString section;
        bool firstOfItsName = false;  // a later section of a name is never searched
        QSet<QString> sections;
        for (int i = 0; i < perFile; ++i) {
            switch (pick(random, 6)) {
            case 0: {
                const QString written = randomWord(random, nameChars, 3);
                section = written.trimmed();
                firstOfItsName = !sections.contains(section.toUpper());
                sections.insert(section.toUpper());
                text << u'[' + written + u']';
                break;
            }
            case 1: text << u';' + randomWord(random, kValueChars, 10); break;
            case 2: text << QString(); break;
            default: {
                const QString key = randomWord(random, nameChars, 6).trimmed();
                const QString value = randomWord(random, kValueChars, 14);
                if (key.isEmpty() || key.startsWith(u'[') || key.startsWith(u';'))
                    break;
                text << key + u'=' + value;
                const QString id = section.toUpper() + u'\n' + key.toUpper();
                // Only keys after a section count; the first of a name wins,
                // and a later section of the same name is not searched.
                if (!section.isEmpty() && firstOfItsName && !model.contains(id))
                    model.insert(id, readBack(value));
            }
            }
        }
        QByteArray bytes;
        for (const QString& l : text)
            bytes += platform::text::toCp1252(l) + "\r\n";
        const QString ini = t.writeFile(QStringLiteral("stress.ini"), bytes);

        // A key of the model is written anew; every other line stays.
        const QList<QString> ids = model.keys();
        if (ids.isEmpty())
            continue;
        const QString id = ids.at(pick(random, static_cast<int>(ids.size())));
        const QString sectionName = id.section(u'\n', 0, 0);
        const QString keyName = id.section(u'\n', 1);
        const QString value = randomWord(random, kValueChars, 14);
        const QByteArray before = bytesOf(ini);
        ASSERT_TRUE(writePrivateProfile(ini, sectionName.toLower(), keyName.toLower(), value).ok());
        model[id] = readBack(value);
        const QList<QByteArray> oldLines = platform::text::splitLines(before);
        const QList<QByteArray> newLines = platform::text::splitLines(bytesOf(ini));
        ASSERT_EQ(oldLines.size(), newLines.size());
        int changed = 0;
        for (qsizetype i = 0; i < oldLines.size(); ++i)
            changed += oldLines.at(i) != newLines.at(i) ? 1 : 0;
        ASSERT_LE(changed, 1);
        // The written key and a sample of the others read back (every read
        // parses the whole file).
        QStringList checked{id};
        for (int k = 0; k < 40; ++k)
            checked << ids.at(pick(random, static_cast<int>(ids.size())));
        for (const QString& key : std::as_const(checked)) {
            const QString got = readPrivateProfile(ini, key.section(u'\n', 0, 0), key.section(u'\n', 1),
                                                   QStringLiteral("\x01missing"));
            ASSERT_EQ(got, model.value(key)) << key.toStdString();
        }
    }
}

}  // namespace
