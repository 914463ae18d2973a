#include "lookup/name_index.h"

#include <algorithm>

#include "lookup/spelling.h"

namespace songhuo {
namespace {

// The tiers of a match, best first.
enum Tier : int {
    kExact,          // byte for byte
    kExactFolded,    // but for letter case or full-width letters
    kPrefix,         // the name begins with the typed text
    kSpelledPrefix,  // its pinyin begins with it
    kInside,         // it stands further on in the name
    kSpelledInside,  // in the pinyin further on
    kNoMatch,
};

bool isHanRange(char32_t c) { return c >= 0x2E80 && c < 0xFF00; }

// Latin letters in lower case; full-width letters and digits and Latin
// letters with marks as the plain ASCII ones.
char32_t fold(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
    if (c < 0x80 || isHanRange(c)) return c;
    const std::string_view plain = spellingOf(c);
    return plain.size() == 1 ? static_cast<char32_t>(plain[0]) : c;
}

std::u32string foldedCharacters(const Text& gbk) {
    const std::string utf8 = decodeGbk(gbk);
    std::u32string out;
    // decodeGbk gives well-formed UTF-8 of the Basic Multilingual Plane.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : 3;
        char32_t c = n == 1 ? b : n == 2 ? b & 0x1F : b & 0x0F;
        for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) c = c << 6 | (utf8[i + k] & 0x3F);
        out.push_back(fold(c));
        i += n;
    }
    return out;
}

// One bit per ASCII letter and digit, and one for every other character.
std::uint64_t letterBit(char32_t c) {
    if (c >= 'a' && c <= 'z') return std::uint64_t{1} << (c - 'a');
    if (c >= '0' && c <= '9') return std::uint64_t{1} << (26 + c - '0');
    return std::uint64_t{1} << 36;
}

bool spellsAs(char32_t typed, char spelled) {
    return typed == static_cast<char32_t>(spelled) || (spelled == 'v' && typed == 'u');
}

bool isDigits(std::u32string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char32_t c) { return c >= '0' && c <= '9'; });
}

// Longest typed text matched by pinyin: a position per bit.
constexpr std::size_t kSpelledLimit = 63;

}  // namespace

struct NameIndex::Ranked {
    int tier;
    std::size_t length;
    const Text* text;
    const Text* holder;  // cards only

    bool operator<(const Ranked& o) const {
        if (tier != o.tier) return tier < o.tier;
        if (length != o.length) return length < o.length;
        return *text < *o.text;
    }
};

void NameIndex::addCustomer(const Text& name) {
    if (name.empty() || !names_.insert(name).second) return;
    Customer customer{name, static_cast<std::uint32_t>(units_.size()), 0, 0};
    for (char32_t c : foldedCharacters(name)) {
        const std::string_view spelling = isHanRange(c) ? spellingOf(c) : std::string_view();
        // Blanks and punctuation, and characters without a known reading
        // (no one can type those in pinyin), may be passed over.
        const bool skippable = isBlankOrPunctuation(c) || (c >= 0x80 && isHanRange(c) && spelling.empty());
        units_.push_back({c, skippable, spelling});
        customer.letters |= letterBit(c);
        for (char s : spelling) {
            customer.letters |= letterBit(static_cast<char32_t>(s)) | (s == 'v' ? letterBit('u') : 0);
        }
        ++customer.count;
    }
    customers_.push_back(std::move(customer));
}

void NameIndex::addCards(std::vector<Card> cards) {
    const auto order = [](const Card& a, const Card& b) {
        return a.number.size() != b.number.size() ? a.number.size() < b.number.size() : a.number < b.number;
    };
    if (cards.size() == 1 && !cards_.empty()) {
        // One registration: into its place, without sorting them all again.
        auto at = std::lower_bound(cards_.begin(), cards_.end(), cards[0], order);
        if (at != cards_.end() && at->number == cards[0].number) {
            at->holder = cards[0].holder;
        } else {
            longestCard_ = std::max(longestCard_, cards[0].number.size());
            cards_.insert(at, std::move(cards[0]));
        }
        return;
    }
    for (const Card& card : cards) longestCard_ = std::max(longestCard_, card.number.size());
    if (cards_.empty()) {
        cards_ = std::move(cards);
    } else {
        cards_.insert(cards_.end(), std::make_move_iterator(cards.begin()), std::make_move_iterator(cards.end()));
    }
    // The last of a card's entries counts. Cards are mostly registered in
    // the order of their numbers, so they often come sorted already.
    if (!std::is_sorted(cards_.begin(), cards_.end(), order)) std::stable_sort(cards_.begin(), cards_.end(), order);
    const auto same = [](const Card& a, const Card& b) { return a.number == b.number; };
    if (std::adjacent_find(cards_.begin(), cards_.end(), same) == cards_.end()) return;
    std::vector<Card> kept;
    kept.reserve(cards_.size());
    for (Card& card : cards_) {
        if (!kept.empty() && kept.back().number == card.number) {
            kept.back() = std::move(card);
        } else {
            kept.push_back(std::move(card));
        }
    }
    cards_ = std::move(kept);
}

