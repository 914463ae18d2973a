// What an input method does when the operator commits Chinese text: each
// character, as a WM_CHAR, to the control that has the keyboard focus in
// the foreground window. The end-to-end drive types Chinese through it, as
// xdotool's way (a spare key mapped to the character for the moment of the
// key) races with Wine's reading of the keyboard map.
//   songhuo_ime_commit.exe TEXT
#include <windows.h>
#include <shellapi.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args || count != 2) return 2;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND foreground = GetForegroundWindow();
    if (!foreground || !GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info) || !info.hwndFocus) {
        return 1;
    }
    for (const wchar_t* c = args[1]; *c; ++c) {
        // Sent, not posted: each is taken before the next, and before this ends.
        SendMessageW(info.hwndFocus, WM_CHAR, *c, 1);
    }
    LocalFree(args);
    return 0;
}
