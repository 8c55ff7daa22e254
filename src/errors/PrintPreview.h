#pragma once

#include "errors/PrintContext.h"
#include "errors/PrintDispatch.h"
#include "platform/report/Document.h"

#include <QString>

#include <functional>
#include <optional>

namespace core {
class App;
struct PrintRequest;
struct SchoolContext;
}

namespace errors {

class PrintEnvironment;

// The print preview window without its widgets: builds the document of the
// print request while the window loads, pages through it, saves it as a PDF
// file and clears the request when the window closes. The window (frmDrucken)
// shows what this holds.
class PrintPreview {
public:
    PrintPreview(core::App& app, PrintEnvironment& env, const PrintoutTables& tables = DefaultPrintoutTables());

    // Closes the comment window when it is open; set by the window.
    std::function<void()> closeCommentWindow;
    // Opens a file as the desktop does ("Open"); false when it could not.
    std::function<bool(const QString& path)> openFile;

    platform::report::Document& document() { return m_doc; }
    const platform::report::Document& document() const { return m_doc; }
    PrintWindowState& window() { return m_window; }

    // The load: reads the school values, starts the document, calls the
    // printout of the request and ends the document. A document that cannot
    // start gives a beep and stays empty; a printout that fails is reported
    // and the document ends with what it printed.
    void Load();

    int ShownPage() const { return m_shownPage; }
    int LastPage() const { return m_doc.CurrentPage(); }
    // "Seite <shown> von <pages>"; empty while there is no document.
    QString StatusText() const;
    QString PageBoxText() const { return m_pageBox; }

    void ShowFirstPage();
    void ShowPreviousPage();
    void ShowNextPage();
    void ShowLastPage();
    // The preview changed the page by itself (scrolling).
    void PageShownByPreview(int page);

    void PageBoxFocused();
    void PageBoxLeft(const QString& entry);

    void SavePdf();

    // Status line "Bereit" and the request cleared.
    void Close();

private:
    PrintContext context();
    void setShownPage(int page);
    platform::Status runListPrintout(int code);
    platform::Status runFormPrintout(int code, bool withClosingNote);
    platform::Status printAllForms();
    bool hasRows(const QString& table);
    void nextFormBreak();

    core::App& m_app;
    PrintEnvironment& m_env;
    const PrintoutTables& m_tables;
    platform::report::Document m_doc;
    PrintWindowState m_window;
    int m_shownPage = 0;
    QString m_pageBox;
};

// Landscape for the first pages of a request, portrait otherwise.
bool StartsLandscape(const core::PrintRequest& request, const core::SchoolContext& school);

// The name the PDF file is offered under: the suffix, "_", the first four
// characters of the school year and ".pdf". Characters that cannot stand in
// a file name ("/" of "Aus-/Fortbildungsfach") become "_".
QString DefaultPdfFileName(const QString& suffix, const QString& schoolYear);

// How the offer of a document as a PDF file ended.
enum class SavedPdf { Written, KeptExisting, Cancelled, Failed };

// The PDF step of every printout: the save dialog ("PDF-Datei speichern...",
// in DOKUMENTE, the default name from the suffix), the question before an
// existing file is overwritten, the document written to the path the user
// chose, then the offer to open the file (through openFile, or the desktop
// when it is not given). A cancelled dialog sets UserCancelled and puts the
// status line back; a write that fails is reported and nothing is offered.
SavedPdf SaveDocumentAsPdf(core::App& app, const platform::report::Document& document, const QString& fileSuffix,
                           const std::function<bool(const QString& path)>& openFile = {});

// A page number typed into the page box; no value when it is not a number.
std::optional<double> PageBoxNumber(const QString& entry);

}  // namespace errors
