// The preview of a delivery note (送货单): the page drawn as it will be
// printed, a choice of paper (241×140 mm, A5, A4), the box 显示单价和金额,
// and from there the note
// printed (the print dialog, its paper set to the one chosen), saved as
// PDF, or copied or saved as a picture for the customer's phone. Every paper's items come laid out in millimetres
// (platform/page_layout.h); this window only scales them to its devices.
#pragma once

#include <QString>
#include <QWidget>

#include "accounts/delivery_note.h"
#include "platform/page_layout.h"

class QCheckBox;
class QComboBox;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QPushButton;

namespace songhuo {

class Runtime;

// Draws the page's items on a painter whose origin is the sheet's top left
// corner, at this many device pixels to the millimetre.
void drawPage(QPainter& painter, const PageLayout& page, double pixelsPerMm);
// The device's paper set to the page's: its size, upright, no margins.
void setPaper(QPagedPaintDevice& device, const PageLayout& page);

class DeliveryNoteWindow : public QWidget {
public:
    explicit DeliveryNoteWindow(Runtime& runtime, QWidget* parent = nullptr);
    ~DeliveryNoteWindow() override;

    // Shows the page, on the paper chosen before (the first the first time).
    void showPage(const PrintedPage& page);
    const PrintedPage& page() const { return state_.page(); }
    const PageLayout& chosen() const { return state_.chosen(); }

    // The note on the chosen paper, on any printer (a PDF printer in tests).
    void printOn(QPrinter& printer) const;
    // The whole file or nothing; false, with the reason told, where it failed.
    bool savePdf(const QString& path);
    // The printer that the print button hands to the print dialog.
    QPrinter& printer() { return *printer_; }

private:
    class Preview;
    void print();
    void askAndSavePdf();

    Runtime& runtime_;
    DeliveryNoteWindowState state_;
    QComboBox* paper_;
    QCheckBox* choice_;
    Preview* preview_;
    QPushButton* print_;
    QPushButton* pdf_;
    QPushButton* copyPicture_;
    QPushButton* savePicture_;
    QPrinter* printer_;
};

}  // namespace songhuo
