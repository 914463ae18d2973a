// The addresses of this computer's own network cards that phones on the
// shop's network may reach it at: IPv4, of the cards that are up, the
// loopback address last (for trying the page on this computer). The server
// listens on the one the operator chooses, never on every address at once.
#pragma once

#include <string>
#include <vector>

namespace songhuo {

std::vector<std::string> networkCardAddresses();

}  // namespace songhuo
