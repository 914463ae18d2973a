/*
 * Starts Winsock, resolves the computer's own host name to IPv4 addresses, and returns them sorted
 * without duplicates, loopback last; where a step fails, loopback alone is returned.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>

#include "phones/network_cards.h"

namespace songhuo {

// Windows gives every card's addresses for the computer's own name.
std::vector<std::string> networkCardAddresses() {
    std::vector<std::string> cards;
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) == 0) {
        char name[256] = {};
        addrinfo hints{};
        // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
        hints.ai_family = AF_INET;
        addrinfo* found = nullptr;
        if (gethostname(name, sizeof name) == 0 && getaddrinfo(name, nullptr, &hints, &found) == 0) {
            for (const addrinfo* a = found; a; a = a->ai_next) {
                char text[INET_ADDRSTRLEN] = {};
                const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
                if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) && std::string(text).rfind("127.", 0) != 0) {
                    cards.emplace_back(text);
                }
            }
            freeaddrinfo(found);
        }
        // Balances the successful WSAStartup, after the last Winsock call.
        WSACleanup();
    }
    std::sort(cards.begin(), cards.end());
    cards.erase(std::unique(cards.begin(), cards.end()), cards.end());
    cards.emplace_back("127.0.0.1");
    return cards;
}

}  // namespace songhuo
