// The system's open dialog and nothing of the program: the name room the program gives it, the
// user's thread typing the name given on the command line and pressing OK. It prints what the
// dialog gave back, so that a test can tell the system's own limits from the program's.
#include "Native.h"
#include "User.h"
#include "WindowText.h"

#include <commdlg.h>

#include <cstdio>
#include <vector>

namespace {

// Said and ended at once: the system's debugger would otherwise hold the process open.
LONG WINAPI Died(EXCEPTION_POINTERS* Failure)
{
    const EXCEPTION_RECORD& Record = *Failure->ExceptionRecord;
    std::printf("died %lu %p\n", Record.ExceptionCode, Record.ExceptionAddress);
    TerminateProcess(GetCurrentProcess(), Record.ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int Argc, char** Argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetUnhandledExceptionFilter(Died);
    if (Argc != 2) {
        std::fprintf(stderr, "usage: bare_dialog NAME\n");
        return 2;
    }
    std::vector<wchar_t> Name(Win32::DialogNameRoom, L'\0');
    const wchar_t Filter[] = L"All Files(*.*)\0*.*\0";
    OPENFILENAMEW Dialog{};
    Dialog.lStructSize = sizeof Dialog;
    Dialog.lpstrFilter = Filter;
    Dialog.lpstrFile = Name.data();
    Dialog.nMaxFile = static_cast<DWORD>(Name.size());
    Dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    TUser User;
    User.WillType(Argv[1]);
    if (GetOpenFileNameW(&Dialog))
        std::printf("accepted %s\n", Utf8(Name.data()).c_str());
    else if (const DWORD Failure = CommDlgExtendedError())
        std::printf("failed %lu\n", Failure);
    else
        std::printf("cancelled\n");
    return 0;
}
