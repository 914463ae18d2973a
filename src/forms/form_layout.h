// What the hosts read off a form alike, so that the Qt and the Win32
// windows lay it out by one rule: the client width, each control's place in
// the window, the stacking of the controls and the Tab chain.
#pragma once

#include <vector>

#include "forms/form.h"

namespace songhuo {

// The group box that holds the control; nullptr for a control of the window.
const ControlForm* parentOf(const WindowForm& form, const ControlForm& control);

// The control's stored rectangle in the window's client area: within its
// group box, moved by the box's own place.
Rect placeInWindow(const WindowForm& form, const ControlForm& control);

// The client width at which every control of the form shows: the stored
// width, widened where a control reaches beyond it.
int clientWidth(const WindowForm& form);

// The controls bottom to top: group boxes first, so that every control
// within one's rectangle stacks above it, child or not; then labels, then
// the boxes and buttons, so that no caption that overlaps a box hides it
// from the mouse. Timers are no controls of the screen and are left out.
std::vector<const ControlForm*> stackingOrder(const WindowForm& form);

// The controls that take the focus, by ascending tab-order number; equal
// numbers in the order of the form. The first one has the focus at first.
std::vector<const ControlForm*> tabChain(const WindowForm& form);

}  // namespace songhuo
