#include "platform/report/PdfExport.h"

#include "platform/files/Files.h"
#include "platform/report/Document.h"
#include "platform/report/PageRenderer.h"
#include "platform/ui/Measures.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace platform::report {

Status WritePdf(const Document& document, const QString& path)
{
    if (document.Pages().empty())
        return Error{0, QStringLiteral("Das Dokument enthält keine Seiten.")};
    // A printout holds the school's data: a new file has the rights of a
    // data file before a page is written; a replaced one keeps its own.
    if (Status made = platform::files::ensureDataFile(path); !made.ok())
        return made;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Error{0, file.errorString()};
    {
        // One device pixel per twip: the laid-out page is drawn unscaled.
        QPdfWriter writer(&file);
        writer.setResolution(static_cast<int>(platform::ui::kTwipsPerInch));
        writer.setTitle(document.DocName());
        writer.setCreator(QStringLiteral("KVQPC"));
        const Status painted = PaintDocument(document, writer, platform::ui::kTwipsPerInch);
        if (!painted.ok()) {
            file.cancelWriting();
            return painted;
        }
    }
    if (!file.commit())
        return Error{0, file.errorString()};
    return {};
}

}  // namespace platform::report
