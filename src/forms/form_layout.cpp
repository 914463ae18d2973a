/*
 * Reads a form's declared layout into answers in window coordinates and orderings. Positions
 * resolve through the parent group box, and the client width is built on those positions. The two
 * orderings hold pointers into the form's own controls, so they last only as long as that table
 * does.
 */
#include "forms/form_layout.h"

#include <algorithm>

namespace songhuo {
namespace {

// Room right of the outermost control, as on its left.
constexpr int kMargin = 16;

enum class Layer { GroupBoxes, Labels, Inputs };

Layer layerOf(ControlKind kind) {
    if (kind == ControlKind::GroupBox) return Layer::GroupBoxes;
    if (kind == ControlKind::Label) return Layer::Labels;
    return Layer::Inputs;
}

}  // namespace

const ControlForm* parentOf(const WindowForm& form, const ControlForm& c) {
    // A parent name that the form does not hold also gives nullptr, so such a control counts as
    // the window's own.
    return c.parent.empty() ? nullptr : form.find(c.parent);
}

Rect placeInWindow(const WindowForm& form, const ControlForm& c) {
    Rect r = c.stored;
    // One level only: the box's own stored place is taken as it stands. A control at left 8 in a
    // box at left 100 lands at 108.
    if (const ControlForm* parent = parentOf(form, c)) {
        r.left += parent->stored.left;
        r.top += parent->stored.top;
    }
    return r;
}

int clientWidth(const WindowForm& form) {
    int right = 0;
    for (const ControlForm& c : form.controls) {
        if (c.kind == ControlKind::Timer) continue;  // never shown
        const Rect r = placeInWindow(form, c);
        right = std::max(right, r.left + r.width);
    }
    // With a stored width of 400, a control ending at 410 gives 426, while one ending exactly at
    // 400 leaves the width at 400.
    return right > form.stored.width ? right + kMargin : form.stored.width;
}

std::vector<const ControlForm*> stackingOrder(const WindowForm& form) {
    std::vector<const ControlForm*> order;
    for (Layer layer : {Layer::GroupBoxes, Layer::Labels, Layer::Inputs}) {
        for (const ControlForm& c : form.controls) {
            if (c.kind != ControlKind::Timer && layerOf(c.kind) == layer) order.push_back(&c);
        }
    }
    return order;
}

std::vector<const ControlForm*> tabChain(const WindowForm& form) {
    std::vector<const ControlForm*> order;
    for (const ControlForm& c : form.controls) {
        if (c.tabOrder >= 0) order.push_back(&c);
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const ControlForm* a, const ControlForm* b) { return a->tabOrder < b->tabOrder; });
    return order;
}

}  // namespace songhuo
