/*
 * Puts the system's file, folder and print dialogs, file writing and printing behind plain
 * functions. Saving bytes and printing to PDF share one pattern: newFileBeside makes an empty file
 * in the target's folder, the content goes into it, and a move puts it in the target's place, so a
 * failure before the move leaves the old file as it was. The asking functions give back a path or
 * nothing. The two saving functions give back a system error code, 0 for success, which
 * tellSaveFailed can turn into a message.
 */
#include "win32/print_and_save.h"

#include <objbase.h>  // before commdlg.h: the print dialog's COM types
#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <winspool.h>

#include <cstring>

#include "forms/runtime.h"
#include "statement/statement_view.h"
#include "win32/wide_text.h"

namespace songhuo {
namespace {

SaveFailure saveFailureOf(DWORD error) {
    switch (error) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_WRITE_PROTECT: return SaveFailure::NoPermission;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
        case ERROR_INVALID_NAME:
        case ERROR_FILE_NOT_FOUND: return SaveFailure::CannotCreate;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_WRITE_FAULT: return SaveFailure::WriteFailed;
        default: return SaveFailure::Other;
    }
}

std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    // Without a slash the folder is the current one. A slash at the very start is kept, so
    // "/a.pdf" gives "/" and not an empty name.
    return slash == std::wstring::npos ? L"." : path.substr(0, slash == 0 ? 1 : slash);
}

std::wstring fileNameOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// A new empty file beside path, for the whole of it to be written first.
DWORD newFileBeside(const std::wstring& path, std::wstring& temporary) {
    wchar_t name[MAX_PATH + 1] = {};
    // With 0 as its number the call also creates the file, which reserves the name. The target's
    // own folder is used so that the later move can be a rename and not a copy between volumes.
    if (GetTempFileNameW(folderOf(path).c_str(), L"shd", 0, name) == 0) return GetLastError();
    temporary = name;
    return 0;
}

std::wstring documentsFolder() {
    PWSTR folder = nullptr;
    std::wstring path;
    // The system allocates the string, so it is copied first and then freed; freeing null does
    // nothing.
    if (SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &folder) == S_OK) path = folder;
    CoTaskMemFree(folder);
    return path;
}

// Until the spooler has finished the job, up to a minute.
void waitForJob(const std::wstring& printerName, int job) {
    HANDLE printer = nullptr;
    std::wstring name = printerName;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return;
    for (int i = 0; i < 600; ++i) {
        DWORD needed = 0;
        // Asked for no bytes, a job still queued answers that it needs more.
        GetJobW(printer, static_cast<DWORD>(job), 1, nullptr, 0, &needed);
        // Any other error is taken to mean that the job has left the queue.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        Sleep(100);
    }
    ClosePrinter(printer);
}

}  // namespace

namespace {
std::optional<std::wstring>& pretendedPdfPrinter() {
    static std::optional<std::wstring> name;
    return name;
}
}  // namespace

void pretendPdfPrinter(std::optional<std::wstring> name) { pretendedPdfPrinter() = std::move(name); }

std::wstring findPdfPrinter() {
    // An empty name still counts as set and stands for a system without the printer; a missing
    // value lets the system be asked.
    if (pretendedPdfPrinter()) return *pretendedPdfPrinter();
    DWORD needed = 0, count = 0;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    // The first call has no buffer and just tells the size needed; 0 means there is nothing to
    // list.
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0) return {};
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count)) return {};
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (printers[i].pPrinterName && std::wstring_view(printers[i].pPrinterName) == L"Microsoft Print to PDF") {
            // pPrinterName points into buffer, so the name is copied into the returned string
            // before buffer goes.
            return printers[i].pPrinterName;
        }
    }
    return {};
}

