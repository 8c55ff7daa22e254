#pragma once

#include "core/App.h"
#include "errors/PrintPreview.h"
#include "platform/report/ReportEvent.h"
#include "support/FakePrintEnvironment.h"
#include "support/InstalledSchool.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace testing_support {

// The message of a printout whose table is missing.
inline const QString kMissingTable = QStringLiteral("Tabelle konnte nicht gefunden werden.");
// A school of the installation other than the one the fixture loads by default.
inline const QString kOtherSchool = QStringLiteral("100001");

// A survey-form printout loaded in the print preview of an installed school,
// with the document's events recorded.
class FormPrintoutTest : public testing::Test {
protected:
    explicit FormPrintoutTest(int formCode, const QString& schoolNumber = QStringLiteral("100002"));

    void load();
    // Loads the preview with printout tables of the test's own.
    void load(const errors::PrintoutTables& tables);

    // The events as lines, each table's rows below it with every cell in brackets.
    QByteArray eventText() const;
    void expectGolden(const char* name) const;

    // The table events, in order.
    QList<platform::report::ReportEvent> tables() const;
    // The rows of the last table whose format row is `format` ("" when none).
    QList<QStringList> rowsOf(const QString& format) const;
    // The table event of the last table with that format; nullptr when none.
    const platform::report::ReportEvent* lastTable(const QString& format) const;
    // The pages on which tables of this format placed rows.
    QList<int> pagesWithRowsOf(const QString& format) const;
    // The page of the first inline text (the signature block); 0 when none.
    int pageOfFirstInline() const;
    // The texts of the messages shown.
    QStringList messageTexts() const;
    // The header each page ended with, by page.
    QStringList pageHeaders() const;

    InstalledSchool t;
    FakePrintEnvironment env;
    std::unique_ptr<errors::PrintPreview> preview;
    platform::report::Recorder recorder;
};

}  // namespace testing_support
