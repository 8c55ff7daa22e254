#pragma once

#include <QString>

namespace platform::report {
class Document;
}

namespace testing_support {

// A three-page list: a title, a column header of two rows and a table of
// kSampleRows rows that runs from page 1 onto page 2, then a landscape
// page 3 with a closing paragraph and a small table. Every page gets the
// header "Beispielliste|Religionen|vom 02.05.2023" and the footer
// "|Seite %d"; pages after the first repeat the column header at the top.
inline constexpr int kSampleRows = 80;

// The page-start part: header, footer, and the repeated column header.
void SamplePageStart(platform::report::Document& doc);

// The body, printed between the start and the end of the document.
void SampleBody(platform::report::Document& doc);

// Starts the document "KVQPC-Druck" with the sample's page start, prints the
// body and ends it (with the preview on, or handing it to the print output).
void BuildSampleDocument(platform::report::Document& doc);

// "Klartext <n>", the text of row n (1-based).
QString SampleRowText(int row);

}  // namespace testing_support
