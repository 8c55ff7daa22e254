#include "surveys/kld/ui/frmKLD323.h"
#include "surveys/kld/ui/frmKLD323BK.h"

#include "core/App.h"
#include "platform/db/Database.h"
#include "platform/grid/qt/DataGrid.h"
#include "school/OriginFilters.h"
#include "support/InstalledSchool.h"
#include "surveys/common/ui/SurveyToolbar.h"
#include "surveys/kld/ClassFixture.h"
#include "surveys/kld/ui/ClassOriginGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>

#include <gtest/gtest.h>

using namespace surveys::kld::ui;
using namespace Qt::StringLiterals;
using platform::grid::GridModel;
using platform::grid::qt::DataGrid;
using surveys_testing::AddClass;
using surveys_testing::SetSchoolKind;
using surveys_testing::kListTail;
using testing_support::InstalledSchool;

namespace {

// The child grids of both class windows as the user works them: cells
// opened, typed into and left with Tab.
class ClassChildGridsTest : public ::testing::Test {
protected:
    ClassChildGridsTest()
    {
        shell.resetOriginSchoolList = [this](bool vocational) {
            school::ResetOriginListOfClassWindow(t.app, vocational);
        };
    }

    std::unique_ptr<frmKLD323> openGeneral(const QString& number, const QString& form)
    {
        SetSchoolKind(t.app, number, form);
        auto w = std::make_unique<frmKLD323>(t.app, shell);
        w->show();
        return w;
    }

    std::unique_ptr<frmKLD323BK> openVocational()
    {
        SetSchoolKind(t.app, u"100005"_s, u"BK"_s);
        auto w = std::make_unique<frmKLD323BK>(t.app, shell);
        w->show();
        return w;
    }

    // A vocational class with one origin row of the given school form and kind.
    void addVocationalClass(qint64 id, const QString& section, const QString& originForm, const QString& kind)
    {
        t.survey(u"INSERT INTO Satz81 (K81SatzID, zSNR, K81XYKL, K81TK, K81SGL, K81S, K81SW, K81AL, K81ALW) "
                 u"VALUES (?, '100005', ?, 'A', ?, 20, 8, 3, 1)"_s,
                 QVariantList{id, QString(u"X"_s + QString::number(id)), section});
        t.survey(u"INSERT INTO Satz82 (zSNR, K82Satz81ID, K82SATZID, K82XYKL, K82TK, K82SNR, K82SF, K82KART, K82S, "
                 u"K82SW, K82AL, K82ALW, K86OHNE, K866M, K8612M, K8618M, K86SUM) VALUES "
                 u"('100005', ?, ?, ?, 'A', '100001', ?, ?, 20, 8, 3, 1, 1, 2, 3, 4, 10)"_s,
                 QVariantList{id, id * 10, QString(u"X"_s + QString::number(id)), originForm, kind});
    }

    static int column(DataGrid* g, const QString& name) { return g->model().columnIndex(name); }

    // Opens the cell editor as a click or a typed key would; whether one opened.
    static bool startEdit(DataGrid* g, int row, const QString& name)
    {
        const QModelIndex i = g->model().index(row - 1, column(g, name));
        g->view()->setCurrentIndex(i);
        g->view()->edit(i);
        return g->isEditorOpen();
    }
    static QWidget* editor(DataGrid* g)
    {
        for (QObject* child : g->view()->viewport()->children())
            if (auto* w = qobject_cast<QWidget*>(child);
                w && !w->isHidden() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)))
                return w;
        return nullptr;
    }
    static QString editorText(DataGrid* g)
    {
        QWidget* e = editor(g);
        if (auto* combo = qobject_cast<QComboBox*>(e))
            return combo->currentText();
        if (auto* edit = qobject_cast<QLineEdit*>(e))
            return edit->text();
        return {};
    }
    // Types the text into the open editor and leaves the cell with Tab.
    static void typeAndLeave(DataGrid* g, const QString& text)
    {
        QWidget* e = editor(g);
        ASSERT_NE(e, nullptr);
        if (auto* combo = qobject_cast<QComboBox*>(e))
            combo->setEditText(text);
        else if (auto* edit = qobject_cast<QLineEdit*>(e))
            edit->setText(text);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(e, &tab);
    }
    // Enters a cell and leaves it with the text typed; false when the cell did not open.
    static bool enter(DataGrid* g, int row, const QString& name, const QString& text)
    {
        if (!startEdit(g, row, name))
            return false;
        typeAndLeave(g, text);
        return true;
    }
    bool editable(DataGrid* g, int row, const QString& name) const
    {
        return g->model().flags(g->model().index(row - 1, column(g, name))) & Qt::ItemIsEditable;
    }
    QString stored(const QString& statement) { return t.surveyValue(statement).toString(); }

    InstalledSchool t;
    surveys::common::SurveyShell shell;
};

