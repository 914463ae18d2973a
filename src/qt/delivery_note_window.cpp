/*
 * Shows a delivery note in a window and sends it to a printer, a PDF file or a picture. The
 * layouts arrive in millimetres, and drawPage scales one of them to whatever painter it is given,
 * here that of the preview. The page, the chosen paper and the tick live in state_; the controls
 * report changes to it, and the preview reads the chosen layout back each time it paints. showPage
 * must fill the controls with their signals blocked, because filling them would otherwise count as
 * the operator choosing.
 */
#include "qt/delivery_note_window.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include "forms/runtime.h"
#include "qt/page_documents.h"
#include "qt/save_files.h"
#include "statement/statement_view.h"

namespace songhuo {
namespace {

QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

Qt::Alignment alignment(Align a) {
    switch (a) {
        case Align::Center: return Qt::AlignHCenter;
        case Align::Right: return Qt::AlignRight;
        case Align::Left: break;
    }
    return Qt::AlignLeft;
}

}  // namespace

// Items are painted in list order, so a later one covers an earlier one. The save and restore pair
// hands the painter back with the caller's pen, font and clip.
void drawPage(QPainter& painter, const PageLayout& page, double pixelsPerMm) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PageItem& item : page.items) {
        const QRectF box(item.x * pixelsPerMm, item.y * pixelsPerMm, item.width * pixelsPerMm, item.height * pixelsPerMm);
        if (item.kind == PageItem::Kind::Line) {
            // The line runs from the box's top left to its bottom right: height 0 makes it
            // horizontal, width 0 vertical. The pen is at least one pixel wide, so a thin rule
            // does not fade on a small preview.
            painter.setPen(QPen(Qt::black, std::max(1.0, item.lineWidth * pixelsPerMm), Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QLineF(box.topLeft(), box.bottomRight()));
            continue;
        }
        if (item.text.empty()) continue;
        QFont font = QApplication::font();
        // A point is 1/72 inch, so 12 points are 4.23 mm, and at 4 pixels to the millimetre the
        // font is 17 pixels high. A size in pixels follows the given scale instead of the device's
        // own resolution. Qt accepts only sizes above zero, hence the lower bound of 1.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(item.points * 25.4 / 72 * pixelsPerMm))));
        font.setBold(item.bold);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // The clip reaches one box height above and below, so glyphs taller than their box stay
        // whole while long text is cut at the sides.
        painter.setClipRect(box.adjusted(0, -box.height(), 0, box.height()));  // never past the box's sides
        painter.drawText(box, int(alignment(item.align) | Qt::AlignVCenter | Qt::TextSingleLine), qs(item.text));
        // Without this, the next line item would be cut to this text's box.
        painter.setClipping(false);
    }
    painter.restore();
}