int NameIndex::rank(const Customer& customer, const Text& text, const std::u32string& typed,
                    std::uint64_t letters) const {
    if ((letters & ~customer.letters) != 0) return kNoMatch;
    const Unit* units = units_.data() + customer.first;
    const std::size_t n = customer.count, m = typed.size();

    // The characters themselves.
    int literal = kNoMatch;
    const auto same = [](const Unit& u, char32_t c) { return u.c == c; };
    const Unit* at = std::search(units, units + n, typed.begin(), typed.end(), same);
    if (at == units) {
        literal = n != m ? kPrefix : customer.name == text ? kExact : kExactFolded;
    } else if (at != units + n) {
        literal = kInside;
    }
    if (literal <= kPrefix || m > kSpelledLimit) return literal;

    // Pinyin: the positions of the typed text that the units so far can
    // have reached, one bit each; the text is matched once bit m is set.
    const std::uint64_t done = std::uint64_t{1} << m;
    const auto spelled = [&](bool fromStart) {
        std::uint64_t reached = fromStart ? 1 : 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!fromStart && i > 0) reached |= 1;  // a match may start at any character
            const Unit& u = units[i];
            std::uint64_t next = u.skippable ? reached : 0;
            for (std::uint64_t left = reached; left != 0; left &= left - 1) {
                const auto p = static_cast<std::size_t>(__builtin_ctzll(left));
                if (p == m) continue;
                if (typed[p] == u.c) next |= std::uint64_t{2} << p;
                const std::string_view sp = u.spelling;
                for (std::size_t k = 0; k < sp.size() && p + k < m && spellsAs(typed[p + k], sp[k]); ++k) {
                    next |= std::uint64_t{2} << (p + k);
                }
            }
            reached = next | (reached & done);
            if (reached & done) return true;
            if (fromStart && reached == 0) return false;
        }
        return false;
    };
    if (spelled(true)) return kSpelledPrefix;
    if (literal == kInside) return kInside;
    return spelled(false) ? kSpelledInside : kNoMatch;
}

void NameIndex::rankCustomers(const Text& text, const std::u32string& typed, std::vector<Ranked>& out) const {
    std::uint64_t letters = 0;
    for (char32_t c : typed) letters |= letterBit(c);
    for (const Customer& customer : customers_) {
        const int tier = rank(customer, text, typed, letters);
        if (tier != kNoMatch) out.push_back({tier, customer.count, &customer.name, nullptr});
    }
}

// Within one length the cards stand in the order they are shown in, so no
// more than limit of each length can be among the best.
void NameIndex::rankCards(const Text& typed, std::size_t limit, std::vector<Ranked>& out) const {
    for (std::size_t length = typed.size(); length <= longestCard_; ++length) {
        auto at = std::lower_bound(cards_.begin(), cards_.end(), typed, [length](const Card& card, const Text& t) {
            return card.number.size() != length ? card.number.size() < length : card.number < t;
        });
        for (std::size_t taken = 0; taken < limit && at != cards_.end() && at->number.size() == length &&
                                    at->number.starts_with(typed);
             ++at, ++taken) {
            out.push_back({length == typed.size() ? kExact : kPrefix, length, &at->number, &at->holder});
        }
    }
}

std::vector<Choice> NameIndex::match(const Text& typed, std::size_t limit) const {
    const std::u32string folded = foldedCharacters(typed);
    if (folded.empty() || limit == 0) return {};
    std::vector<Ranked> ranked;
    rankCustomers(typed, folded, ranked);
    if (isDigits(folded)) rankCards(Text(folded.begin(), folded.end()), limit, ranked);
    const auto shown = std::min(limit, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown), ranked.end());
    std::vector<Choice> choices;
    for (std::size_t i = 0; i < shown; ++i) {
        const Ranked& r = ranked[i];
        choices.push_back({*r.text, r.holder && !r.holder->empty() ? *r.text + "  " + *r.holder : *r.text});
    }
    return choices;
}

}  // namespace songhuo