// At an adult-education college the kind of origin is shown and typed in
// two cells: a changed cell stores the row's kind at once, a new row takes
// the kind assembled from its cells, and a wrong character stays in its
// editor with nothing stored.
TEST_F(ClassChildGridsTest, TheKindCellsOfAnAdultEducationCollege)
{
    SetSchoolKind(t.app, u"100006"_s, u"WB"_s);
    AddClass(t, 1, u"01"_s, u"AR"_s);
    t.survey(u"UPDATE Satz82 SET K82SF = 'BK', K82KART = '4', K82SNR = Null WHERE K82Satz81ID = 1"_s);
    auto w = openGeneral(u"100006"_s, u"WB"_s);
    DataGrid* origin = w->grid(u"Grid2"_s);
    ASSERT_EQ(origin->rowCount(), 1);
    const GridModel& m = origin->model();
    EXPECT_FALSE(m.column(column(origin, u"K82KART"_s)).visible);
    EXPECT_TRUE(m.column(column(origin, u"k82kart1"_s)).visible);
    EXPECT_EQ(m.column(column(origin, u"k82kart2"_s)).caption, u"Berufs,\nFHS,HS\nAbschl.\n611B"_s);
    // The two cells stand together where the kind stands.
    const QHeaderView* header = origin->view()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(column(origin, u"k82kart2"_s)), header->visualIndex(column(origin, u"k82kart1"_s)) + 1);
    EXPECT_EQ(origin->cellText(1, u"k82kart1"_s), u"4"_s);
    EXPECT_EQ(origin->cellText(1, u"k82kart2"_s), QString());

    // The second cell of a stored row: the row is saved with its new kind.
    ASSERT_TRUE(enter(origin, 1, u"k82kart2"_s, u"2"_s));
    EXPECT_EQ(origin->editState(), GridModel::EditState::None);
    EXPECT_EQ(stored(u"SELECT K82KART FROM Satz82 WHERE K82Satz81ID = 1"_s), u"42"_s);
    EXPECT_EQ(origin->cellText(1, u"k82kart1"_s), u"4"_s);
    EXPECT_EQ(origin->cellText(1, u"k82kart2"_s), u"2"_s);

    // A character that is no kind: its message, the editor stays, nothing changes.
    t.ui.messages.clear();
    ASSERT_TRUE(enter(origin, 1, u"k82kart2"_s, u"9"_s));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Herkunftsart."_s + kListTail);
    EXPECT_TRUE(origin->isEditorOpen());
    EXPECT_TRUE(t.app.forms.GridInputRejected);
    origin->cancelCellEdit();
    EXPECT_EQ(stored(u"SELECT K82KART FROM Satz82 WHERE K82Satz81ID = 1"_s), u"42"_s);
    // ... and once it is withdrawn, the next edit starts at once.
    EXPECT_TRUE(startEdit(origin, 1, u"K82S"_s));
    origin->cancelCellEdit();

    // A new row with only the second character: a blank stands first.
    w->childToolbar(2)->press(u"Einfügen"_s);
    ASSERT_EQ(origin->editState(), GridModel::EditState::Adding);
    const int added = origin->rowCount() + 1;
    ASSERT_TRUE(enter(origin, added, u"K82SF"_s, u"BK"_s));
    ASSERT_TRUE(enter(origin, added, u"k82kart2"_s, u"1"_s));
    EXPECT_EQ(w->originGrid()->pendingOriginKind(), u" 1"_s);
    ASSERT_TRUE(enter(origin, added, u"K82S"_s, u"5"_s));
    ASSERT_TRUE(origin->commitPendingRow().ok());
    EXPECT_EQ(stored(u"SELECT K82KART FROM Satz82 WHERE K82Satz81ID = 1 AND K82S = 5"_s), u" 1"_s);
    EXPECT_EQ(stored(u"SELECT K82KLAKX FROM Satz82 WHERE K82Satz81ID = 1 AND K82S = 5"_s), u"01AR"_s);
    EXPECT_EQ(origin->cellText(added, u"k82kart1"_s), u" "_s);
    EXPECT_EQ(origin->cellText(added, u"k82kart2"_s), u"1"_s);
    EXPECT_EQ(origin->footerText(u"K82S"_s), u"25"_s);
}

