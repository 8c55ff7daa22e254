/*
 * Builds the document of a print request, pages through it and offers it as a PDF file. Load reads
 * the school values, starts the document, runs a list printout, one form or the whole sequence of
 * forms, and then ends the document. Printouts and the page-start routine work on the same
 * document and window state through a PrintContext, so flags set by one decide what the next page
 * begins with. Paging goes through setShownPage, which keeps page number and page box in step.
 * Close resets the request codes, so it must come after everything that still reads them.
 */
#include "errors/PrintPreview.h"

#include "core/App.h"
#include "core/InstallationFiles.h"
#include "core/SpecialSchools.h"
#include "core/StatusLine.h"
#include "errors/PrintEnvironment.h"
#include "platform/base/Text.h"
#include "platform/report/PdfExport.h"
#include "platform/ui/MessageService.h"
#include "plausi/SchoolFormContext.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace errors {

using platform::text::CrLf;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::Message;

namespace {

// Stands for the whole sequence of forms; it has no row in the form table and is handled by
// printAllForms.
constexpr int kAllForms = 999;

const QString& closingSchoolWarning()
{
    static const QString text =
        QStringLiteral("Achtung: Diese Datei  n i c h t  zur Datenübertragung an das Orvando verwenden!");
    return text;
}

}  // namespace

bool StartsLandscape(const core::PrintRequest& request, const core::SchoolContext& school)
{
    // The result only sets the first page; printAllForms changes the orientation later as it goes
    // from form to form.
    const int form = request.PrintFormCode;
    const bool closing = school.SchoolIsClosing;
    // A teacher printout is landscape only with all data: code 403 with extent 0 starts landscape,
    // with extent 1 portrait.
    if ((form == 401 || form == 416 || (form == 403 && request.TeacherPrintExtent == 0)) && !closing)
        return true;
    // The sequence opens with form 401, which is landscape. Closing schools and adult education
    // colleges skip that form, so they start portrait.
    if (form == kAllForms && !closing && !school.IsAdultEducationCollege)
        return true;
    // Together with the first condition this makes form 416 landscape for closing schools and all
    // others.
    if (form == 416 && closing)
        return true;
    return form == 417 && school.IsVocationalCollege;
}

QString DefaultPdfFileName(const QString& suffix, const QString& schoolYear)
{
    QString stem = suffix;
    // Only the suffix is cleaned; the year is appended as it is. "Aus-/Fortbildungsfach" with
    // "2023/24" gives "Aus-_Fortbildungsfach_2023.pdf", the slash of the year falling away with
    // left(4).
    static const QRegularExpression notInFileNames(QStringLiteral("[/\\\\:*?\"<>|]"));
    stem.replace(notInFileNames, QStringLiteral("_"));
    return stem + u'_' + schoolYear.left(4) + u".pdf";
}

std::optional<double> PageBoxNumber(const QString& entry)
{
    // Needs digits on both sides of a separator: "3", "-2" and "2,5" pass, while an empty entry,
    // "5.", ",5" and "1e3" do not.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+([.,]\\d+)?$"));
    const QString trimmed = entry.trimmed();
    if (!number.match(trimmed).hasMatch())
        return std::nullopt;
    return QString(trimmed).replace(u',', u'.').toDouble();
}

