#pragma once

#include "platform/base/Result.h"
#include "platform/ui/MessageService.h"
#include "surveys/uvd/TeachingVariants.h"

#include <QString>
#include <QVector>

namespace core {
class App;
}

// Deleting teaching lines: a marked main line takes its whole unit with it,
// a marked follow line only itself; the stored findings of every deleted
// line go as well. Units are not renumbered.
namespace surveys::uvd {

// A marked line: its unit, its key and its kind.
struct MarkedLine {
    QString unit;   // U71UENR
    QString id;     // U71SatzID as text
    QString kind;   // U71ZM
};

// The question before the deletion (title "Löschen", warning icon, Yes and
// No), naming what goes with a marked main line.
platform::ui::Message DeleteLinesQuestion(TeachingVariant variant, const QVector<MarkedLine>& marked,
                                          const QString& lineBreak);

// The grid row made current after the deletion: 1 when the first marked row
// is row 1 (or the formula gives less), else the first marked row less the
// number marked; with every row marked the previous row stays.
int RowAfterDelete(const QVector<int>& markedRows, int rowCount, int previous);

// Deletes the marked lines, the rest of every unit whose main line is
// marked, and the findings of all of them, as one unit of KVQPC.MDB and
// KVQVW.MDB: a failure leaves every line and every finding in place. The
// open grid must let go of the lines first.
platform::Status DeleteTeachingLines(core::App& app, const QVector<MarkedLine>& marked);

// "Kopieren": a copy of the line with the key given. A main line's copy
// opens the next unit (lastLessonNumber moves on); a follow line's copy
// stays in its unit. The copy has no findings. Returns the copy's unit.
platform::Result<QString> CopyTeachingLine(core::App& app, qint64 lineId, int& lastLessonNumber);
// The message when there is no line to copy.
platform::ui::Message NothingToCopyMessage();

// The message of a failed deletion ("Fehler beim Löschen der Datenzeile"
// with the error's number and text; title "Fehler!").
platform::ui::Message DeleteFailedMessage(const core::App& app, const platform::Error& error);

}  // namespace surveys::uvd