// The school list of column 609 is every school of the survey year until a
// filter dialog narrows it, then exactly the dialog's statement; typed
// letters of the code columns become capitals.
TEST_F(ClassChildGridsTest, TheOriginListsAndCapitalsOfTheGeneralWindow)
{
    SetSchoolKind(t.app, u"100002"_s, u"GY"_s);
    AddClass(t, 1, u"05"_s, u"A"_s);
    auto w = openGeneral(u"100002"_s, u"GY"_s);
    DataGrid* origin = w->grid(u"Grid2"_s);
    ASSERT_EQ(origin->rowCount(), 1);
    ASSERT_TRUE(t.app.OriginSchoolList.statement.isEmpty());
    ASSERT_TRUE(startEdit(origin, 1, u"K82SNR"_s));
    auto* schools = qobject_cast<QComboBox*>(editor(origin));
    ASSERT_NE(schools, nullptr);
    EXPECT_EQ(schools->maxVisibleItems(), 15);
    EXPECT_FALSE(t.app.OriginSchoolList.statement.isEmpty());
    const int all = schools->count();
    EXPECT_GT(all, 3);
    origin->cancelCellEdit();

    // The dialog's statement opens with its bound values.
    t.app.OriginSchoolList = {
        u"Select SNR As SNR1, SF, ABez1, Strasse, Ort From AndereGrundschulen Where Not IsNull(SF) And SNR Like ? "
        u"Order By SNR"_s,
        {u"98*"_s}};
    ASSERT_TRUE(startEdit(origin, 1, u"K82SNR"_s));
    schools = qobject_cast<QComboBox*>(editor(origin));
    ASSERT_NE(schools, nullptr);
    ASSERT_EQ(schools->count(), 1);
    EXPECT_EQ(schools->itemText(0), u"980502"_s);
    origin->cancelCellEdit();

    // The school forms of origin of the school's form, typed in capitals.
    ASSERT_TRUE(startEdit(origin, 1, u"K82SF"_s));
    auto* forms = qobject_cast<QComboBox*>(editor(origin));
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->count(), 2);
    forms->setEditText(QString());
    for (const char16_t* key : {u"g", u"e"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf16(key));
        QApplication::sendEvent(forms, &press);
    }
    EXPECT_EQ(editorText(origin), u"GE"_s);
    typeAndLeave(origin, editorText(origin));
    ASSERT_TRUE(origin->commitPendingRow().ok());
    EXPECT_EQ(stored(u"SELECT K82SF FROM Satz82 WHERE K82Satz81ID = 1"_s), u"GE"_s);
}