DWORD saveWholeFile(const std::wstring& path, std::string_view bytes) {
    std::wstring temporary;
    if (const DWORD error = newFileBeside(path, temporary)) return error;
    // newFileBeside has already created the file, which is why it is opened as existing. The share
    // mode of 0 keeps others from opening it during the writing, and it has to be closed again
    // before the move.
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    DWORD error = 0;
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
    } else {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
            written != bytes.size() || !FlushFileBuffers(file)) {
            // Read before CloseHandle, which could replace it. A short write may come without an
            // error, and 0 would pass for success, so one is supplied.
            error = GetLastError();
            if (error == 0) error = ERROR_WRITE_FAULT;
        }
        CloseHandle(file);
    }
    if (error == 0 &&
        !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != 0) DeleteFileW(temporary.c_str());
    return error;
}

void tellSaveFailed(Runtime& rt, const std::wstring& path, DWORD error) {
    rt.host().showMessage(saveFailedMessage(narrow(fileNameOf(path)), saveFailureOf(error)), 0, "错误");
}



namespace {

// What the save and the open dialog share: the owner, the title, the
// files offered, the name typed (into name, which it fills) and the
// documents folder to start in.
struct FileDialog {
    // dialog holds pointers into this object's own strings, so an instance has to stay where it
    // was made: a copy's dialog would still point into the first one.
    FileDialog(HWND owner, std::string_view title, std::wstring filter, std::string_view offeredName)
        : filter_(std::move(filter)), name_(widen(offeredName)), folder_(documentsFolder()), caption_(widen(title)) {
        // The dialog writes the chosen path into this buffer, so it gets its full size before its
        // address is taken; the offered name stays at the front.
        name_.resize(32768, L'\0');
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = filter_.c_str();
        dialog.lpstrFile = name_.data();
        dialog.nMaxFile = static_cast<DWORD>(name_.size());
        dialog.lpstrInitialDir = folder_.empty() ? nullptr : folder_.c_str();
        dialog.lpstrTitle = caption_.c_str();
        dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    }
    std::wstring chosen() const { return name_.c_str(); }

    OPENFILENAMEW dialog{};

private:
    std::wstring filter_, name_, folder_, caption_;
};

}  // namespace

std::optional<std::wstring> askWhereToSave(HWND owner, std::string_view title, std::string_view filesName,
                                           std::string_view suffix, std::string_view offeredName) {
    // A filter is pairs of null-ended strings closed by one more null: "PDF" and "pdf" give "PDF
    // (*.pdf)", "*.pdf" and the closing null. The nulls are added as characters, since a literal
    // would be cut at them.
    FileDialog d(owner, title,
                 widen(std::string(filesName) + " (*." + std::string(suffix) + ")") + L'\0' + L"*." + widen(suffix) +
                     L'\0' + L'\0',
                 offeredName);
    // Kept in a variable because lpstrDefExt has to stay valid until the dialog returns.
    const std::wstring extension = widen(suffix);
    d.dialog.lpstrDefExt = extension.c_str();
    d.dialog.Flags |= OFN_OVERWRITEPROMPT;
    if (!GetSaveFileNameW(&d.dialog)) return std::nullopt;
    return widen(withSuffix(narrow(d.chosen()), suffix));
}

std::optional<std::wstring> askWhichToOpen(HWND owner, std::string_view title, std::string_view kind,
                                          std::string_view pattern) {
    FileDialog d(owner, title,
                 widen(std::string(kind) + " (" + std::string(pattern) + ")") + L'\0' + widen(pattern) + L'\0' +
                     L"所有文件 (*.*)" + L'\0' + L"*.*" + L'\0' + L'\0',
                 "");
    d.dialog.Flags |= OFN_FILEMUSTEXIST;
    if (!GetOpenFileNameW(&d.dialog)) return std::nullopt;
    return d.chosen();
}

