/*
 * Makes the address a phone scans and draws a text as a QR code in rows of digits.
 */
#include "phones/pairing_code.h"

#include <qrcodegen.hpp>

namespace songhuo {

std::string pairingAddress(const std::string& address, int port, const std::string& token) {
    return "http://" + address + ":" + std::to_string(port) + "/#pair=" + token;
}

std::string qrCodeRows(const std::string& text) {
    const qrcodegen::QrCode qr = qrcodegen::QrCode::encodeText(text.c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
    constexpr int kQuiet = 4;
    std::string rows;
    for (int y = -kQuiet; y < qr.getSize() + kQuiet; ++y) {
        if (!rows.empty()) rows += '\n';
        // getModule answers false outside the symbol, so negative coordinates draw the quiet zone;
        // 21 modules give 29 rows of 29.
        for (int x = -kQuiet; x < qr.getSize() + kQuiet; ++x) rows += qr.getModule(x, y) ? '1' : '0';
    }
    return rows;
}

}  // namespace songhuo
