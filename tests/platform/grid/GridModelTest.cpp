/*
 * Runs the grid model against a real database and checks both what the model shows and what the
 * table holds afterwards. Most tests share a fixture bound to the rows of one school; they edit
 * through the model and read the table with a separate statement, so a value that is only pending
 * cannot pass for a stored one. A typed value goes past the validator into a single pending row,
 * and reaches the table when that row is committed, by a call or by typing into another row.
 * Further tests cover the window's handlers, reading rows on demand and the export files.
 */
#include "GridDb.h"

#include "platform/db/Recordset.h"
#include "platform/files/Files.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridModel.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace platform::grid;

namespace {

// What the model reported through its signals.
struct Commits {
    explicit Commits(GridModel& m)
    {
        // The connection keeps a pointer to this object and does not end with it, so the recorder
        // must be alive whenever the model can still commit a row.
        QObject::connect(&m, &GridModel::rowCommitted, [this](int row, bool wasNew) { rows.append({row, wasNew}); });
    }
    QList<std::pair<int, bool>> rows;
};

// Ordering by ID ties model rows to IDs: row 0 is ID 1 and row 4 is ID 5. ID 6 belongs to the
// other school and stays out, although statements sent straight to the table still count it.
const QString kSchool = QStringLiteral("SELECT * FROM Klassen WHERE zSNR = ? ORDER BY ID");
const QVariantList kSchoolParams{QStringLiteral("123456")};

class GridModelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(model.bind(*db.db, kSchool, kSchoolParams).ok()); }
    int col(const char* name) { return model.columnIndex(QString::fromUtf8(name)); }
    // Asks the database and not the model, so pending edits do not show here. Null and the empty
    // text both come back as an empty string.
    QString stored(const QString& statement) { return db.db->scalar(statement).value().toString(); }

    // Declared before the model, so it is destroyed after it: the database outlives the model that
    // is bound to it.
    testing_support::GridDb db;
    GridModel model;
};

