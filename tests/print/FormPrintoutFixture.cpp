/*
 * Builds a print preview for one form code, records the events its document emits and turns them
 * into text or lists that tests can compare. The constructor registers the printouts and sets the
 * form code; load() then replaces the preview and fills the recorder and the message list, which
 * the query methods read. Settings in t and env have to be made before load(), as the events are
 * recorded while it runs.
 */
#include "FormPrintoutFixture.h"

#include "print/SurveyFormPrintouts.h"
#include "support/GoldenFiles.h"

using platform::report::ReportEvent;
using platform::report::ReportEventKind;

namespace testing_support {

FormPrintoutTest::FormPrintoutTest(int formCode, const QString& schoolNumber) : t(schoolNumber)
{
    print::RegisterSurveyFormPrintouts();
    env.values.Kurzbez = QStringLiteral("Beispielschule");
    env.values.B01SFKZ = t.app.school.SchoolForm.trimmed();
    t.app.print.PrintFormCode = formCode;
}

void FormPrintoutTest::load()
{
    load(errors::DefaultPrintoutTables());
}

void FormPrintoutTest::load(const errors::PrintoutTables& tables)
{
    // A second load() must not add to the events and messages of the first, or comparisons would
    // see both runs.
    recorder.clear();
    t.ui.messages.clear();
    preview = std::make_unique<errors::PrintPreview>(t.app, env, tables);
    // Attached before Load(), which produces the events.
    preview->document().SetObserver(&recorder);
    preview->Load();
}

QByteArray FormPrintoutTest::eventText() const
{
    QString out;
    for (const ReportEvent& e : recorder.events()) {
        QString line = e.describe();
        // Line breaks inside an event become visible marks, so that an event keeps to one line of
        // the text.
        line.replace(u'\n', QStringLiteral("<LF>")).replace(u'\r', QStringLiteral("<CR>"));
        out += line + u'\n';
        if (e.kind == ReportEventKind::Table) {
            for (const QStringList& row : e.table.rows) {
                out += QStringLiteral("  ");
                for (const QString& cell : row)
                    out += u'[' + cell + u']';
                out += u'\n';
            }
        }
    }
    // Messages follow after the events, so the text does not show at which event one appeared.
    for (const QString& message : messageTexts())
        out += u"message '" + message + u"'\n";
    return out.toUtf8();
}

void FormPrintoutTest::expectGolden(const char* name) const
{
    ExpectGoldenFile(u"print/" + QLatin1String(name), eventText());
}

QList<ReportEvent> FormPrintoutTest::tables() const
{
    QList<ReportEvent> out;
    for (const ReportEvent& e : recorder.events())
        if (e.kind == ReportEventKind::Table)
            out.append(e);
    return out;
}

const ReportEvent* FormPrintoutTest::lastTable(const QString& format) const
{
    const ReportEvent* found = nullptr;
    // No break at a match: a later table of the same format replaces it. The pointer must not be
    // kept across load(), which clears the recorder.
    for (const ReportEvent& e : recorder.events())
        if (e.kind == ReportEventKind::Table && e.table.formatRow() == format)
            found = &e;
    return found;
}

QList<QStringList> FormPrintoutTest::rowsOf(const QString& format) const
{
    const ReportEvent* e = lastTable(format);
    return e ? e->table.rows : QList<QStringList>();
}

QList<int> FormPrintoutTest::pagesWithRowsOf(const QString& format) const
{
    QList<int> pages;
    QString current;
    // Rows are credited to the format of the latest Table event before them. A table running over
    // two pages gives both pages; several row events on one page give it once.
    for (const ReportEvent& e : recorder.events()) {
        if (e.kind == ReportEventKind::Table)
            current = e.table.formatRow();
        else if (e.kind == ReportEventKind::TableRows && current == format && !pages.contains(e.page))
            pages.append(e.page);
    }
    return pages;
}

int FormPrintoutTest::pageOfFirstInline() const
{
    for (const ReportEvent& e : recorder.events())
        if (e.kind == ReportEventKind::InlineText)
            return e.page;
    return 0;
}

QStringList FormPrintoutTest::messageTexts() const
{
    QStringList out;
    for (const auto& m : t.ui.messages)
        out.append(m.text);
    return out;
}

QStringList FormPrintoutTest::pageHeaders() const
{
    QStringList out;
    for (const ReportEvent& e : recorder.events())
        if (e.kind == ReportEventKind::PageEnded)
            out.append(e.text);
    return out;
}

}  // namespace testing_support
