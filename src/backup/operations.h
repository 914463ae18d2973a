// The backup operations: the day's backup after the login, and the one the
// operator asks for with the button 立即备份.
#pragma once

namespace songhuo {

class Runtime;

// Backs up the data folder at once, replacing an archive made earlier the
// same day, and tells the operator where the archive went.
void backupNow(Runtime& rt);
// Backs up the data folder unless today's archive is there already; says
// nothing unless the backup fails.
void backupIfDue(Runtime& rt);

}  // namespace songhuo
