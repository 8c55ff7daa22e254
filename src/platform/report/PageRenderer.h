#pragma once

#include "platform/base/Result.h"
#include "platform/report/Page.h"

#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

class Document;

// Draws a laid-out page. The painter's unit must be one twip (scale it by
// device dpi / 1440); the page's top left corner is the origin.
void PaintPage(QPainter& painter, const Page& page);

// Draws every page of a finished document on a paged device (PDF writer or
// printer) whose resolution is dpi, each page in its own orientation on A4
// without margins. progress(page) is asked before each page; false stops
// the output and ends the device's job unfinished.
Status PaintDocument(const Document& document, QPagedPaintDevice& device, double dpi,
                     const std::function<bool(int page)>& progress = {});

}  // namespace platform::report
