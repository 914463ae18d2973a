// The names that the customer box offers while the operator types: the
// customers that have a ledger and the registered member cards, held in
// memory so that no keystroke waits for the disk.
//
// A customer is found
//   - by any part of its name, Latin letters without regard to case
//     ("饭店" and "dong" find 东街饭店, "kfc" finds KFC);
//   - by pinyin, each character by its whole reading or any beginning of it,
//     initials included, from any character on ("djfd", "dongjie",
//     "dongjfd", "fandian" and "东jie" all find 东街饭店), ü typed as v or
//     u; blanks and punctuation of the name may be left out.
// A card is found by its beginning, and only when what is typed is all
// digits: the operator reads a card number off the card from its start.
//
// Best first: the name exactly as typed, then names that begin with it,
// then names whose pinyin begins with it, then names holding it further
// on, then names whose pinyin holds it further on; among equals the
// shorter name, then the order of code page 936 (for common characters
// the order of their pinyin).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/text.h"

namespace songhuo {

struct Choice {
    Text text;  // what goes into the box
    Text row;   // what the list shows: the customer, or the card and its holder
    friend bool operator==(const Choice&, const Choice&) = default;
};

struct Card {
    Text number;
    Text holder;
};

class NameIndex {
public:
    // A customer with a ledger; a name already there is kept once.
    void addCustomer(const Text& name);
    // Registered cards; a card already there takes the holder given last.
    void addCards(std::vector<Card> cards);
    void addCard(const Card& card) { addCards({card}); }

    // Whether a ledger of exactly this name is known.
    bool hasCustomer(const Text& name) const { return names_.contains(name); }
    std::size_t customerCount() const { return customers_.size(); }
    std::size_t cardCount() const { return cards_.size(); }

    // The best matches of the typed text, best first, at most limit of them;
    // none for the empty text.
    std::vector<Choice> match(const Text& typed, std::size_t limit) const;

private:
    // One character of a name as it is matched: itself (Latin letters in
    // lower case, full-width and marked ones as the plain letter) or its
    // spelling; blanks and punctuation may be passed over.
    struct Unit {
        char32_t c;
        bool skippable;
        std::string_view spelling;
    };
    struct Customer {
        Text name;
        std::uint32_t first, count;  // its units
        std::uint64_t letters;       // which ASCII letters and digits can match it
    };
    struct Ranked;

    void rankCustomers(const Text& text, const std::u32string& typed, std::vector<Ranked>& out) const;
    void rankCards(const Text& digits, std::size_t limit, std::vector<Ranked>& out) const;
    int rank(const Customer& customer, const Text& text, const std::u32string& typed, std::uint64_t letters) const;

    std::unordered_set<Text> names_;
    std::vector<Customer> customers_;
    std::vector<Unit> units_;
    std::vector<Card> cards_;  // by length, then byte order
    std::size_t longestCard_ = 0;
};

}  // namespace songhuo
