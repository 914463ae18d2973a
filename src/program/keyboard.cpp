// The keyboard flow: Enter leads the operator from box to box and, at the
// end of a chain, runs the operation the chain feeds. Any other key keeps
// its ordinary effect in the box and nothing more.
#include "delivery/customer_box.h"
#include "delivery/operations.h"
#include "forms/choice_list.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "membership/operations.h"
#include "program/customer_list.h"
#include "program/handlers.h"

namespace songhuo {

using namespace main_window;

// The login: Enter in the password box logs in, as 登陆 does.
void passwordKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) checkLoginPassword(rt);
}

// Registration: card, name, phone, opening points, remarks, then addMember.
void cardKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(编辑框10);
}

void nameKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(编辑框11);
}

void phoneKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(编辑框12);
}

void pointsKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) rt.setFocus(编辑框14);
}

void remarksKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) addMember(rt);
}

// Delivery: the customer, then the day's record on the way to the quantity,
// whatever the query found; Enter there records the delivery. While the list
// of names is up under the customer box, its keys act on the list first.
void customerKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    customerBoxKey(rt, {编辑框1, enterCustomer}, key);
}

void quantityKeyDown(Runtime& rt, std::int32_t key, std::int32_t) {
    if (key == kEnterKey) deliverQuantity(rt);
}

void quantityChanged(Runtime& rt) { followQuantity(rt); }

}  // namespace songhuo
