// Every code of the class run's sequences has a row in the sample error
// catalogue (Beleg 8) for each demo school form its sequence runs at, so
// that a demo school's findings are classed and counted.
#include "surveys/kld/checks/ClassCheckRun.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "support/InstalledSchool.h"

#include <QHash>
#include <QSet>

#include <gtest/gtest.h>

using namespace surveys::kld::checks;
using testing_support::InstalledSchool;

namespace {

const QStringList kGeneralForms = {QStringLiteral("G "), QStringLiteral("GY"), QStringLiteral("GE"),
                                   QStringLiteral("S "), QStringLiteral("FW"), QStringLiteral("WB")};
const QStringList kVocationalForms = {QStringLiteral("BK")};

// Codes that run at some of their sequence's forms only.
const QHash<QString, QStringList>& RestrictedCodes()
{
    static const QHash<QString, QStringList> codes = {};
    return codes;
}

template <typename Rows>
QStringList CodesOf(const Rows& rows)
{
    QStringList codes;
    for (const auto& row : rows)
        if (row.check)
            codes.append(QString::fromLatin1(row.code));
    return codes;
}

TEST(ClassCatalogueTest, EveryCodeOfTheSequencesHasACatalogueRowForItsDemoSchoolForms)
{
    InstalledSchool t;
    QSet<QString> catalogue;
    auto rs = t.app.db.KeyTablesDb->openRecordset(
        QStringLiteral("SELECT Trim(FC) & '|' & SF FROM FehlerTabelle_2014 WHERE BC = 8"));
    ASSERT_TRUE(rs.ok());
    for (; !rs.value()->eof(); (void)rs.value()->moveNext())
        catalogue.insert(rs.value()->value(0).toString());

    const auto expectRows = [&](const QStringList& codes, const QStringList& forms) {
        for (const QString& code : codes)
            for (const QString& form : RestrictedCodes().value(code, forms))
                EXPECT_TRUE(catalogue.contains(code + u'|' + form)) << qPrintable(code) << " at " << qPrintable(form);
    };
    expectRows(CodesOf(GeneralClassChecks()), kGeneralForms);
    expectRows(CodesOf(VocationalClassChecks()), kVocationalForms);
    QStringList wholeForm;
    for (const auto& [code, check] : ClassWholeFormChecks())
        wholeForm.append(QString::fromLatin1(code));
    expectRows(wholeForm, kGeneralForms + kVocationalForms);
}

}  // namespace