TEST_F(GridModelTest, ShowsTheRowsWithTheirTexts)
{
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.columnCount(), 11);
    // The field is called K81JG in the table; the lookup by name ignores case.
    EXPECT_EQ(model.value(0, QStringLiteral("k81jg")).toString(), QStringLiteral("05"));
    EXPECT_EQ(model.text(0, col("geprüft")), QStringLiteral("02.05.2023"));
    EXPECT_EQ(model.text(2, col("geprüft")), QStringLiteral("31.03.1929"));
    EXPECT_EQ(model.text(3, col("geprüft")), QString());
    EXPECT_EQ(model.text(0, col("K81SBH")), QStringLiteral("ja"));
    EXPECT_EQ(model.data(model.index(0, col("K81SBH")), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(1, col("K81SBH")), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // A yes/no field without a value shows the empty box and reads "nein",
    // as the box shows it.
    ASSERT_TRUE(db.db->execute(QStringLiteral("UPDATE Klassen SET K81SBH = Null WHERE ID = 4")).ok());
    // The update went past the model, so the rows have to be read again before the Null can show.
    ASSERT_TRUE(model.refresh().ok());
    EXPECT_EQ(model.data(model.index(3, col("K81SBH")), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model.text(3, col("K81SBH")), QStringLiteral("nein"));
    EXPECT_EQ(model.text(3, col("geprüft")), QString());
    // The counter cannot be typed into; the fields can.
    EXPECT_FALSE(model.flags(model.index(0, col("ID"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, col("K81P"))) & Qt::ItemIsEditable);

    model.column(QStringLiteral("K81S"))->numberFormat = QStringLiteral("000");
    // The format was changed through a pointer into the model, which has to be told. With "000"
    // the value 25 then shows as 025.
    model.columnsChanged();
    EXPECT_EQ(model.text(0, col("K81S")), QStringLiteral("025"));
}

TEST_F(GridModelTest, ColumnSettingsSurviveANewBinding)
{
    GridColumn* c = model.column(QStringLiteral("K81JG"));
    c->caption = QStringLiteral("Jg");
    c->visible = false;
    model.addUnboundColumn(QStringLiteral("Fehler"));
    model.columnsChanged();
    // The new statement brings two fields, ID and K81JG. K81JG gets back its settings by name, and
    // the unbound column is kept behind the bound ones, which makes three columns.
    ASSERT_TRUE(model.bind(*db.db, QStringLiteral("SELECT ID, K81JG FROM Klassen")).ok());
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Jg"));
    EXPECT_FALSE(model.column(1).visible);
    EXPECT_EQ(model.column(2).name, QStringLiteral("Fehler"));
    EXPECT_FALSE(model.column(2).bound);
}

TEST_F(GridModelTest, AFailedBindingKeepsTheRows)
{
    // Unbekannt is no field of the table, so the statement cannot run. The model must keep the old
    // statement and still be able to read its rows, down to the last one.
    const auto s = model.bind(*db.db, QStringLiteral("SELECT * FROM Klassen WHERE ([K81S] > Unbekannt)"));
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.statement(), kSchool);
    EXPECT_EQ(model.value(4, QStringLiteral("K81P")).toString(), QStringLiteral("Ä"));
}

TEST_F(GridModelTest, AnEditIsStoredWhenTheRowIsCommitted)
{
    Commits committed(model);
    ASSERT_TRUE(model.setData(model.index(0, col("K81S")), QStringLiteral("26"), Qt::EditRole));
    EXPECT_EQ(model.editState(), GridModel::EditState::Editing);
    EXPECT_EQ(model.value(0, col("K81S")).toString(), QStringLiteral("26"));
    // The model already shows 26 while the table still has 25: the edit is only pending.
    EXPECT_EQ(stored(QStringLiteral("SELECT K81S FROM Klassen WHERE ID = 1")), QStringLiteral("25"));

    // Typing into another row stores the pending one first.
    ASSERT_TRUE(model.setCellValue(1, col("Bemerkung"), QStringLiteral("neu")));
    EXPECT_EQ(stored(QStringLiteral("SELECT K81S FROM Klassen WHERE ID = 1")), QStringLiteral("26"));
    ASSERT_EQ(committed.rows.size(), 1);
    // Row 0 was stored, and false says that it was an existing row, not a new one.
    EXPECT_EQ(committed.rows.at(0), std::make_pair(0, false));
    EXPECT_EQ(model.pendingRow(), 1);

    // Cancelling drops only the edit of row 1. Row 0 was stored by the change of row and keeps its
    // 26.
    model.cancelPendingRow();
    EXPECT_EQ(model.editState(), GridModel::EditState::None);
    EXPECT_EQ(model.value(1, col("Bemerkung")).toString(), QStringLiteral("xyz"));
    EXPECT_EQ(stored(QStringLiteral("SELECT Bemerkung FROM Klassen WHERE ID = 2")), QStringLiteral("xyz"));

    // A yes/no cell by its check box.
    ASSERT_TRUE(model.setData(model.index(1, col("K81SBH")), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model.commitPendingRow().ok());
    // The engine holds yes as the number -1, so that is the text read back. Row 1 is ID 2, which
    // started as False.
    EXPECT_EQ(stored(QStringLiteral("SELECT K81SBH FROM Klassen WHERE ID = 2")), QStringLiteral("-1"));
}

TEST_F(GridModelTest, TheValidatorRefusesOrChangesAValue)
{
    // The validator gets the value by reference: it may replace it, and returning false refuses
    // it.
    model.validateCell = [&](int, int column, QVariant& v) {
        if (column != col("K81P"))
            return true;
        // Upper case comes before the check, so "d" is taken and stored as "D". "1" stays as it
        // is, falls outside A to Z and is refused.
        v = v.toString().toUpper();
        return v.toString().size() == 1 && v.toString().at(0) >= u'A' && v.toString().at(0) <= u'Z';
    };
    EXPECT_FALSE(model.setCellValue(0, col("K81P"), QStringLiteral("1")));
    // A refused value must not open a pending row, or a later commit would have something to
    // store.
    EXPECT_EQ(model.editState(), GridModel::EditState::None);
    EXPECT_EQ(model.value(0, col("K81P")).toString(), QStringLiteral("A"));

    ASSERT_TRUE(model.setCellValue(0, col("K81P"), QStringLiteral("d")));
    ASSERT_TRUE(model.commitPendingRow().ok());
    EXPECT_EQ(stored(QStringLiteral("SELECT K81P FROM Klassen WHERE ID = 1")), QStringLiteral("D"));
}

TEST_F(GridModelTest, TextsThatTheFieldCannotHoldAreDataErrors)
{
    // Collects the error numbers in order: first the word in the number column, then the date that
    // does not exist.
    QList<int> errors;
    QObject::connect(&model, &GridModel::dataError,
                     [&](int, int, const platform::Error& e) { errors.append(e.number); });
    EXPECT_FALSE(model.setCellValue(0, col("K81S"), QStringLiteral("viele")));
    EXPECT_FALSE(model.setCellValue(0, col("geprüft"), QStringLiteral("31.02.2023")));
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors.at(1), 1060);
    EXPECT_EQ(model.editState(), GridModel::EditState::None);

    // A number that does not fit is refused by the store: the row stays pending.
    ASSERT_TRUE(model.setCellValue(0, col("K81S"), QStringLiteral("99999")));
    // The text is a valid number, so the cell takes it, but 99999 is above 32767, the largest
    // value of an Integer field. The error therefore comes only with the commit, and the typed
    // value stays in the row.
    EXPECT_FALSE(model.commitPendingRow().ok());
    EXPECT_EQ(model.editState(), GridModel::EditState::Editing);
    EXPECT_EQ(stored(QStringLiteral("SELECT K81S FROM Klassen WHERE ID = 1")), QStringLiteral("25"));
}

TEST_F(GridModelTest, ANewRowIsAbandonedOrStored)
{
    ASSERT_TRUE(model.beginNewRow().ok());
    // The new row goes behind the five stored ones, at index 5, and counts as a row while it is
    // open.
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_TRUE(model.isNewRow(5));
    EXPECT_EQ(model.headerData(5, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("*"));
    ASSERT_TRUE(model.setCellValue(5, col("K81JG"), QStringLiteral("07")));
    model.cancelPendingRow();
    EXPECT_EQ(model.rowCount(), 5);
    // Counts the rows of both schools, so 6 means that the abandoned row never reached the table.
    EXPECT_EQ(stored(QStringLiteral("SELECT Count(*) FROM Klassen")), QStringLiteral("6"));

    Commits committed(model);
    ASSERT_TRUE(model.beginNewRow().ok());
    ASSERT_TRUE(model.setCellValue(5, col("zSNR"), QStringLiteral("123456")));
    ASSERT_TRUE(model.setCellValue(5, col("K81JG"), QStringLiteral("07")));
    ASSERT_TRUE(model.commitPendingRow().ok());
    ASSERT_EQ(committed.rows.size(), 1);
    // The same signal reports new rows; true marks this one as new, at the index it had while
    // pending.
    EXPECT_EQ(committed.rows.at(0), std::make_pair(5, true));
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_FALSE(model.isNewRow(5));
    // The table gave the ID and the model read it back. It is 7 and not 8, so the abandoned row
    // used up no number.
    EXPECT_EQ(model.value(5, QStringLiteral("ID")).toInt(), 7);
    EXPECT_EQ(stored(QStringLiteral("SELECT K81JG FROM Klassen WHERE ID = 7")), QStringLiteral("07"));
}

TEST_F(GridModelTest, CopyingARowLeavesItsCounterToTheTable)
{
    ASSERT_TRUE(model.copyRowToNew(2).ok());
    EXPECT_EQ(model.value(5, QStringLiteral("K81P")).toString(), QStringLiteral("AA"));
    // The other fields are copied from ID 3, but a copied ID would clash with the original, so it
    // stays empty until the table fills it.
    EXPECT_TRUE(model.value(5, QStringLiteral("ID")).isNull());
    ASSERT_TRUE(model.commitPendingRow().ok());
    // The original and its copy must both match on all four fields. The date is written in full,
    // so a copy that moved 1929 to another century would be missed.
    EXPECT_EQ(db.idsWhere(QStringLiteral("K81P = 'AA' AND K81JG = '06' AND K81S = 18 AND geprüft = #3/31/1929#")),
              QStringLiteral("3,7"));
}

TEST_F(GridModelTest, DeletesRows)
{
    // Both indexes mean rows as they stood before the call, here IDs 1 and 3. If index 2 were
    // applied after row 0 had gone, it would hit ID 4 instead.
    auto removed = model.removeRows({0, 2});
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(removed.value(), 2);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.value(0, QStringLiteral("ID")).toInt(), 2);
    EXPECT_EQ(db.idsWhere(QStringLiteral("True")), QStringLiteral("2,4,5,6"));
}

TEST_F(GridModelTest, ReadOnlyStatementsCannotBeEdited)
{
    // A grouped row stands for several table rows, so there is no single one to write to. Typing,
    // adding and deleting must all be refused.
    ASSERT_TRUE(model.bind(*db.db, QStringLiteral("SELECT zSNR, Count(*) AS n FROM Klassen GROUP BY zSNR")).ok());
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setCellValue(0, 0, QStringLiteral("x")));
    EXPECT_FALSE(model.beginNewRow().ok());
    EXPECT_FALSE(model.removeRows({0}).ok());
}

TEST_F(GridModelTest, RowDrawnHandlerColoursRowsAndSetsPictures)
{
    model.addUnboundColumn(QStringLiteral("Fehler"));
    const int fehler = col("Fehler");
    // The handler fills the style of one row: pictures are set by column index, backgrounds for
    // every cell. Only ID 2 has an HFehler above 0, so row 1 turns red and row 0 keeps no colour
    // and picture 0.
    model.rowDrawn = [&](int row, RowStyle& style) {
        if (model.value(row, QStringLiteral("HFehler")).toInt() > 0) {
            style.picture[fehler] = 3;
            for (auto& c : style.background)
                c = QColor(255, 0, 0);
        }
    };
    // Makes the model ask the handler that has just been set, instead of using styles from before.
    model.invalidateRows();
    EXPECT_EQ(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(model.data(model.index(1, fehler), GridModel::PictureRole).toInt(), 3);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(model.data(model.index(0, fehler), GridModel::PictureRole).toInt(), 0);
}

TEST_F(GridModelTest, AnUnboundColumnShowsWhatTheWindowGivesForStoredRowsOnly)
{
    model.addUnboundColumn(QStringLiteral("Anzahl"));
    const int anzahl = col("Anzahl");
    EXPECT_FALSE(model.value(0, anzahl).isValid());  // no handler: no value
    // Adding the column index to the result shows that the handler gets the right column as well
    // as the right row: row 0 has K81S 25, which gives 250 plus the index.
    model.unboundValue = [&](int row, int column) {
        return QVariant(model.value(row, QStringLiteral("K81S")).toInt() * 10 + column);
    };
    EXPECT_EQ(model.text(0, anzahl), QString::number(250 + anzahl));
    EXPECT_EQ(model.data(model.index(1, anzahl), Qt::DisplayRole).toString(), QString::number(200 + anzahl));
    ASSERT_TRUE(model.beginNewRow().ok());
    // dataRowCount leaves out the new row, so it is also the index of that row.
    EXPECT_FALSE(model.value(model.dataRowCount(), anzahl).isValid());  // the new row has no stored values
}

// An unbound column stays locked until the window opens it; what is typed
// there is the window's to use when the row is stored, and is never written.
TEST_F(GridModelTest, AnOpenedUnboundColumnTakesTypedTextsThatAreNeverWritten)
{
    model.addUnboundColumn(QStringLiteral("Halb"));
    const int halb = col("Halb");
    EXPECT_FALSE(model.flags(model.index(0, halb)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setCellValue(0, halb, QStringLiteral("x")));
    model.column(QStringLiteral("Halb"))->readOnly = false;
    EXPECT_TRUE(model.flags(model.index(0, halb)) & Qt::ItemIsEditable);

    QHash<QString, QVariant> handed;
    QVariant seen;
    // Runs during the commit, before the row is written. It gets the values to be stored by field
    // name and may add to them, while the typed text of the unbound column is still readable
    // through the model.
    model.beforeStore = [&](int row, bool, QHash<QString, QVariant>& values) {
        handed = values;
        seen = model.value(row, halb);
        // "Q" from the unbound column becomes "QZ" in K81P, which just fits the two characters of
        // that field.
        values.insert(QStringLiteral("K81P"), QVariant(model.value(row, halb).toString() + u"Z"));
        return platform::Status{};
    };
    ASSERT_TRUE(model.setCellValue(0, halb, QStringLiteral("Q")));
    EXPECT_EQ(model.editState(), GridModel::EditState::Editing);
    EXPECT_EQ(model.text(0, halb), QStringLiteral("Q"));
    ASSERT_TRUE(model.commitPendingRow().ok());
    // handed was copied before the handler added K81P, so it shows what the model itself meant to
    // write.
    EXPECT_FALSE(handed.contains(QStringLiteral("Halb")));
    EXPECT_EQ(seen.toString(), QStringLiteral("Q"));
    EXPECT_EQ(model.value(0, QStringLiteral("K81P")).toString(), QStringLiteral("QZ"));
    // The typed text goes with the pending row, and without an unboundValue handler the cell has
    // no value again.
    EXPECT_FALSE(model.value(0, halb).isValid());
}

TEST(GridModelLazy, ReadsOnlyTheRowsThatAreShown)
{
    testing_support::GridDb db;
    // One transaction around the loop spares 2000 separate commits.
    ASSERT_TRUE(db.db->beginTransaction().ok());
    // K81S gets the loop number, so a row's value tells its position. The remainder by 13 is at
    // most 12, which fits the two characters of K81JG.
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(db.db->execute(QStringLiteral("INSERT INTO Klassen (zSNR, K81JG, K81S) VALUES ('999999', ?, ?)"),
                                   {QString::number(i % 13), i}).ok());
    ASSERT_TRUE(db.db->commit().ok());
    GridModel model;
    ASSERT_TRUE(model.bind(*db.db, QStringLiteral("SELECT * FROM Klassen WHERE zSNR = '999999'")).ok());
    EXPECT_EQ(model.rowCount(), 2000);
    // The number of rows must be known without reading a single one.
    EXPECT_EQ(model.rowsRead(), 0);
    EXPECT_EQ(model.value(1500, QStringLiteral("K81S")).toInt(), 1500);
    EXPECT_EQ(model.value(1999, QStringLiteral("K81S")).toInt(), 1999);
    // Two rows far down the list were read. The limit of 128 leaves room for reading in blocks,
    // but not for going through the rows before them.
    EXPECT_LE(model.rowsRead(), 128);
}

TEST_F(GridModelTest, ExportWritesTheShownRowsAndColumns)
{
    // The blanks at both ends are missing from the exported text, and the semicolon inside is
    // written as it is, without quotes.
    ASSERT_TRUE(model.setCellValue(0, col("Bemerkung"), QStringLiteral("  a;b ")));
    ASSERT_TRUE(model.commitPendingRow().ok());
    const QVector<int> shown{col("K81P"), col("K81S"), col("geprüft"), col("Bemerkung")};
    auto files = exportRows(model, shown, db.dir.path());
    ASSERT_TRUE(files.ok());
    const auto text = platform::files::readFile(db.dir.path() + QStringLiteral("/export.txt"));
    ASSERT_TRUE(text.ok());
    // Each field ends with a semicolon, the last one too. The empty text of row 3 and the Nulls of
    // row 4 both give nothing between the separators, and Ä is the single byte C4, not UTF-8.
    EXPECT_EQ(text.value(), QByteArray("A;25;02.05.2023;a;b;\r\n"
                                       "B;20;01.08.2022;xyz;\r\n"
                                       "AA;18;31.03.1929;;\r\n"
                                       "C;30;;;\r\n"
                                       "\xC4;22;01.08.2009;O'Neill;\r\n"));

    const auto xml = platform::files::readFile(files.value().xml);
    ASSERT_TRUE(xml.ok());
    QXmlStreamReader reader(xml.value());
    QStringList values;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"field"
            && reader.attributes().value(QStringLiteral("name")) == u"K81P")
            values.append(reader.readElementText());
    // The loop also ends when the XML is broken, so this check tells a complete file from one that
    // stopped early.
    EXPECT_FALSE(reader.hasError());
    EXPECT_EQ(values, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("AA"), QStringLiteral("C"),
                                   QStringLiteral("Ä")}));

    const auto sheet = platform::files::readFile(files.value().sheet);
    ASSERT_TRUE(sheet.ok());
    QXmlStreamReader sheetReader(sheet.value());
    int rows = 0;
    QStringList numbers;
    while (!sheetReader.atEnd()) {
        if (sheetReader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (sheetReader.name() == u"Row")
            ++rows;
        // The Type attribute belongs to the spreadsheet namespace, so it is looked up by that
        // namespace and not by a prefix.
        if (sheetReader.name() == u"Data" && sheetReader.attributes().value(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"),
                                                                                 QStringLiteral("Type")) == u"Number")
            numbers.append(sheetReader.readElementText());
    }
    EXPECT_FALSE(sheetReader.hasError());
    EXPECT_EQ(rows, 6);  // captions and five rows
    // Only the K81S cells are typed as numbers; the captions, texts and dates must not turn up
    // here.
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("18"),
                                    QStringLiteral("30"), QStringLiteral("22")}));
}

}  // namespace
