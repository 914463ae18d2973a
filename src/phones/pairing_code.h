// The pairing address a phone scans, and its QR code as the rows of a
// ControlKind::Squares control: http://ADDRESS:PORT/#pair=TOKEN, the token
// after the "#", which a browser never sends to any server.
#pragma once

#include <string>

namespace songhuo {

std::string pairingAddress(const std::string& address, int port, const std::string& token);
// The QR code of the text (error correction M, qrcodegen), with its quiet
// zone of four white modules: rows of 1 and 0, LF between them.
std::string qrCodeRows(const std::string& text);

}  // namespace songhuo
