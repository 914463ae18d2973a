/*
 * Brings laid-out pages to paper, PDF, clipboard or PNG through the one drawPage, which is given a
 * scale in pixels per millimetre. Printer and PDF share drawPages, which starts a new sheet for
 * each page; clipboard and PNG share drawPicture, which puts the pages into one grey image. Both
 * kinds of file are built in memory first and then handed to saveWholeFile.
 */
#include "qt/page_documents.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "forms/runtime.h"
#include "platform/page_picture.h"
#include "platform/png_image.h"
#include "qt/delivery_note_window.h"
#include "qt/save_files.h"

namespace songhuo {
namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace

bool drawPages(QPagedPaintDevice& device, const std::vector<PageLayout>& pages, const Host::PagesDone& pageDone) {
    if (pages.empty()) return true;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // The paper the print dialog left stands until a page asks for another.
            if (pages[i].paper != pages[i - 1].paper) setPaper(device, pages[i]);
            // New paper has to be set before this call, as Qt applies a page size to the next page
            // begun. The first page is already open after begin, so three pages take two calls.
            if (!device.newPage()) return false;
        }
        // Dots per inch over 25.4 give pixels per millimetre: at 600 dpi about 23.6.
        drawPage(painter, pages[i], device.logicalDpiX() / 25.4);
        pageDone(i + 1);
    }
    return painter.end();
}

bool printPagesThroughDialog(Runtime& runtime, std::string_view title, const std::vector<PageLayout>& pages,
                             const Host::PagesDone& pageDone) {
    QPrinter printer(QPrinter::HighResolution);
    if (!pages.empty()) setPaper(printer, pages.front());
    printer.setFullPage(true);
    printer.setDocName(qs(title));
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle("打印" + qs(title));
    // Cancelling returns false without a message; a failed print shows one.
    if (dialog.exec() != QDialog::Accepted) return false;
    if (drawPages(printer, pages, pageDone)) return true;
    runtime.host().showMessage("打印“" + std::string(title) + "”失败。", 0, "错误");
    return false;
}

bool savePagesAsPdfFile(Runtime& runtime, const QString& path, std::string_view title,
                        const std::vector<PageLayout>& pages, const Host::PagesDone& pageDone) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setTitle(qs(title));
        writer.setCreator("送货明细");
        if (!pages.empty()) setPaper(writer, pages.front());
        // Set before drawPages, which reads the resolution for its scale.
        writer.setResolution(600);
        drawPages(writer, pages, pageDone);
    }
    return saveWholeFile(runtime, path, pdf.data());
}

QImage drawPicture(const std::vector<PageLayout>& pages) {
    const PicturePlan plan = picturePlan(pages);
    if (plan.width == 0) return {};
    // Black on white and its greys: one byte a pixel, drawn as such.
    QImage picture(plan.width, plan.height, QImage::Format_Grayscale8);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // Each top counts from the picture's upper edge, so the shift is undone after each
            // page; otherwise tops of 0, 100 and 200 would add up and put the third page at 300.
            painter.save();
            painter.translate(0, plan.tops[i]);
            drawPage(painter, pages[i], plan.pixelsPerMm);
            painter.restore();
        }
    }
    return picture;
}

bool copyPictureToClipboard(Runtime& runtime, const std::vector<PageLayout>& pages) {
    const QImage picture = drawPicture(pages);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (picture.isNull() || !clipboard) {
        runtime.host().showMessage("无法复制图片。", 0, "错误");
        return false;
    }
    clipboard->setImage(picture);
    return true;
}

bool savePictureAsPngFile(Runtime& runtime, const QString& path, const std::vector<PageLayout>& pages) {
    const QImage picture = drawPicture(pages);
    // Qt pads image rows to a multiple of four bytes, so a width of 101 takes 104 bytes a row, and
    // the row length is passed along with the size. A null picture becomes an empty string and
    // shares the error message below.
    const std::string png = picture.isNull() ? std::string()
                                             : greyPng(picture.constBits(), picture.width(), picture.height(),
                                                       static_cast<std::size_t>(picture.bytesPerLine()));
    if (png.empty()) {
        runtime.host().showMessage("无法生成图片。", 0, "错误");
        return false;
    }
    return saveWholeFile(runtime, path, QByteArray::fromStdString(png));
}

}  // namespace songhuo