// A nationality that is not in the table is refused with its message and
// stays in the editor, nothing is stored; while it stands the next edit
// start in the window is refused once, and once it is withdrawn edits start
// again; one chosen from the list is taken.
TEST_F(ClassChildGridsTest, ARefusedNationalityRefusesTheNextEditStartOnceWhileItStands)
{
    SetSchoolKind(t.app, u"100001"_s, u"G "_s);
    AddClass(t, 1, u"03"_s, u"A"_s);
    t.survey(u"UPDATE Satz83 SET K83NAT = '121'"_s);
    auto w = openGeneral(u"100001"_s, u"G "_s);
    DataGrid* g1 = w->grid(u"Grid1"_s);
    DataGrid* nationalities = w->grid(u"Grid3"_s);
    ASSERT_EQ(nationalities->rowCount(), 1);
    t.ui.messages.clear();
    ASSERT_TRUE(enter(nationalities, 1, u"K83NAT"_s, u"999"_s));
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Nationalität."_s + kListTail);
    EXPECT_EQ(t.ui.lastMessage().title, u"Eingabefehler"_s);
    EXPECT_TRUE(nationalities->isEditorOpen());
    EXPECT_TRUE(t.app.forms.GridInputRejected);

    // Refused once, in whichever grid the next edit begins, while the
    // refused entry stands ...
    EXPECT_FALSE(startEdit(g1, 1, u"K81S"_s));
    EXPECT_TRUE(startEdit(g1, 1, u"K81S"_s));
    g1->cancelCellEdit();
    ASSERT_TRUE(nationalities->isEditorOpen());
    // ... and withdrawn, it leaves no refusal behind that would swallow the
    // user's next edit.
    ASSERT_TRUE(enter(nationalities, 1, u"K83NAT"_s, u"999"_s));
    nationalities->cancelCellEdit();
    EXPECT_EQ(nationalities->editState(), GridModel::EditState::None);
    EXPECT_EQ(stored(u"SELECT K83NAT FROM Satz83 WHERE K83Satz81ID = 1"_s), u"121"_s);
    EXPECT_TRUE(startEdit(g1, 1, u"K81S"_s));
    g1->cancelCellEdit();

    // The list offers every nationality; a key chosen from it is taken.
    ASSERT_TRUE(startEdit(nationalities, 1, u"K83NAT"_s));
    auto* list = qobject_cast<QComboBox*>(editor(nationalities));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), t.app.db.KeyTablesDb->countRows(u"Select * From Nationalitäten"_s).value());
    const int france = list->findText(u"129"_s);
    ASSERT_GE(france, 0);
    list->setCurrentIndex(france);
    typeAndLeave(nationalities, list->currentText());
    ASSERT_TRUE(nationalities->commitPendingRow().ok());
    EXPECT_EQ(stored(u"SELECT K83NAT FROM Satz83 WHERE K83Satz81ID = 1"_s), u"129"_s);
}

// A care kind that exists only for another school form is refused. While
// the window closes a refused entry shows no message of its own, only the
// question whether to leave without the entry; staying, it speaks again.
TEST_F(ClassChildGridsTest, ACareKindOfAnotherSchoolFormIsRefusedAndSilentlySoOnClosing)
{
    SetSchoolKind(t.app, u"100002"_s, u"GY"_s);
    AddClass(t, 1, u"05"_s, u"A"_s);
    auto w = openGeneral(u"100002"_s, u"GY"_s);
    DataGrid* care = w->grid(u"Grid4"_s);
    ASSERT_EQ(care->rowCount(), 1);
    t.ui.messages.clear();
    ASSERT_TRUE(enter(care, 1, u"K87OF"_s, u"2"_s));  // a kind of primary schools
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Betreuungsart"_s + kListTail);
    EXPECT_TRUE(care->isEditorOpen());
    care->cancelCellEdit();

    // A count changed, then a wrong kind typed but not yet left.
    ASSERT_TRUE(enter(care, 1, u"K87BS"_s, u"7"_s));
    ASSERT_EQ(care->editState(), GridModel::EditState::Editing);
    ASSERT_TRUE(startEdit(care, 1, u"K87OF"_s));
    qobject_cast<QComboBox*>(editor(care))->setEditText(u"3"_s);
    t.ui.messages.clear();
    t.ui.queueAnswer(platform::ui::Answer::No);  // stay
    EXPECT_FALSE(w->close());
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Wollen Sie den Beleg verlassen, ohne den Datensatz zu speichern"_s);

    t.ui.messages.clear();
    typeAndLeave(care, u"4"_s);
    ASSERT_EQ(t.ui.messages.size(), 1);
    EXPECT_EQ(t.ui.lastMessage().text, u"Falsche Betreuungsart"_s + kListTail);

    // Leaving without the entry stores nothing of the row.
    t.ui.queueAnswer(platform::ui::Answer::Yes);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(stored(u"SELECT K87OF & '/' & K87BS FROM Satz87 WHERE K87Satz81ID = 1"_s), u"1/5"_s);
}

