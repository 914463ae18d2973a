// 导入…: the operator chooses a spreadsheet file (CSV), sees each row with
// what it will do or why it is refused, and imports the accepted rows
// together (导入) or nothing (取消).
#pragma once

#include "forms/form.h"

namespace songhuo {

class Runtime;

extern const WindowForm ImportWindow;

// From the main window's 导入…: the open dialog, then the preview, modal.
void importFromSpreadsheet(Runtime& rt);

void onImportWindowCreated(Runtime& rt);
void importAcceptedRows(Runtime& rt);
void cancelImport(Runtime& rt);

}  // namespace songhuo
