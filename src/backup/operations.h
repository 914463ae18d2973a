// Backups of the data folder.
#pragma once

namespace songhuo {

class Runtime;

// Writes a backup of every data file at once.
void backupNow(Runtime& rt);

}  // namespace songhuo
