// Documents of several pages, each laid out below the windows
// (platform/page_layout.h): printed as one job, saved as one PDF, or drawn
// as one picture for the clipboard or a PNG file.
#pragma once

#include <QImage>
#include <QString>

#include <string_view>
#include <vector>

#include "forms/host.h"

class QPagedPaintDevice;

namespace songhuo {

class Runtime;

// Draws the pages on the device, each on a sheet of its own, the first on
// the paper the device has (the caller sets it, and a print dialog may
// change it), a later one set to its own where its paper differs; false
// where the device cannot be painted on (a printer that failed to start).
bool drawPages(QPagedPaintDevice& device, const std::vector<PageLayout>& pages, const Host::PagesDone& pageDone);

// The system's print dialog, then one print job; false where the operator
// cancelled or the printer failed (told).
bool printPagesThroughDialog(Runtime& runtime, std::string_view title, const std::vector<PageLayout>& pages,
                             const Host::PagesDone& pageDone);
// One PDF file, written whole or not at all; false where it failed (told).
bool savePagesAsPdfFile(Runtime& runtime, const QString& path, std::string_view title,
                        const std::vector<PageLayout>& pages, const Host::PagesDone& pageDone);

// The pages as one picture (platform/page_picture.h), black on white; a
// null image where there is nothing to draw.
QImage drawPicture(const std::vector<PageLayout>& pages);
// The picture on the system's clipboard, to be pasted into a chat.
bool copyPictureToClipboard(Runtime& runtime, const std::vector<PageLayout>& pages);
// The picture as one PNG file, written whole or not at all; false where it
// failed (told).
bool savePictureAsPngFile(Runtime& runtime, const QString& path, const std::vector<PageLayout>& pages);

}  // namespace songhuo