// App, environment and tables are kept as references and must outlive the preview; a temporary
// PrintoutTables would leave m_tables dangling.
PrintPreview::PrintPreview(core::App& app, PrintEnvironment& env, const PrintoutTables& tables)
    : m_app(app), m_env(env), m_tables(tables)
{
    // Default opener; the window or a test may assign another function before SavePdf is called.
    openFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

PrintContext PrintPreview::context()
{
    // Contexts hold only references, so each one made here sees the same document and window
    // state, and a fresh one per call loses nothing.
    return PrintContext{m_app, m_doc, m_window, m_env};
}

// --- Load ------------------------------------------------------------------

void PrintPreview::Load()
{
    core::PrintRequest& request = m_app.print;
    const SchoolPrintValues values = m_env.ReadSchoolValues(m_app.school.CurrentSchoolNumber);
    // A Null value leaves the field as it was, which is empty on the first load.
    if (values.B01TART)
        m_window.B01TART = *values.B01TART;
    if (values.B01MODEL)
        m_window.B01MODEL = *values.B01MODEL;
    if (values.B01Schulart)
        m_window.B01Schulart = *values.B01Schulart;
    request.PrintSchoolForm = values.B01SFKZ;
    m_window.SchoolShortName = values.Kurzbez;
    request.PrintSchoolOwnership = values.OeffPri;
    m_window.PrintDate = m_app.today().toString(QStringLiteral("dd.MM.yyyy"));

    // Flags and orientation are set before StartDoc because the first page begins there and its
    // page start may already read them.
    m_window.FormTableEnded = false;
    m_window.BlankLinesAfterHeader = false;
    m_doc.Orientation(StartsLandscape(request, m_app.school) ? 1 : 0);

    m_doc.DocName(QStringLiteral("KVQPC-Druck"));
    // Must be set before StartDoc so that the first page gets its header too. The callback holds
    // this, so the preview has to stay at its address while the document can still start pages.
    m_doc.OnPageStart([this](platform::report::Document&) {
        if (m_tables.pageStart) {
            PrintContext ctx = context();
            m_tables.pageStart(ctx);
        }
    });
    m_doc.StartDoc();
    // Leaves before the busy cursor is set, so nothing has to be undone; the shown page stays as
    // it was and no printout runs.
    if (m_doc.Error() != platform::report::Document::NoError) {
        m_app.ui.beep();
        return;
    }

    m_app.ui.setBusyCursor(true);
    // Set after StartDoc, so the count is 1 whatever the page start did to it for the first page.
    m_window.PageCount = 1;
    m_doc.FontName(QStringLiteral("Arial"));
    m_doc.FontSize(8);
    m_doc.FontBold(false);
    m_doc.FontItalic(false);
    m_doc.TableStyle(9);
    if (request.PrintListCode > 0)
        m_doc.TableSeparators(QStringLiteral("|~"));
    // Every request except list code 100 closes the comment window, form requests included, since
    // their list code is 0. The callback is optional and may be empty.
    if (request.PrintListCode != 100 && closeCommentWindow)
        closeCommentWindow();

    platform::Status printed;
    // A list code takes precedence over a form code. With neither above 0 the status keeps its
    // default and the document ends without a printout.
    if (request.PrintListCode > 0)
        printed = runListPrintout(request.PrintListCode);
    else if (request.PrintFormCode == kAllForms)
        printed = printAllForms();
    else if (request.PrintFormCode > 0)
        printed = runFormPrintout(request.PrintFormCode, true);
    // The failure is only reported; the document is still ended below, so the pages printed so far
    // can be viewed and saved.
    if (!printed.ok()) {
        m_app.ui.show(Message{QStringLiteral("Der Ausdruck konnte nicht vollständig erstellt werden:") + CrLf + CrLf
                                  + printed.error().description,
                              QStringLiteral("Drucken"), Icon::Critical, Buttons::Ok, 0, {}});
    }

    (void)m_doc.EndDoc();  // the preview keeps the document; nothing is printed here
    // Reset first, so the number comes solely from setShownPage, which leaves it at 0 if the
    // document has no page.
    m_shownPage = 0;
    setShownPage(1);
    m_pageBox = QStringLiteral("1");
    m_app.ui.setBusyCursor(false);
}

platform::Status PrintPreview::runListPrintout(int code)
{
    const ListPrintoutRow* row = FindListPrintout(m_tables, code);
    const Printout print = row ? PrintoutOf(*row) : nullptr;
    // An unknown code and a row without a function both count as success, leaving the document
    // without content and raising no message.
    if (!print)
        return {};
    PrintContext ctx = context();
    return print(ctx);
}

platform::Status PrintPreview::runFormPrintout(int code, bool withClosingNote)
{
    // Trimmed here because the table search compares school forms exactly.
    const FormPrintoutRow* row = FindFormPrintout(m_tables, code, m_app.school.SchoolForm.trimmed());
    // A form without a printout is skipped rather than failed, so the closing note below can still
    // be printed.
    if (const Printout print = row ? PrintoutOf(*row) : nullptr) {
        PrintContext ctx = context();
        const platform::Status printed = print(ctx);
        if (!printed.ok())
            return printed;
    }
    // The warning belongs to a leavers form requested on its own. The sequence of all forms passes
    // false, so more forms can follow without the note between them.
    if (code == 402 && withClosingNote && m_app.school.SchoolIsClosing) {
        for (int i = 0; i < 5; ++i)
            m_doc.Paragraph(QString());
        m_doc.FontBold(true);
        m_doc.Paragraph(closingSchoolWarning());
        m_doc.FontBold(false);
        m_doc.Paragraph(QString());
    }
    return {};
}

bool PrintPreview::hasRows(const QString& table)
{
    return m_env.CountSchoolRows(table, m_app.school.CurrentSchoolNumber) > 0;
}

void PrintPreview::nextFormBreak()
{
    // Cleared before NewPage, because the page start runs inside that call and would otherwise put
    // the finished form's blank lines on the new page.
    m_window.BlankLinesAfterHeader = false;
    m_doc.Paragraph(QString());
    m_doc.NewPage();
    // Reset only after the break: the page start still sees the finished form's value and does not
    // repeat its heading, while the next form begins with repeated headings allowed.
    m_window.FormTableEnded = false;
}

platform::Status PrintPreview::printAllForms()
{
    core::PrintRequest& request = m_app.print;
    const core::SchoolContext& school = m_app.school;
    // Main forms are checked for enabled only; the further forms below must be visible as well.
    const auto enabled = [this](const char16_t* item) { return m_env.IsMenuItemEnabled(QString::fromUtf16(item)); };
    const auto available = [this](const char16_t* item) {
        const QString name = QString::fromUtf16(item);
        return m_env.IsMenuItemVisible(name) && m_env.IsMenuItemEnabled(name);
    };
    // Runs the printout of a code; the sequence ends at the first failure.
    const auto print = [&](int code) {
        // Replaces 999 in the request, so whatever runs during the printout sees the code of the
        // single form. After the sequence the request holds the last code printed.
        request.PrintFormCode = code;
        return runFormPrintout(code, false);
    };

    // Closing schools skip form 401 and its page break and go straight to the leavers form on the
    // first page.
    if (!school.SchoolIsClosing) {
        if (!school.IsAdultEducationCollege) {
            if (auto s = print(401); !s.ok())
                return s;
            m_window.BlankLinesAfterHeader = false;
        }
        // Decides the orientation of the leavers form that comes next: landscape for form "G" and
        // for Waldorf schools with own rules, otherwise portrait.
        const bool wide = core::IsWaldorfSchoolWithOwnRules(plausi::LookupSchoolNumber(m_app))
                          || school.SchoolForm.trimmed() == u"G";
        m_doc.Orientation(wide ? 1 : 0);
        // When the leavers form is left out, the page goes to a later form, normally the teacher
        // printout with all data, which is landscape. The condition must stay the exact opposite
        // of the one that prints form 402.
        if (!hasRows(QStringLiteral("Satz51")) || !enabled(u"mnuBelegSCD012"))
            m_doc.Orientation(1);
        // Adult education colleges have printed no form yet, so a break here would leave them an
        // empty first page.
        if (!school.IsAdultEducationCollege) {
            m_doc.Paragraph(QString());
            m_doc.NewPage();
            m_window.FormTableEnded = false;
        }
    }
    if (hasRows(QStringLiteral("Satz51")) && enabled(u"mnuBelegSCD012")) {
        if (auto s = print(402); !s.ok())
            return s;
        // Orientation is set before the break so that it applies to the page the break starts.
        m_doc.Orientation(1);
        nextFormBreak();
    }
    if (hasRows(QStringLiteral("Satz61")) && enabled(u"mnuBelegLID")) {
        // The sequence fixes sort order and extent itself, overwriting what the request held;
        // extent 0 prints all teacher data, matching the landscape page prepared above.
        request.TeacherPrintSortOrder = 1;
        request.TeacherPrintExtent = 0;
        if (auto s = print(403); !s.ok())
            return s;
        // The teaching and class printouts that follow are portrait.
        m_doc.Orientation(0);
        nextFormBreak();
    }
    if (hasRows(QStringLiteral("Satz71")) && enabled(u"mnuBelegUVD")) {
        request.TeachingPrintSortOrder = 0;
        if (auto s = print(404); !s.ok())
            return s;
        nextFormBreak();
    }
    // Unlike the forms before it, this one is not followed by a break; the further forms below
    // start their own page when they are printed, so no empty page is left at the end.
    if (hasRows(QStringLiteral("Satz81")) && enabled(u"mnuBelegKLD")) {
        request.ClassPrintSortOrder = 0;
        request.ClassPrintExtent = 0;
        if (auto s = print(405); !s.ok())
            return s;
    }
    if (hasRows(QStringLiteral("Satz93")) && available(u"mnuBelegWeitereAbi")) {
        // For a closing school the Abitur form goes on without a break of its own.
        if (!school.SchoolIsClosing)
            nextFormBreak();
        if (auto s = print(406); !s.ok())
            return s;
    }
    // Boarding and migration have no row count to pass; the state of their menu items alone
    // decides.
    if (available(u"mnuBelegWeitereInternat")) {
        nextFormBreak();
        if (auto s = print(410); !s.ok())
            return s;
    }
    if (available(u"mnuBelegWeitereMigration")) {
        nextFormBreak();
        if (auto s = print(412); !s.ok())
            return s;
    }
    if (hasRows(QStringLiteral("Satz02")) && available(u"mnuBelegAdressen")) {
        nextFormBreak();
        if (auto s = print(415); !s.ok())
            return s;
    }
    // Which of the two printouts for code 417 runs depends on the school form, through the order
    // of the rows in the form table.
    if (hasRows(QStringLiteral("Satz90")) && available(u"mnuBelegWeitereFördergruppe")) {
        nextFormBreak();
        if (auto s = print(417); !s.ok())
            return s;
    }
    if (hasRows(QStringLiteral("Satz72")) && available(u"mnuBelegWeitereWahlpflicht")) {
        nextFormBreak();
        if (auto s = print(418); !s.ok())
            return s;
    }
    // Reached only when no form failed. It replaces the suffix in the request, so the PDF of the
    // sequence is offered as, say, "Daten_KVQPC_2023.pdf"; after a failure the earlier suffix
    // stays.
    request.PrintFileSuffix = QStringLiteral("Daten_KVQPC");
    return {};
}

// --- Paging ------------------------------------------------------------------

QString PrintPreview::StatusText() const
{
    if (LastPage() == 0)
        return {};
    return u"Seite " + QString::number(m_shownPage) + u" von " + QString::number(LastPage());
}

void PrintPreview::setShownPage(int page)
{
    const int last = LastPage();
    // std::clamp needs a lower bound not above the upper one, so a document without pages is
    // handled apart. With 5 pages, 7 becomes 5 and 0 becomes 1.
    m_shownPage = last == 0 ? 0 : std::clamp(page, 1, last);
    m_pageBox = QString::number(m_shownPage);
}

void PrintPreview::ShowFirstPage()
{
    core::BusyScope busy(m_app.ui);
    setShownPage(1);
}

void PrintPreview::ShowPreviousPage()
{
    // Also covers 0, the value while there is no document, so paging back never lands on page 1 by
    // way of the clamp.
    if (m_shownPage < 2)
        return;
    core::BusyScope busy(m_app.ui);
    setShownPage(m_shownPage - 1);
}

void PrintPreview::ShowNextPage()
{
    if (m_shownPage >= LastPage())
        return;
    core::BusyScope busy(m_app.ui);
    setShownPage(m_shownPage + 1);
}

void PrintPreview::ShowLastPage()
{
    core::BusyScope busy(m_app.ui);
    setShownPage(LastPage());
}

void PrintPreview::PageShownByPreview(int page)
{
    setShownPage(page);
}

void PrintPreview::PageBoxFocused()
{
    // Throws away leftover text, so editing starts from the page really shown.
    m_pageBox = QString::number(m_shownPage);
}

void PrintPreview::PageBoxLeft(const QString& entry)
{
    const std::optional<double> number = PageBoxNumber(entry);
    if (!number) {
        m_app.ui.inform(QStringLiteral("Die Eingabe war nicht numerisch."));
        m_pageBox = QString::number(m_shownPage);
        return;
    }
    // Compared before rounding: of 5 pages, "5,2" is refused although it would round to 5, while
    // "4,6" is accepted and shows page 5. Halves round away from zero, so "2,5" shows page 3.
    if (*number > LastPage()) {
        m_app.ui.inform(QStringLiteral("Die eingegebene Zahl ist höher als die Gesamtzahl der Seiten."));
        m_pageBox = QString::number(m_shownPage);
        return;
    }
    // The preview holds a page below 1 to its first page.
    setShownPage(static_cast<int>(std::lround(*number)));
}

// --- PDF ---------------------------------------------------------------------

void PrintPreview::SavePdf()
{
    SaveDocumentAsPdf(m_app, m_doc, m_app.print.PrintFileSuffix, openFile);
}

SavedPdf SaveDocumentAsPdf(core::App& app, const platform::report::Document& document, const QString& fileSuffix,
                           const std::function<bool(const QString& path)>& openFile)
{
    platform::ui::MessageService& ui = app.ui;
    platform::ui::FileDialogRequest dialog;
    dialog.mode = platform::ui::FileDialogMode::Save;
    dialog.title = QStringLiteral("PDF-Datei speichern...");
    dialog.filter = QStringLiteral("PDFdateien (*.pdf)|*.pdf|Alle Dateien (*.*)|*.*");
    dialog.filterIndex = 1;
    dialog.fileName = DefaultPdfFileName(fileSuffix, app.SchoolYearText);
    dialog.initDir = app.paths.DocumentsDir;
    dialog.confirmOverwrite = false;  // asked below in the program's words
    const std::optional<QString> chosen = ui.chooseFile(dialog);
    if (!chosen) {
        // The flag lets callers tell that the user backed out; the refused target further down
        // also returns Cancelled but leaves the flag alone.
        app.UserCancelled = true;
        ui.setBusyCursor(false);
        core::SetStatusText(ui, QString());
        return SavedPdf::Cancelled;
    }

    QString path = *chosen;
    // Must come before the checks below, since they have to look at the final name. "Liste"
    // becomes "Liste.pdf", whereas "Liste.2023" already counts as having an extension and stays as
    // it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf";  // the dialog's default extension
    // Stops before anything is written or asked when the chosen path is one of the installation's
    // files.
    if (!core::RefuseInstallationFileAsTarget(app, path).ok()) {
        core::SetStatusText(ui, QString());
        return SavedPdf::Cancelled;
    }
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    const QString fileName = file.fileName();

    bool write = true;
    if (file.exists()) {
        // Only an explicit No keeps the existing file; any other answer goes on to write.
        write = ui.show(Message{u"Die Ausgabedatei" + CrLf + CrLf + path + CrLf + CrLf + u"existiert schon." + CrLf
                                    + CrLf + u"Möchten Sie die bestehende Datei überschreiben?",
                                QStringLiteral("Speicherung PDF-Datei"), Icon::Question, Buttons::YesNo, 0, {}})
                != Answer::No;
    }
    if (write) {
        ui.setBusyCursor(true);
        const platform::Status written = platform::report::WritePdf(document, path);
        // The busy cursor ends before the result is checked, so the failure message does not
        // appear under it.
        ui.setBusyCursor(false);
        if (!written.ok()) {
            ui.show(Message{u"Die PDF-Datei konnte nicht gespeichert werden:" + CrLf + CrLf + path + CrLf + CrLf
                                + written.error().description,
                            QStringLiteral("Speicherung PDF-Datei"), Icon::Warning, Buttons::Ok, 0, {}});
            return SavedPdf::Failed;
        }
    }

    // A file the user chose to keep is offered as it is.
    const bool open = ui.askYesNo(u"Die Datei " + fileName + u" befindet sich in " + folder + CrLf + CrLf
                                      + u"Möchten Sie die Datei zum Drucken öffnen?",
                                  QString(), Icon::Question);
    // The caller's function has priority, then the desktop's. Both may be empty, which is why the
    // opener is tested before the call and a missing one ends in the same message as a failed
    // opening.
    const auto opener = openFile ? openFile : app.desktop.openDocument;
    if (open && !(opener && opener(path)))
        ui.inform(u"Die Datei " + path + u" konnte nicht geöffnet werden.", QString(), Icon::Warning);
    // Whether the file could be opened does not affect the result; it tells only if the document
    // was written or the old file kept.
    return write ? SavedPdf::Written : SavedPdf::KeptExisting;
}

// --- Close ---------------------------------------------------------------------

void PrintPreview::Close()
{
    core::SetStatusText(m_app.ui, QString());
    // With both codes at 0 a later Load runs no printout until a new request sets one. Sort
    // orders, extents and the file suffix are left in the request.
    m_app.print.PrintListCode = 0;
    m_app.print.PrintFormCode = 0;
    m_app.print.PrintBlankForm = false;
}

}  // namespace errors
