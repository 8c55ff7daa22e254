#include "surveys/kld/ClassLists.h"

#include "ClassFixture.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

using namespace surveys::kld;
using surveys_testing::SetSchoolKind;
using testing_support::InstalledSchool;

namespace {

// The codes of a list, as the drop-down shows them.
QStringList codes(InstalledSchool& t, const ClassList& list)
{
    if (list.source == ListSource::Items)
        return list.items;
    platform::db::Database* db = list.source == ListSource::Survey ? t.app.db.SurveyDb.get() : t.app.db.KeyTablesDb.get();
    const auto column = db->firstColumn(list.statement, list.params);
    EXPECT_TRUE(column.ok()) << list.statement.toStdString() << ": "
                             << (column.ok() ? std::string() : column.error().description.toStdString());
    QStringList out;
    if (column.ok())
        for (const QVariant& v : column.value())
            out.append(v.toString());
    return out;
}

TEST(ClassLists, EveryListOfEverySchoolKindReadsItsTable)
{
    InstalledSchool t;
    const char* columns[] = {"K81JG", "K81P",   "K81SGL", "K81FK",  "K81KART", "K81OF", "K81ADKZ", "K81JGT",
                             "K81FSP", "K81FSP2", "K81RPG", "K81LEHK", "K81MK",  "K81SBH", "Fehler"};
    const std::pair<const char*, const char*> schools[] = {{"100001", "G "}, {"100002", "GY"}, {"100004", "S "},
                                                           {"100006", "WB"}, {"100007", "FW"}, {"164264", "FW"},
                                                           {"163910", "WB"}};
    for (const auto& [number, form] : schools) {
        SetSchoolKind(t.app, QString::fromLatin1(number), QString::fromLatin1(form));
        for (const char* c : columns) {
            const QString column = QString::fromLatin1(c);
            for (const ClassList& list : {ClassEditList(t.app, column, QStringLiteral("A"), QStringLiteral("G01")),
                                          ClassFilterList(t.app, column, QStringLiteral("A"), QStringLiteral("G01"))}) {
                if (list.isEmpty())
                    continue;
                SCOPED_TRACE(std::string(number) + " " + c);
                (void)codes(t, list);
                EXPECT_GT(list.listWidthTwips, 0);
            }
        }
    }
}

TEST(ClassLists, TheGradesOfAPrimarySchoolAndTheFixedFilterItems)
{
    InstalledSchool t;
    SetSchoolKind(t.app, QStringLiteral("100001"), QStringLiteral("G "));
    EXPECT_EQ(codes(t, ClassEditList(t.app, QStringLiteral("K81JG"), {}, {})),
              (QStringList{QStringLiteral("03"), QStringLiteral("04"), QStringLiteral("1E"), QStringLiteral("2E")}));
    EXPECT_EQ(codes(t, ClassEditList(t.app, QStringLiteral("K81SGL"), {}, {})),
              (QStringList{QStringLiteral("G01"), QStringLiteral("G02")}));
    EXPECT_EQ(ClassFilterList(t.app, QStringLiteral("Fehler"), {}, {}).items,
              (QStringList{QStringLiteral("Ohne Fehler"), QStringLiteral("Fehler")}));
    EXPECT_EQ(ClassFilterList(t.app, QStringLiteral("K81SBH"), {}, {}).items,
              (QStringList{QStringLiteral("ja"), QStringLiteral("nein")}));
    // Only WB colleges and school 164264 / 163910 have lists of their own there.
    EXPECT_TRUE(ClassEditList(t.app, QStringLiteral("K81P"), {}, {}).isEmpty());
    EXPECT_TRUE(ClassEditList(t.app, QStringLiteral("K81FK"), {}, {}).isEmpty());
    // The school's addresses come from the survey database.
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100001', 'B', '9')"));
    t.survey(QStringLiteral("INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100001', 'A', '1')"));
    EXPECT_EQ(codes(t, ClassEditList(t.app, QStringLiteral("K81ADKZ"), {}, {})),
              (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(codes(t, ClassFilterList(t.app, QStringLiteral("K81ADKZ"), {}, {})), QStringList{QStringLiteral("A")});
}

}  // namespace
