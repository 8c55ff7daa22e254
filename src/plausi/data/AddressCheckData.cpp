/*
 * Reads the school's addresses into blank-padded check records, from Satz02 or from the address
 * window. One field table serves both ways: it gives each column, the member it fills and the
 * width, so a stored row and a grid row end in the same shape. The run mode picks the way; a
 * failed database read travels in the result, while a missing window just gives an empty list.
 */
#include "plausi/data/AddressCheckData.h"

#include "core/App.h"
#include "plausi/data/LoaderFrame.h"

namespace plausi::data {

using namespace detail;

namespace {

using A = AddressCheckRow;

const QList<RecordField<A>>& addressFields()
{
    // The widths have to match the Blanks defaults in AddressCheckRow: a B02VOR of width 2 would
    // hold "0 " and isOwn would no longer see "0".
    static const QList<RecordField<A>> fields = {
        Text("B02MERKMAL", &A::B02MERKMAL, 1), Text("B02STR", &A::B02STR, 40),   Text("B02HNR", &A::B02HNR, 10),
        Text("B02PLZ", &A::B02PLZ, 5),         Text("B02ORT", &A::B02ORT, 35),   Text("B02SITZ", &A::B02SITZ, 1),
        Text("B02STA", &A::B02STA, 2),         Text("B02RS", &A::B02RS, 8),      Text("B02ART", &A::B02ART, 1),
        Text("B02DAT", &A::B02DAT, 4),         Text("B02QUAL", &A::B02QUAL, 1),  Text("B02KoRe", &A::B02KoRe, 6),
        Text("B02KoHo", &A::B02KoHo, 7),       Text("B02VOR", &A::B02VOR, 1),    Text("B02VORDAT", &A::B02VORDAT, 4),
    };
    return fields;
}

const QString kLoading = QStringLiteral("Lese Adressen Ihrer Schule ein");

}  // namespace

platform::Result<QVector<AddressCheckRow>> LoadAddressesForCheck(core::App& app)
{
    LoaderScope scope(app, kLoading);
    QVector<AddressCheckRow> out;
    // A row with B02VOR 1, kind 5, B02DAT 2019 and B02VORDAT 2020 is left out as superseded. The
    // IsNull terms are needed because a comparison with Null makes the whole Not(...) Null, which
    // would drop the row.
    const platform::Status read = ForEachStoredRow(
        app,
        QStringLiteral("SELECT * FROM Satz02 WHERE zSNR = ? And (Not(B02VOR = 1 And B02DAT < B02VORDAT And (B02ART = "
                       "'5' Or B02ART = '6' Or B02ART = '7'))  Or IsNull(B02VOR) Or IsNull(B02DAT) Or "
                       "IsNull(B02VORDAT) Or IsNull(B02ART)) ORDER BY B02STA, B02MERKMAL;"),
        {app.school.CurrentSchoolNumber}, [&out](const StoredRow& row) {
            AddressCheckRow a;
            FillFromStored(a, row, addressFields());
            out.append(a);
        });
    return Loaded(read, std::move(out));
}

QVector<AddressCheckRow> LoadAddressesForCheckFromForm(core::App& app, const OpenSurveyWindows& windows)
{
    LoaderScope scope(app, kLoading);
    const SurveyGridReader* grid = GridOf(windows, QStringLiteral("frmDependancen"), QStringLiteral("Grid1"));
    // A cursor above row 1 gives no address at all, not one blank address that the checks would
    // then judge.
    if (!grid || grid->currentRow() < 1)
        return {};
    AddressCheckRow a;
    FillFromCells(a, CellReader(grid, grid->currentRow()), addressFields(), ColumnsOf(addressFields()));
    return {a};
}

platform::Result<QVector<AddressCheckRow>> LoadAddressCheckData(core::App& app, CheckRunMode mode,
                                                                const OpenSurveyWindows& windows)
{
    if (mode == CheckRunMode::CurrentRecord)
        return LoadAddressesForCheckFromForm(app, windows);
    return LoadAddressesForCheck(app);
}

}  // namespace plausi::data
