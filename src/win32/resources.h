// Resource ids shared by the program's .rc file and its code.
#pragma once

#define SONGHUO_ICON 1
