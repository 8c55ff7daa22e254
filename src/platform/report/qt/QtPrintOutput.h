#pragma once

#include "platform/report/Document.h"

#include <QString>

class QWidget;

namespace platform::report::qt {

// Prints finished documents on the default printer through QPrinter, with
// a progress box in the document's print-progress texts and its cancel
// button. Given an output file, it prints into that PDF file instead.
class QtPrintOutput : public PrintOutput {
public:
    explicit QtPrintOutput(QWidget* parent = nullptr) : m_parent(parent) {}

    void setOutputFile(const QString& pdfPath) { m_outputFile = pdfPath; }

    // The progress box's lines for a page: caption, device line, page line.
    static QString progressText(const ProgressTexts& texts, const QString& printer, const QString& place, int page,
                                int pageCount);

    Status print(const Document& document) override;

private:
    QWidget* m_parent = nullptr;
    QString m_outputFile;
};

}  // namespace platform::report::qt
