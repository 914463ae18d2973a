// A printed page as every host draws it alike: texts and lines placed in
// millimetres on a sheet of paper, computed once below the windows, so that
// a host only scales the items to its device (a preview, a printer, a PDF).
// Texts are Unicode (UTF-8), as everything that crosses the host seam.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace songhuo {

// The sheets a page can be laid out for.
enum class Paper {
    Form241x140,  // 241 x 140 mm: half of the 241 x 280 mm continuous form of dot-matrix printers
    A5Landscape,  // 210 x 148 mm
    A4Portrait,   // 210 x 297 mm
    A4Landscape,  // 297 x 210 mm: a report whose columns need the width
};

enum class Align { Left, Center, Right };

struct PageItem {
    enum class Kind { Text, Line };
    Kind kind = Kind::Text;
    // A text's box, its top left corner and size; a line from (x, y) to
    // (x + width, y + height), so one of them is 0.
    double x = 0, y = 0, width = 0, height = 0;
    std::string text;      // UTF-8; a text item only
    double points = 10;    // the font's size in points
    bool bold = false;
    Align align = Align::Left;  // within the box; vertically centred
    double lineWidth = 0.3;     // millimetres; a line only
};

struct PageLayout {
    Paper paper = Paper::Form241x140;
    std::string paperName;  // as the paper choice shows it: 241×140毫米（针式打印纸半张）
    double width = 0, height = 0;  // the sheet, millimetres, as it lies (landscape: width > height)
    std::vector<PageItem> items;
};

// A box to tick that the preview offers beside the papers, changing what
// the page holds: its caption, whether it is ticked, and what the operator's
// ticking or clearing it does (the page is then shown again, laid out anew).
struct PageChoice {
    std::string caption;
    bool ticked = false;
    std::function<void(bool ticked)> changed;
};

// A document of one page offered on several papers: the preview lets the
// operator choose, and prints or saves the page laid out for that paper.
struct PrintedPage {
    std::string title;     // the preview's title: 送货单 000001
    std::string fileName;  // offered by the PDF save dialog: 送货单-000001.pdf
    std::vector<PageLayout> papers;
    std::optional<PageChoice> choice;
};

}  // namespace songhuo
