/*
 * Turns the GBK texts of the operations into the host's UTF-8 and back, and writes a point in time
 * as GBK text.
 */
#include "forms/runtime.h"

#include <cstdio>

#include "platform/numbers.h"

namespace songhuo {

int yearOf(const DateTime& t) { return t.year; }
int monthOf(const DateTime& t) { return t.month; }
int dayOf(const DateTime& t) { return t.day; }

Text dateTimeToText(const DateTime& t) {
    char clock[16];
    // The remainders keep each part to two digits, so the text always fits: " 14:03:09" takes 10
    // of the 16 bytes with its terminator.
    std::snprintf(clock, sizeof clock, " %02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return numberToText(std::int64_t{t.year}) + "年"_gbk + numberToText(std::int64_t{t.month}) + "月"_gbk +
           numberToText(std::int64_t{t.day}) + "日"_gbk + clock;
}

// Attached last, when every member is already initialised.
Runtime::Runtime(Host& host, Disk& disk) : host_(host), disk_(&disk) { host_.attach(*this); }

std::optional<Text> Runtime::getText(ControlId control) const { return encodeGbk(host_.text(control)); }

void Runtime::setText(ControlId control, const Text& text) { host_.setText(control, decodeGbk(text)); }

void Runtime::showMessage(const Text& text, int style, const Text& title) {
    host_.showMessage(decodeGbk(text), style, decodeGbk(title));
}

}  // namespace songhuo