std::optional<std::wstring> askWhichFolder(HWND owner, std::string_view title) {
    // The dialog is a COM object: the thread's apartment is entered for it
    // (and left again), or the one it is in already taken as it is.
    const HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    std::optional<std::wstring> chosen;
    IFileOpenDialog* dialog = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
        dialog->SetTitle(widen(title).c_str());
        IShellItem* start = nullptr;
        const std::wstring documents = documentsFolder();
        if (!documents.empty() &&
            SUCCEEDED(SHCreateItemFromParsingName(documents.c_str(), nullptr, IID_PPV_ARGS(&start)))) {
            dialog->SetFolder(start);
            start->Release();
        }
        IShellItem* result = nullptr;
        // Cancelling makes Show fail, so it ends as nothing chosen.
        if (SUCCEEDED(dialog->Show(owner)) && SUCCEEDED(dialog->GetResult(&result))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(result->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path) chosen = path;
            CoTaskMemFree(path);
            result->Release();
        }
        dialog->Release();
    }
    // Comes after the dialog's release. S_FALSE, for an apartment already entered, counts as
    // success and needs its own leaving; a failed entry must not be matched by one.
    if (SUCCEEDED(apartment)) CoUninitialize();
    return chosen;
}

bool printThroughDialog(Runtime& rt, HWND owner, const std::vector<BYTE>& settings, const PrintJob& print,
                        std::string_view failed) {
    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_NOCURRENTPAGE | PD_USEDEVMODECOPIESANDCOLLATE;
    dialog.nStartPage = START_PAGE_GENERAL;
    // The settings are copied into a movable block because the dialog works with such a handle and
    // may replace it; an empty vector leaves the choice to the dialog.
    if (!settings.empty()) {
        dialog.hDevMode = GlobalAlloc(GMEM_MOVEABLE, settings.size());
        if (void* mode = dialog.hDevMode ? GlobalLock(dialog.hDevMode) : nullptr) {
            std::memcpy(mode, settings.data(), settings.size());
            GlobalUnlock(dialog.hDevMode);
        }
    }
    const HRESULT result = PrintDlgExW(&dialog);
    bool printed = false;
    // S_OK covers closing the dialog without printing too, so dwResultAction decides.
    if (result == S_OK && dialog.dwResultAction == PD_RESULT_PRINT && dialog.hDC) {
        printed = print(dialog.hDC, {}) != 0;
        if (!printed) rt.host().showMessage(failed, 0, "错误");
    } else if (result != S_OK || (dialog.dwResultAction == PD_RESULT_CANCEL && CommDlgExtendedError() != 0)) {
        // No dialog to be had: on a system without any printer.
        rt.host().showMessage("本机没有可用的打印机。", 0, "错误");
    }
    // The handles are read back from dialog here, as it may have filled them in or exchanged them,
    // and they are freed whether or not anything was printed.
    if (dialog.hDC) DeleteDC(dialog.hDC);
    if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
    if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
    return printed;
}

DWORD printToPdf(const std::wstring& pdfPrinter, const std::vector<BYTE>& settings, const std::wstring& path,
                 const PrintJob& print) {
    std::wstring temporary;
    // Without a printer name it ends here, before a file is created.
    DWORD error = pdfPrinter.empty() ? ERROR_INVALID_PRINTER_NAME : newFileBeside(path, temporary);
    if (error != 0) return error;
    HDC dc = CreateDCW(L"WINSPOOL", pdfPrinter.c_str(), nullptr,
                       settings.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(settings.data()));
    const int job = dc ? print(dc, temporary) : 0;
    // The error is read before DeleteDC can change it; 0 would pass for success, so a write fault
    // takes its place.
    if (job <= 0) error = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    if (dc) DeleteDC(dc);
    // A job number means that the spooler has the document, not that the file is complete. The
    // printer writes it afterwards, and moving it at once could take away an unfinished one.
    if (job > 0) waitForJob(pdfPrinter, job);
    if (error == 0 &&
        !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != 0) DeleteFileW(temporary.c_str());
    return error;
}

}  // namespace songhuo
