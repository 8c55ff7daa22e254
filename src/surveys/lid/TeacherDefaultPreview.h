#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace core {
class App;
}

// The office's list of the school's teachers with their identification
// numbers (VorgabeLID of KVQVW.MDB, filled when default data are read),
// shown beside the school's own teachers: the rules of the button
// "Vorschau Vorgabedaten" and of the window frmLIDVorschauVorgabedaten.
namespace surveys::lid {

// The number of the school's VorgabeLID rows; -1 when it cannot be counted.
int CountTeacherDefaults(core::App& app);

// The button: without rows of the school, the office's default data are
// decrypted and read with no kind applied to the survey tables (the given
// service), then counted again; still none gives the abort message. True
// when the preview is to be shown.
bool PrepareTeacherDefaultPreview(core::App& app, const std::function<void()>& decryptUnapplied);

// The statement the window binds: every column of the school's rows, by
// last and first name; the school number is its one value.
QString TeacherDefaultsStatement();

// Whether the school has a teacher of the six values, in this order: last
// name, first name, day, month and year of birth, sex (VorgabeLID's
// L61LNNAM, L61LVNAM, L61TT, L61MM, L61JJ, L61MW against Satz61's L61LNAM,
// L61VNAM, L61TT, L61MM, L61JJ, L61MW). The values are bound and compared
// as the database compares texts (case ignored). A count that fails is no
// teacher found: the row is marked like a missing one.
bool TeacherDefaultFound(core::App& app, const QStringList& sixValues);

// The grid columns of the window: name, caption lines, number format and
// width in twips; hidden columns have no caption and width 0.
struct PreviewColumn {
    QString name;
    QString caption;
    QString format;
    int widthTwips = 0;
    bool visible = true;
};
const QList<PreviewColumn>& TeacherDefaultPreviewColumns();

// The window's width in twips: 600 plus the shown columns' widths, plus
// 210 for the frame.
int TeacherDefaultPreviewWidthTwips();

// Colours (Windows colour numbers): the selected row's back colour for a
// found teacher and for a missing one (orange, also every cell of its row),
// and the grid's background.
constexpr int kPreviewFoundColour = 12640511;
constexpr int kPreviewMissingColour = 33023;

// The box of "Erläuterung/Hilfe".
QString TeacherDefaultPreviewHelpTitle();
QString TeacherDefaultPreviewHelpText();

}  // namespace surveys::lid
