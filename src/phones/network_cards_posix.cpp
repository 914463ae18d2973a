/*
 * Walks the system's interface list and returns the IPv4 addresses of interfaces that are up,
 * sorted, with loopback put last by hand.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

#include "phones/network_cards.h"

namespace songhuo {

std::vector<std::string> networkCardAddresses() {
    std::vector<std::string> cards;
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) == 0) {
        for (const ifaddrs* a = all; a; a = a->ifa_next) {
            // An interface can have no address at all, so the null test must come before the
            // family is read.
            if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) continue;
            if (a->ifa_flags & IFF_LOOPBACK) continue;
            char text[INET_ADDRSTRLEN] = {};
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
            if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) cards.emplace_back(text);
        }
        freeifaddrs(all);
    }
    std::sort(cards.begin(), cards.end());
    // unique drops only neighbouring duplicates, hence the sort first.
    cards.erase(std::unique(cards.begin(), cards.end()), cards.end());
    cards.emplace_back("127.0.0.1");
    return cards;
}

}  // namespace songhuo