void setPaper(QPagedPaintDevice& device, const PageLayout& page) {
    // Each sheet upright as it goes through the printer: A5 turned to lie
    // wide, the 241 mm form fed at its width, A4 as it is.
    switch (page.paper) {
        case Paper::Form241x140:
            // Portrait here means the size is not turned: the form is already wider than high and
            // stays 241 mm across. ExactMatch keeps Qt from taking a standard size that is merely
            // close.
            device.setPageSize(QPageSize(QSizeF(241, 140), QPageSize::Millimeter, "241×140", QPageSize::ExactMatch));
            device.setPageOrientation(QPageLayout::Portrait);
            break;
        case Paper::A5Landscape:
            device.setPageSize(QPageSize(QPageSize::A5));
            device.setPageOrientation(QPageLayout::Landscape);
            break;
        case Paper::A4Portrait:
            device.setPageSize(QPageSize(QPageSize::A4));
            device.setPageOrientation(QPageLayout::Portrait);
            break;
        case Paper::A4Landscape:
            device.setPageSize(QPageSize(QPageSize::A4));
            device.setPageOrientation(QPageLayout::Landscape);
            break;
    }
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The sheet, white on grey, as large as the window lets it be.
class DeliveryNoteWindow::Preview : public QWidget {
public:
    explicit Preview(DeliveryNoteWindow& window) : window_(window) {
        setObjectName("preview");
        setMinimumSize(360, 240);
        QPalette grey = palette();
        grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
        setPalette(grey);
        setAutoFillBackground(true);
    }
    // The sheet's place in the widget, and its scale.
    QRectF sheet() const {
        const PageLayout& page = window_.chosen();
        // A page without width gives an empty rectangle, which paintEvent takes as nothing to
        // draw; it also keeps the division below from dividing by zero.
        if (page.width <= 0) return {};
        // The tighter direction decides, with 24 pixels kept free in each. In a 504 by 324 widget,
        // the 241×140 form gets min(480/241, 300/140) = 1.99 pixels to the millimetre, so it is
        // 480 pixels wide and starts 12 from the left.
        const double scale = std::min((width() - 24.0) / page.width, (height() - 24.0) / page.height);
        const double w = page.width * scale, h = page.height * scale;
        return {(width() - w) / 2, (height() - h) / 2, w, h};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QRectF s = sheet();
        if (s.isEmpty()) return;
        QPainter painter(this);
        // The shadow goes first; the white sheet then covers all but a strip of 3 pixels at the
        // right and bottom.
        painter.fillRect(s.translated(3, 3), QColor(0x50, 0x50, 0x50));
        painter.fillRect(s, Qt::white);
        // drawPage expects its origin at the sheet's corner, and the scale is recovered from the
        // sheet's width in pixels.
        painter.translate(s.topLeft());
        drawPage(painter, window_.chosen(), s.width() / window_.chosen().width);
    }

private:
    DeliveryNoteWindow& window_;
};

DeliveryNoteWindow::DeliveryNoteWindow(Runtime& runtime, QWidget* parent)
    : QWidget(parent, Qt::Window), runtime_(runtime), printer_(new QPrinter(QPrinter::HighResolution)) {
    setObjectName("DeliveryNoteWindow");
    setWindowTitle("送货单");
    resize(820, 560);

    paper_ = new QComboBox;
    paper_->setObjectName("paper");
    choice_ = new QCheckBox;
    choice_->setObjectName("choice");
    choice_->hide();
    preview_ = new Preview(*this);
    print_ = new QPushButton("打印…");
    print_->setObjectName("print");
    pdf_ = new QPushButton("保存为PDF…");
    pdf_->setObjectName("savePdf");
    copyPicture_ = new QPushButton("复制为图片");
    copyPicture_->setObjectName("copyPicture");
    savePicture_ = new QPushButton("保存为图片…");
    savePicture_->setObjectName("savePicture");
    auto* close = new QPushButton("关闭");
    close->setObjectName("close");

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel("纸张："));
    bar->addWidget(paper_, 1);
    bar->addWidget(choice_);
    bar->addStretch(1);
    bar->addWidget(print_);
    bar->addWidget(pdf_);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(preview_, 1);
    auto* foot = new QHBoxLayout;
    foot->addStretch(1);
    foot->addWidget(copyPicture_);
    foot->addWidget(savePicture_);
    layout->addLayout(foot);

    connect(paper_, &QComboBox::currentIndexChanged, this, [this](int index) {
        state_.choosePaper(index);
        preview_->update();
    });
    connect(choice_, &QCheckBox::toggled, this, [this](bool ticked) { state_.tick(ticked); });
    connect(print_, &QPushButton::clicked, this, &DeliveryNoteWindow::print);
    connect(pdf_, &QPushButton::clicked, this, &DeliveryNoteWindow::askAndSavePdf);
    connect(copyPicture_, &QPushButton::clicked, this, [this] { state_.copyPicture(runtime_); });
    connect(savePicture_, &QPushButton::clicked, this, [this] { state_.savePicture(runtime_); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// QPrinter is not a QObject, so no Qt parent deletes it as the child widgets are deleted.
DeliveryNoteWindow::~DeliveryNoteWindow() { delete printer_; }

void DeliveryNoteWindow::showPage(const PrintedPage& page) {
    state_.show(page);
    // Clearing and refilling the box changes its index, and the connected handler would pass that
    // to choosePaper, losing the paper chosen before. The block lasts to the end of the method, so
    // the preview is updated by hand there.
    const QSignalBlocker quiet(paper_);
    paper_->clear();
    int longest = 0;
    for (const PageLayout& p : state_.page().papers) {
        paper_->addItem(qs(p.paperName));
        longest = std::max(longest, paper_->fontMetrics().horizontalAdvance(qs(p.paperName)));
    }
    // Never narrower than its longest paper's name needs beside the arrow:
    // what the style keeps of the box around its field, added to the name.
    QStyleOptionComboBox option;
    option.initFrom(paper_);
    option.rect = QRect(0, 0, 1000, paper_->sizeHint().height());
    const QRect field = paper_->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, paper_);
    // If the style leaves 970 of the 1000 trial pixels to the field, its frame and arrow take 30;
    // a name 120 wide then needs 30 + 120 + 2 = 152.
    paper_->setMinimumWidth(longest + option.rect.width() - field.width() + 2);
    paper_->setCurrentIndex(state_.chosenIndex());
    const std::optional<PageChoice>& offered = state_.page().choice;
    {
        // setChecked would otherwise emit toggled and reach state_.tick as if the operator had
        // clicked.
        const QSignalBlocker quietChoice(choice_);
        choice_->setText(offered ? qs(offered->caption) : QString());
        choice_->setChecked(offered && offered->ticked);
    }
    choice_->setVisible(offered.has_value());
    setWindowTitle(qs(state_.page().title));
    for (QPushButton* b : {copyPicture_, savePicture_}) b->setEnabled(state_.pictureAllowed());
    preview_->update();
}

// Draws on the printer as it is set up; the caller sets the paper beforehand.
void DeliveryNoteWindow::printOn(QPrinter& printer) const { drawPages(printer, {chosen()}, [](std::size_t) {}); }

void DeliveryNoteWindow::print() {
    // Set before the dialog is built, so that it opens on the chosen paper. The printer lives as
    // long as the window, and a cancelled dialog prints nothing.
    setPaper(*printer_, chosen());
    printer_->setFullPage(true);
    printer_->setDocName(windowTitle());
    QPrintDialog dialog(printer_, this);
    dialog.setWindowTitle("打印送货单");
    if (dialog.exec() == QDialog::Accepted) printOn(*printer_);
}

bool DeliveryNoteWindow::savePdf(const QString& path) {
    return savePagesAsPdfFile(runtime_, path, windowTitle().toStdString(), {chosen()}, [](std::size_t) {});
}

void DeliveryNoteWindow::askAndSavePdf() {
    const QString path = QFileDialog::getSaveFileName(
        this, "保存送货单", QDir(saveDialogFolder()).filePath(qs(state_.offeredName())), "PDF 文件 (*.pdf)");
    // The path is empty when the dialog was cancelled.
    if (path.isEmpty()) return;
    rememberSaveFolder(path);
    savePdf(QString::fromStdString(withSuffix(path.toStdString(), "pdf")));
}

}  // namespace songhuo
