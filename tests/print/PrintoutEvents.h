#pragma once

#include "platform/report/ReportEvent.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// What the printout tests read of a built document.
namespace print_tests {

// The events as lines, each table's rows below it with every cell in brackets.
inline QByteArray EventText(const platform::report::Recorder& recorder)
{
    QString out;
    for (const platform::report::ReportEvent& e : recorder.events()) {
        QString line = e.describe();
        line.replace(u'\n', QStringLiteral("<LF>")).replace(u'\r', QStringLiteral("<CR>"));
        out += line + u'\n';
        if (e.kind == platform::report::ReportEventKind::Table) {
            for (const QStringList& row : e.table.rows) {
                out += QStringLiteral("  ");
                for (const QString& cell : row)
                    out += u'[' + cell + u']';
                out += u'\n';
            }
        }
    }
    return out.toUtf8();
}

// The tables placed, in order.
inline QList<platform::report::ReportEvent> Tables(const platform::report::Recorder& recorder)
{
    QList<platform::report::ReportEvent> tables;
    for (const platform::report::ReportEvent& e : recorder.events())
        if (e.kind == platform::report::ReportEventKind::Table)
            tables.append(e);
    return tables;
}

// The pages of a PDF file as pdftotext reads them.
inline QStringList PdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

}  // namespace print_tests