// The vocational window: the kind cells, the four durations coloured and
// locked by the class's section and the row's origin form, a new row's
// typed form opening them at once, the sum and the separator never opening.
TEST_F(ClassChildGridsTest, TheVocationalOriginGridKindAndDurations)
{
    t.keyTables(u"INSERT INTO Herkunftsschulform (SF, HSF, Beschreibung) VALUES ('BK', 'B07', 'Ausbildung')"_s);
    t.keyTables(u"INSERT INTO Herkunftsart2 (SF, Art2, Beschreibung) VALUES ('BK', 'M', 'mit')"_s);
    t.survey(u"INSERT INTO Satz02 (zSNR, B02MERKMAL, B02ART) VALUES ('100005', 'A', '1')"_s);
    addVocationalClass(1, u"A03"_s, u"B07"_s, u"5M"_s);
    addVocationalClass(2, u"A05"_s, u"B07"_s, u"5"_s);
    auto w = openVocational();
    DataGrid* g1 = w->grid(u"Grid1"_s);
    DataGrid* origin = w->grid(u"Grid2"_s);
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    auto background = [&](int row, const QString& name) {
        return origin->model().data(origin->model().index(row - 1, column(origin, name)), Qt::BackgroundRole).value<QColor>();
    };

    ASSERT_EQ(origin->rowCount(), 1);
    EXPECT_EQ(origin->cellText(1, u"k82kart1"_s), u"5"_s);
    EXPECT_EQ(origin->cellText(1, u"k82kart2"_s), u"M"_s);
    EXPECT_TRUE(editable(origin, 1, u"K866M"_s));
    EXPECT_NE(background(1, u"K866M"_s), buttonFace);
    EXPECT_FALSE(startEdit(origin, 1, u"K86SUM"_s));
    EXPECT_FALSE(startEdit(origin, 1, u"Trenner"_s));
    // A duration typed is stored when the next cell edit begins, its sum with it.
    ASSERT_TRUE(enter(origin, 1, u"K866M"_s, u"7"_s));
    ASSERT_TRUE(startEdit(origin, 1, u"K82S"_s));
    EXPECT_EQ(origin->editState(), GridModel::EditState::None);
    EXPECT_EQ(stored(u"SELECT K866M & '/' & K86SUM FROM Satz82 WHERE K82Satz81ID = 1"_s), u"7/15"_s);
    origin->cancelCellEdit();

    // The same origin form in a class of section A05: grey and locked.
    g1->setCurrentRow(2);
    ASSERT_EQ(origin->rowCount(), 1);
    EXPECT_FALSE(editable(origin, 1, u"K866M"_s));
    EXPECT_EQ(background(1, u"K866M"_s), buttonFace);
    EXPECT_EQ(origin->cellText(1, u"k82kart1"_s), u"5"_s);
    EXPECT_EQ(origin->cellText(1, u"k82kart2"_s), QString());
    // The rows of another class keep the two cells where the kind stands.
    const QHeaderView* header = origin->view()->horizontalHeader();
    EXPECT_EQ(header->visualIndex(column(origin, u"k82kart1"_s)), header->visualIndex(column(origin, u"K82KART"_s)) + 1);
    EXPECT_EQ(header->visualIndex(column(origin, u"k82kart2"_s)), header->visualIndex(column(origin, u"k82kart1"_s)) + 1);

    // Back in A03: a new row opens the durations once its typed form is one
    // of the transition list, and takes the kind of its two cells.
    g1->setCurrentRow(1);
    w->childToolbar(2)->press(u"Einfügen"_s);
    ASSERT_EQ(origin->editState(), GridModel::EditState::Adding);
    const int added = origin->rowCount() + 1;
    EXPECT_FALSE(editable(origin, added, u"K866M"_s));
    ASSERT_TRUE(enter(origin, added, u"K82SF"_s, u"B07"_s));
    EXPECT_EQ(w->originGrid()->pendingOriginSchoolForm(), u"B07"_s);
    EXPECT_TRUE(editable(origin, added, u"K866M"_s));
    ASSERT_TRUE(enter(origin, added, u"k82kart1"_s, u"5"_s));
    ASSERT_TRUE(enter(origin, added, u"K82SNR"_s, u"100001"_s));
    ASSERT_TRUE(enter(origin, added, u"K866M"_s, u"2"_s));
    ASSERT_TRUE(enter(origin, added, u"K82S"_s, u"4"_s));
    ASSERT_TRUE(origin->commitPendingRow().ok());
    EXPECT_TRUE(w->originGrid()->pendingOriginSchoolForm().isEmpty());
    EXPECT_EQ(stored(u"SELECT K82KART FROM Satz82 WHERE K82Satz81ID = 1 AND K82S = 4"_s), u"5"_s);
    EXPECT_EQ(stored(u"SELECT K866M FROM Satz82 WHERE K82Satz81ID = 1 AND K82S = 4"_s), u"2"_s);
    EXPECT_EQ(stored(u"SELECT K82XYKL & K82TK FROM Satz82 WHERE K82Satz81ID = 1 AND K82S = 4"_s), u"X1A"_s);
}

}  // namespace
