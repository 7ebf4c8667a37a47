// Stands in for Jw_cad in the Windows programs' runs under Wine: notes how it
// was started (its command line and working folder, one UTF-8 line) in a file
// of its own, "started-<process id>.txt" beside it, and ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t exe[MAX_PATH + 1] = {};
  wchar_t cwd[MAX_PATH + 1] = {};
  if (!GetModuleFileNameW(nullptr, exe, MAX_PATH) || !GetCurrentDirectoryW(MAX_PATH, cwd)) return 1;
  std::wstring note = exe;
  note = note.substr(0, note.find_last_of(L'\\') + 1) + L"started-" + std::to_wstring(GetCurrentProcessId()) +
         L".txt";
  const std::wstring line = std::wstring(GetCommandLineW()) + L"\t" + cwd + L"\n";
  const int n = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr,
                                    nullptr);
  std::string utf8(static_cast<size_t>(n > 0 ? n : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), utf8.data(), n, nullptr, nullptr);
  HANDLE h = CreateFileW(note.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  const BOOL ok = WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(h);
  return ok ? 0 : 1;
}
