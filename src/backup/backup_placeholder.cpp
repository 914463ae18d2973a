// Stands in for the backups until they are built: the button says so.
#include "backup/operations.h"
#include "platform/runtime.h"

namespace songhuo {

void backupNow(Runtime& rt) { rt.showMessage("备份功能尚未接入"_gbk, 0, "错误"_gbk); }

}  // namespace songhuo
