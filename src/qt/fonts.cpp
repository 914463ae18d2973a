/*
 * Turns LOGFONT descriptions into Qt fonts that can show Chinese. chineseFace asks fontconfig for
 * a face; installProgramFonts registers the answers as Qt substitutions for the Windows names and
 * sets the application font. fontOf starts from that application font and passes face names on
 * unchanged, relying on those substitutions, so installProgramFonts has to run first.
 */
#include "qt/fonts.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QFontDatabase>

#include <fontconfig/fontconfig.h>

namespace songhuo {
namespace {

constexpr int kDefaultPixelSize = 12;
constexpr int kGb2312CharSet = 134;

// The Windows faces of the Chinese editions, by the kind of face that
// stands in for each: the Song (Ming) faces are serif faces.
struct WindowsFace {
    const char* name;
    const char* generic;
};
constexpr WindowsFace kWindowsFaces[] = {
    {"宋体", "serif"}, {"新宋体", "serif"}, {"SimSun", "serif"}, {"NSimSun", "serif"},
    {"黑体", "sans-serif"}, {"SimHei", "sans-serif"},
};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Demands an exact match on zh-cn: a face that covers only another territory's Chinese, such as
// zh-tw, gives a different result and is refused.
bool coversSimplifiedChinese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) == FcLangEqual;
}

}  // namespace

QString chineseFace(const char* genericFamily) {
    Pattern wanted(FcPatternCreate());
    FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(genericFamily));
    FcPatternAddString(wanted.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8* family = nullptr;
    // fontconfig returns its nearest face even where none fits, so the coverage is checked here.
    // The family string belongs to the found pattern and is copied into the QString before that is
    // freed.
    if (!found || !coversSimplifiedChinese(found.get()) ||
        FcPatternGetString(found.get(), FC_FAMILY, 0, &family) != FcResultMatch) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}

void installProgramFonts() {
    for (const WindowsFace& face : kWindowsFaces) {
        const QString name = QString::fromUtf8(face.name);
        if (QFontDatabase::hasFamily(name)) continue;
        const QString standIn = chineseFace(face.generic);
        if (!standIn.isEmpty()) QFont::insertSubstitution(name, standIn);
    }
    QFont font(chineseFace("sans-serif"));
    font.setPixelSize(kDefaultPixelSize);
    QApplication::setFont(font);
}

QFont fontOf(const LogFont& lf) {
    QFont font = QApplication::font();
    if (!lf.faceName.empty()) {
        font.setFamily(QString::fromUtf8(lf.faceName.data(), static_cast<qsizetype>(lf.faceName.size())));
    } else if (lf.charSet == kGb2312CharSet) {
        font.setFamily(chineseFace("sans-serif"));
    }
    // The sign is dropped: -16 and 16 both give 16 pixels, while 0 keeps the application font's
    // size.
    if (lf.height != 0) font.setPixelSize(std::abs(lf.height));
    if (lf.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(lf.weight, 100, 900)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);
    // The high four bits hold the family, the low two the pitch: 0x31 gives the TypeWriter hint
    // and, below, a fixed pitch.
    switch (lf.pitchAndFamily & 0xF0) {
        case 0x10: font.setStyleHint(QFont::Serif); break;       // FF_ROMAN
        case 0x20: font.setStyleHint(QFont::SansSerif); break;   // FF_SWISS
        case 0x30: font.setStyleHint(QFont::TypeWriter); break;  // FF_MODERN
        default: break;
    }
    if ((lf.pitchAndFamily & 0x03) == 1) font.setFixedPitch(true);  // FIXED_PITCH
    return font;
}

}  // namespace songhuo
