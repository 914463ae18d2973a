// 手机…: the window where the operator turns the phones' server on and off,
// chooses the address the phones reach it at (one of this computer's own
// network cards) and its port, shows the QR code a new phone scans to pair,
// and approves each phone paired (a role: 送货员 or 老板) or revokes it.
// Its behaviour is here, below the hosts, which only draw it.
#pragma once

#include <cstdint>

#include "forms/form.h"

namespace songhuo {

class Runtime;

extern const WindowForm PhonesWindow;

// 手机… in the main window: the window, modal.
void openPhonesWindow(Runtime& rt);

void onPhonesWindowCreated(Runtime& rt);
void onPhonesWindowCloseRequest(Runtime& rt);
// The address box offers the network cards' addresses under it.
void phonesAddressChanged(Runtime& rt);
void phonesAddressChosen(Runtime& rt, int row);
void phonesAddressKeyDown(Runtime& rt, std::int32_t key, std::int32_t shift);
// 开启 and 关闭: the server on at the address and port, kept on across
// restarts, or off.
void phonesTurnOn(Runtime& rt);
void phonesTurnOff(Runtime& rt);
// 新配对码: a new pairing token in the QR code; the one before is void.
void phonesNewCode(Runtime& rt);
// The phone of the number in 编辑框4 approved as 送货员 or 老板, or revoked.
void phonesApproveDriver(Runtime& rt);
void phonesApproveOwner(Runtime& rt);
void phonesRevoke(Runtime& rt);

}  // namespace songhuo
