// What the report windows and the delivery note's preview do alike with the
// system's dialogs and printers: the save dialog, writing a file whole,
// the print dialog, saving as PDF through the system's PDF printer, and
// telling the operator why a save failed.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace songhuo {

class Runtime;

// The system's PDF printer (Microsoft Print to PDF), empty where it has none.
std::wstring findPdfPrinter();
// For the tests of the windows in both states a system can be in: from now
// on findPdfPrinter gives this name ("" for none) without asking the
// system; nothing: the system's own answer again.
void pretendPdfPrinter(std::optional<std::wstring> name);

// Writes bytes to path whole or not at all: into a new file beside it,
// flushed, then renamed over it. 0 on success, else the system's error.
DWORD saveWholeFile(const std::wstring& path, std::string_view bytes);

// The "错误" message of a save that failed with the system's error.
void tellSaveFailed(Runtime& rt, const std::wstring& path, DWORD error);

// The system's save dialog, in the documents folder, offering the name;
// the path chosen with the suffix added where the name typed lacks it, or
// nothing where the operator cancelled.
std::optional<std::wstring> askWhereToSave(HWND owner, std::string_view title, std::string_view filesName,
                                           std::string_view suffix, std::string_view offeredName);
// The system's open dialog: the file chosen, or nothing where cancelled.
std::optional<std::wstring> askWhichToOpen(HWND owner, std::string_view title, std::string_view kind,
                                          std::string_view pattern);
// The system's dialog for choosing a folder, in the documents folder: the
// folder chosen, or nothing where cancelled.
std::optional<std::wstring> askWhichFolder(HWND owner, std::string_view title);

// Draws the document on a printer's device context, as one print job sent
// to output where it is not empty (a file); the job's number, 0 where it
// failed.
using PrintJob = std::function<int(HDC dc, const std::wstring& output)>;

// The system's print dialog, with the printer's settings where there are
// any; then the job on the printer chosen, and failed told where it fails.
// A system without a printer has no dialog: the operator is told. True
// where the job was printed.
bool printThroughDialog(Runtime& rt, HWND owner, const std::vector<BYTE>& settings, const PrintJob& print,
                        std::string_view failed);

// The PDF printer writes the file itself, once the spooler has the job:
// into a new file beside path, renamed over it once the job has left the
// queue. 0 on success, else the system's error.
DWORD printToPdf(const std::wstring& pdfPrinter, const std::vector<BYTE>& settings, const std::wstring& path,
                 const PrintJob& print);

}  // namespace songhuo
