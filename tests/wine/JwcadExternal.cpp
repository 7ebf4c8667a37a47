// Starts a batch file as Jw_cad's external transformation starts it, for the
// Windows programs' runs under Wine: through cmd.exe, in the current folder,
// with the texts the user typed appended unquoted, each followed by one
// blank; waits for it to end and ends with its exit code.
//   JwcadExternal BATCH [TEXT ...]
// cmd.exe therefore splits and interprets the texts exactly as it does for a
// Jw_cad user, which no quoting by a shell in between may change.
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  std::wstring line = L"cmd.exe /c ";
  for (int i = 1; i < argc; ++i) {
    line += argv[i];
    line += L' ';
  }
  STARTUPINFOW start = {};
  start.cb = sizeof start;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process)) return 3;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}
