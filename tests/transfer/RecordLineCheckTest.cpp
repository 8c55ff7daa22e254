// A refused teacher takes every further line of its code with it, up to the
// last record type of a teacher (68); lines of other teachers and of other
// record types stay.

#include "core/reading/ImportFileText.h"
#include "transfer/reader/RecordFileText.h"
#include "transfer/reader/RecordLineCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace transfer::reader;

namespace {

TEST(RecordLineCheckTest, EveryFurtherLineOfARefusedTeacherUpToTheLastRecordTypeIsRefusedWithIt)
{
    QStringList lines{QStringLiteral("00100002160616V650"),
                      QStringLiteral("61100003ZAHL"),  // another school's number: refused
                      QStringLiteral("61100002GUT ")};
    QStringList expected{QStringLiteral(
        "Zeile 2, Satzart 61, Feld Schulnummer: die Schulnummer „100003“ ist nicht die der Schule (100002).")};
    for (int type = 62; type <= 68; ++type) {
        const QString t = QString::number(type);
        lines.append(t + u"100002GUT ");
        lines.append(t + u"100002ZAHL");
        expected.append(u"Zeile " + QString::number(lines.size()) + u", Satzart " + t + u", Feld L" + t
                        + u"LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 2 und wird mit ihr nicht übernommen.");
    }
    // The code in another letter case is the same teacher's.
    lines.append(QStringLiteral("68100002zahl"));
    expected.append(u"Zeile " + QString::number(lines.size())
                    + u", Satzart 68, Feld L68LEHK: gehört zur Lehrkraft „ZAHL“ aus Zeile 2 und wird mit ihr nicht "
                      u"übernommen.");
    // A teaching line is no further line of a teacher, whatever stands there.
    lines.append(QStringLiteral("71100002ZAHL"));

    const RecordFileText text(lines);
    QStringList refused;
    for (const core::reading::RefusedLine& r :
         CheckRecordLines(text, QStringLiteral("100002"), LayoutCheck::Older))
        refused.append(core::reading::RefusedLineText(r));
    EXPECT_EQ(refused, expected);

    // With the teacher brought by another line of the file, its further
    // lines stay.
    lines.append(QStringLiteral("61100002ZAHL"));
    QStringList kept{expected.first()};
    EXPECT_EQ([&] {
        QStringList out;
        for (const core::reading::RefusedLine& r :
             CheckRecordLines(RecordFileText(lines), QStringLiteral("100002"), LayoutCheck::Older))
            out.append(core::reading::RefusedLineText(r));
        return out;
    }(),
              kept);
}

// A record file is opened the one way: its bytes in code page 1252 (a
// UTF-8 file re-encoded, its byte-order mark dropped), its lines decoded; a
// refusal and a file that cannot be read name the file as the user knows
// it, and a refusal is told apart from a file that could not be read or
// found by its failure alone.
TEST(RecordLineCheckTest, ARecordFileIsOpenedInItsCodePageAndNamedAsShown)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shown = QStringLiteral("C:/Eingang/LV100002.23X");
    const struct {
        const char* name;
        QByteArray bytes;
        bool folder;        // a folder in the file's place
        QByteArray opened;  // the bytes in code page 1252
        QStringList lines;
        bool refused;       // refused for its bytes
        int error;          // the number of a failure to read; 0 for none
        QString told;       // %1 the name shown
    } cases[] = {
        {"code page 1252", QByteArray("00100002\xE4\r\n02100002\r\n"), false, QByteArray("00100002\xE4\r\n02100002\r\n"),
         {QStringLiteral("00100002ä"), QStringLiteral("02100002")}, false, 0, {}},
        {"UTF-8 with its mark", QByteArray("\xEF\xBB\xBF" "00100002\xC3\xA4\r\n02100002\r\n"), false,
         QByteArray("00100002\xE4\r\n02100002\r\n"), {QStringLiteral("00100002ä"), QStringLiteral("02100002")}, false, 0, {}},
        {"a character of code 0", QByteArray("00100002\r\n02100002\0\r\n", 21), false, {}, {}, true, 0,
         QStringLiteral("Die Datei '%1' enthält ein Zeichen mit dem Code 0 (Zeile 2, Satzart 02, Feld B02MERKMAL). Ein "
                        "solches Zeichen steht in keiner Importdatei. Es wurde nichts eingelesen.")},
        {"an empty file", QByteArray(), false, {}, {}, true, 0,
         QStringLiteral("Die Datei '%1' ist leer. Es wurde nichts eingelesen.")},
        {"a file that cannot be read", QByteArray(), true, {}, {}, false, 53, QStringLiteral("Datei nicht gefunden: %1")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("file%1.230").arg(++n));
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(c.bytes), c.bytes.size());
        }
        for (const QString& name : {shown, QString()}) {
            const auto opened = OpenRecordFile(path, name);
            const QString told = name.isEmpty() ? path : name;
            if (!c.refused && c.error == 0) {
                ASSERT_TRUE(opened.ok()) << opened.error().description.toStdString();
                EXPECT_EQ(opened.value().lines(), c.lines);
                const auto bytes = ReadRecordFileBytes(path, name);
                ASSERT_TRUE(bytes.ok());
                EXPECT_EQ(bytes.value(), c.opened);
            } else {
                ASSERT_FALSE(opened.ok());
                EXPECT_EQ(core::reading::IsRefusedFile(opened.error()), c.refused);
                if (!c.refused)
                    EXPECT_EQ(opened.error().number, c.error);
                EXPECT_EQ(opened.error().description, c.told.arg(c.refused ? QDir::toNativeSeparators(told) : told));
            }
        }
    }
}

}  // namespace
