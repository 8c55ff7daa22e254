/*
 * Runs a sheet window whose editable Grid2 takes pupil numbers by year of birth and nationality,
 * while a read-only Grid3 shows the foreign pupils stored for the same class. The frame drives it
 * through the overrides: classShown binds Grid3 to the class, completeSheetRow adds the class keys
 * to a new row, and showFooterSums writes the totals under Grid2. Whether the school is vocational
 * decides the key fields of a new row, the width of the nationality list and whether closing does
 * any work.
 */
#include "surveys/sheets/ui/frmKLD323_Alter.h"

#include "core/App.h"
#include "core/FailureMessage.h"
#include "core/housekeeping/OrphanCleanup.h"
#include "platform/grid/qt/DataGrid.h"
#include "platform/ui/Measures.h"
#include "plausi/PlausiState.h"
#include "surveys/common/SurveyColumns.h"
#include "surveys/kld/ClassNumbering.h"

#include <QVBoxLayout>

namespace surveys::sheets::ui {

using platform::grid::qt::DataGrid;

frmKLD323_Alter::frmKLD323_Alter(core::App& app, common::SurveyShell shell, QWidget* parent)
    : SheetWindow(app, std::move(shell), AgeStructureWindowParameters(app.school), parent)
{
    // Grid3 has to be added before loadSheetWindow, because classShown returns without binding
    // anything when it finds no such grid.
    DataGrid* g3 = addGrid(QStringLiteral("Grid3"));
    auto* layout = new QVBoxLayout(extraArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(g3);
    loadSheetWindow();

    common::ColumnTable t;
    // Each caption has three entries; the empty middle ones keep the numbers of all columns on the
    // same last line.
    t.columns = {column("K83NAT", {QStringLiteral("Staats-"), QStringLiteral("ang."), QStringLiteral("810")}, 850,
                        common::ColumnStyle::Text),
                 column("K83AL", {QStringLiteral("Zus."), QString(), QStringLiteral("811")}, 600,
                        common::ColumnStyle::Integer),
                 column("K83ALW", {QStringLiteral("Weibl."), QString(), QStringLiteral("811W")}, 650,
                        common::ColumnStyle::Integer)};
    setUpGrid(g3, t);
    g3->setCaption(app.school.IsAdultEducationCollege ? QStringLiteral("Ausländische Studierende")
                                                      : QStringLiteral("Ausländische Schüler/-innen"));
    g3->setCaptionVisible(true);
    // The rows of Satz83 are only shown here. As nothing can be pending in this grid, classShown
    // may bind it anew without storing first.
    g3->setAllowEdit(false);
    g3->setAllowAddNew(false);
    g3->setAllowDelete(false);
    DataGrid* g2 = grid(QStringLiteral("Grid2"));
    g2->headerTip = [g2](int c) {
        // An index outside the model gets an empty tip before column(c) is asked for it. The
        // lambda belongs to the grid it points to, so the pointer does not outlive it.
        if (c < 0 || c >= g2->model().columnCount())
            return platform::grid::TipText{};
        const QString name = g2->model().column(c).name;
        if (name == u"X95S")
            return platform::grid::TipText{QStringLiteral("Info"), QStringLiteral("Summe der Schüler insgesamt")};
        if (name == u"X95SW")
            return platform::grid::TipText{QStringLiteral("Info"), QStringLiteral("Summe der Schüler weiblich insgesamt")};
        return platform::grid::TipText{};
    };
}

frmKLD323_Alter::~frmKLD323_Alter() = default;

common::ColumnTable frmKLD323_Alter::sheetColumns() const
{
    common::ColumnTable t;
    t.columns = {column("X95JAHR", {QStringLiteral("Geb.-"), QStringLiteral("jahr"), QStringLiteral("35")}, 1000,
                        common::ColumnStyle::Text),
                 column("X95NAT", {QStringLiteral("Staats-"), QStringLiteral("ang."), QStringLiteral("36")}, 1200,
                        common::ColumnStyle::DropDown),
                 column("X95S", {QStringLiteral("Schüler"), QStringLiteral("insg."), QStringLiteral("38")}, 1000,
                        common::ColumnStyle::Integer),
                 column("X95SW", {QStringLiteral("Schüler"), QStringLiteral("weibl."), QStringLiteral("38W")}, 1000,
                        common::ColumnStyle::Integer)};
    return t;
}

void frmKLD323_Alter::classShown(const QVariant& classId)
{
    DataGrid* g3 = grid(QStringLiteral("Grid3"));
    if (!g3)
        return;
    core::App& a = app();
    // An invalid or null id, as with an empty class list, leads to the rows of the whole school.
    // Both statements read the same columns in the order of K83NAT.
    const bool perClass = classId.isValid() && !classId.isNull();
    const QString select =
        QStringLiteral("Select K83Satz81ID, zSNR, K83XYKL, K83TK, K83NAT, K83AL, K83ALW From Satz83 WHERE ");
    if (perClass)
        core::ShowReadFailureOf(app(),
                                g3->bind(*a.db.SurveyDb, select + u"K83Satz81ID = ? order by K83NAT", {classId}));
    else
        core::ShowReadFailureOf(
            app(), g3->bind(*a.db.SurveyDb, select + u"zSnr = ? order by K83NAT", {a.school.CurrentSchoolNumber}));
}

void frmKLD323_Alter::showFooterSums()
{
    DataGrid* g2 = grid(QStringLiteral("Grid2"));
    const QColor blue = platform::ui::colorFromWindows(common::kFooterColour);
    const QString br = QStringLiteral("\r\n");
    // currentClass is asked only while the class list has rows; otherwise AgeSheetSums gets an
    // invalid id.
    const QVariant id = grid(QStringLiteral("Grid1"))->rowCount() > 0 ? currentClass().id : QVariant();
    const auto sums = AgeSheetSums(app(), id);
    // Sums that cannot be read are said once and their cells left empty: a
    // 0 would pass for a class without pupils.
    core::ShowReadFailureOf(app(), sums);
    // The member pointers pick which two sums make up a cell: all pupils on the first line, the
    // foreign ones on the second. With 24 pupils, 5 of them foreign, the cell shows 24 above 5. If
    // the read failed, the bare line break keeps the cell two lines high but empty.
    const auto lines = [&](qint64 AgeFooterSums::*all, qint64 AgeFooterSums::*foreign) -> QString {
        if (!sums.ok())
            return br;
        return common::FooterSumText(sums.value().*all) + br + common::FooterSumText(sums.value().*foreign);
    };
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The trailing line break gives this cell two lines as well, level with the two sums beside
    // it.
    g2->setFooterText(QStringLiteral("X95JAHR"), QStringLiteral("Summen") + br, blue);
    g2->setFooterText(QStringLiteral("X95NAT"), QStringLiteral("Insgesamt") + br + QStringLiteral("Ausl./innen"), blue);
    g2->setFooterText(QStringLiteral("X95S"), lines(&AgeFooterSums::pupils, &AgeFooterSums::foreignPupils), blue, right);
    g2->setFooterText(QStringLiteral("X95SW"), lines(&AgeFooterSums::girls, &AgeFooterSums::foreignGirls), blue, right);
}

std::optional<platform::ui::Message> frmKLD323_Alter::validateSheetCell(const QString& column, const QString& text)
{
    // The check needs only the column and the typed text, no data of the school.
    return ValidateAgeCell(column, text);
}

void frmKLD323_Alter::sheetCellList(int, const QString& column, platform::grid::qt::DropDownList& list)
{
    if (column.compare(u"X95NAT", Qt::CaseInsensitive) != 0)
        return;
    list.db = app().db.KeyTablesDb.get();
    list.statement = NationalityListSql();
    list.visibleRows = 10;
    // The second column takes what the first leaves of the list width: 7000 - 400 = 6600 twips for
    // vocational schools, 5000 - 400 = 4600 for the others. Both lines have to use the same total.
    list.listWidthTwips = parameters().vocational ? 7000 : 5000;
    list.columnWidthsTwips = {400, (parameters().vocational ? 7000 : 5000) - 400};
}

void frmKLD323_Alter::completeSheetRow(bool adding, QHash<QString, QVariant>& values)
{
    // A changed row keeps the keys it got when it was added, since none of them depends on a typed
    // value.
    if (!adding)
        return;
    const SheetClass cls = currentClass();
    values.insert(QStringLiteral("X95Satz81ID"), cls.id);
    values.insert(QStringLiteral("zSNR"), app().school.CurrentSchoolNumber);
    if (parameters().vocational) {
        values.insert(QStringLiteral("X95XYKL"), cls.K81XYKL);
        values.insert(QStringLiteral("X95TK"), cls.K81TK);
    } else {
        // The three parts are joined as text in this order: "07", "a" and "1" give "07a1".
        // Vocational schools store their class fields separately instead.
        values.insert(QStringLiteral("X95KLAKX"), QString(cls.K81JG + cls.K81P + cls.K81TK));
    }
}

void frmKLD323_Alter::closingSteps()
{
    // For other schools closing neither renumbers the classes nor touches the check state or the
    // data.
    if (!parameters().vocational)
        return;
    core::App& a = app();
    (void)kld::GenerateRunningNumbers(a);
    plausi::State(a).catalogue.clear();
    // The two rules are released by name, so the texts must match the names under which they are
    // held.
    plausi::State(a).rules.release(QStringLiteral("Nationalitaeten"));
    plausi::State(a).rules.release(QStringLiteral("CA35_Fehler"));
    core::ReorganiseData(a, 2);
}

}  // namespace surveys::sheets::ui
