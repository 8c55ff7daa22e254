/*
 * Builds small survey databases in a temporary folder and turns query results into one line of
 * text that a test can compare. The constructor creates KVQPC.MDB through createSurveyDb, which
 * defines three tables and then fills them with INSERT statements. openDb opens a file of the same
 * folder by its name, with the same fixed clock and busy timeout. Failures are recorded as test
 * failures that do not end the test.
 */
#include "DbFixture.h"

#include "platform/db/JetValues.h"

#include <gtest/gtest.h>

using namespace platform::db;

namespace testing_support {

namespace {

FieldDef text(const char* name, int size)
{
    return FieldDef{QString::fromUtf8(name), FieldType::Text, size};
}

FieldDef field(const char* name, FieldType type)
{
    return FieldDef{QString::fromUtf8(name), type};
}

}  // namespace

DbFixture::DbFixture()
{
    // dir is declared before db, so db is destroyed first and the database goes before its folder
    // is removed.
    db = createSurveyDb(QStringLiteral("KVQPC.MDB"));
}

std::unique_ptr<Database> DbFixture::openDb(const QString& name, const QString& connect) const
{
    OpenOptions options;
    options.connect = connect;
    options.clock = [] { return QDateTime(QDate(2023, 5, 2), QTime(10, 30)); };
    options.busyTimeoutMs = 50;
    auto r = Database::open(path(name), options);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().description.toStdString());
    // The failure is already recorded above; the caller gets null and must test for it before use.
    return r.ok() ? std::move(r).value() : nullptr;
}

std::unique_ptr<Database> DbFixture::createSurveyDb(const QString& name) const
{
    OpenOptions options;
    options.clock = [] { return QDateTime(QDate(2023, 5, 2), QTime(10, 30)); };
    options.busyTimeoutMs = 50;
    auto created = Database::create(path(name), options);
    EXPECT_TRUE(created.ok());
    auto d = std::move(created).value();

    TableDef satz81{QStringLiteral("Satz81"),
                    {FieldDef{QStringLiteral("K81SatzID"), FieldType::Long, 0, false, true},
                     text("zSNR", 6), text("K81JG", 2), text("K81P", 1), text("K81TK", 2),
                     field("K81S", FieldType::Integer), text("K81KLAK", 3), field("geprüft", FieldType::Date),
                     FieldDef{QStringLiteral("aktiv"), FieldType::Boolean, 0, false, false, QStringLiteral("No")},
                     field("K81Anteil", FieldType::Double)},
                    {IndexDef{QStringLiteral("SNR"), {QStringLiteral("zSNR")}}}};
    EXPECT_TRUE(d->createTable(satz81).ok());
    // The inserts below leave K82SatzID out, so its counter gives 1, 2 and 3 in their order and
    // the next new row gets 4. For Satz81 they set the counter field themselves.
    TableDef satz82{QStringLiteral("Satz82"),
                    {FieldDef{QStringLiteral("K82SatzID"), FieldType::Long, 0, false, true},
                     text("zSNR", 6), field("K82Satz81ID", FieldType::Long), text("K82KLAKX", 5),
                     field("K82S", FieldType::Integer)},
                    {}};
    EXPECT_TRUE(d->createTable(satz82).ok());
    TableDef orte{QStringLiteral("Orte"), {text("Name", 30)}, {}};
    EXPECT_TRUE(d->createTable(orte).ok());

    // Tests rely on these exact rows. Three rows of Satz81 share zSNR 123456 and one has 654321;
    // K81TK is Null in row 1 but an empty text in row 3; '05a' and '05A' differ only in case. A
    // date between # signs has the month first, so #5/2/2023# is 2 May, while the quoted one has
    // the day first. Rows 3 and 4 name no K81Anteil, which has no default.
    const char* inserts[] = {
        "INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81TK, K81S, K81KLAK, geprüft, aktiv, K81Anteil) "
        "VALUES (1, '123456', '05', 'a', Null, 25, '05a', #5/2/2023#, True, 0.5)",
        "INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81TK, K81S, K81KLAK, geprüft, aktiv, K81Anteil) "
        "VALUES (2, '123456', '06', 'b', '01', 20, '06b', '31.03.1953', False, 1.25)",
        "INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81TK, K81S, K81KLAK, geprüft, aktiv) "
        "VALUES (3, '123456', '1E', 'c', '', 18, '1Ec', Null, True)",
        "INSERT INTO Satz81 (K81SatzID, zSNR, K81JG, K81P, K81TK, K81S, K81KLAK, geprüft, aktiv) "
        "VALUES (4, '654321', '05', 'A', Null, 30, '05A', #1/15/2022#, False)",
        "INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82S) VALUES ('123456', 1, 'alt', 10)",
        "INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82S) VALUES ('123456', 2, 'alt', 5)",
        "INSERT INTO Satz82 (zSNR, K82Satz81ID, K82KLAKX, K82S) VALUES ('654321', 4, 'alt', 7)",
        "INSERT INTO Orte (Name) VALUES ('Köln')",
        "INSERT INTO Orte (Name) VALUES ('KÖLN')",
        "INSERT INTO Orte (Name) VALUES ('Koln')",
    };
    for (const char* s : inserts) {
        const auto r = d->execute(QString::fromUtf8(s));
        EXPECT_TRUE(r.ok()) << s << ": " << (r.ok() ? "" : r.error().description.toStdString());
    }
    return d;
}

QString DbFixture::rows(Database& db, const QString& statement, const QVariantList& params)
{
    auto rs = db.openRecordset(statement, params);
    if (!rs.ok())
        return u"error " + QString::number(rs.error().number);
    QStringList out;
    Recordset& r = *rs.value();
    while (!r.eof()) {
        QStringList cols;
        for (int i = 0; i < r.fieldCount(); ++i) {
            const QVariant v = r.value(i);
            // Null is tested first because toText gives an empty text for it: K81JG and K81TK of
            // rows 1 and 3 come out as 05|<null>;1E|.
            if (isNull(v))
                cols.append(QStringLiteral("<null>"));
            else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
                cols.append(germanText(*toDateTime(v)));
            else
                cols.append(toText(v));
        }
        out.append(cols.join(u'|'));
        if (!r.moveNext().ok())
            break;
    }
    return out.join(u';');
}

}  // namespace testing_support
