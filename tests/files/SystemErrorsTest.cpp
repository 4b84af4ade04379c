// The errno of a failed file call becomes the Windows system error code of the same meaning.
#include "SystemErrors.h"
#include "CaseName.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <set>

namespace {

// One errno with the Windows code it must become and the text an EInOutError of that code must
// show.
struct TErrnoCase {
    const char* Name;
    int Errno;
    int Code;
    const char* Message;
};

void PrintTo(const TErrnoCase& Case, std::ostream* Out)
{
    *Out << Case.Name;
}

// Different errnos may share a code: a full disk and a reached quota both give 112. An errno
// without a counterpart falls back to UnmatchedSystemError, which is shown as 31.
const TErrnoCase ErrnoCases[] = {
    {"a read-only file system", EROFS, 5, "File access denied"},
    {"a full disk", ENOSPC, 112, "I/O error 112"},
    {"a quota reached", EDQUOT, 112, "I/O error 112"},
    {"a program running from the file", ETXTBSY, 32, "I/O error 32"},
    {"a device error", EIO, 1117, "I/O error 1117"},
    {"a network out of reach", ENETUNREACH, 1231, "I/O error 1231"},
    {"a host that is down", EHOSTDOWN, 1256, "I/O error 1256"},
    {"a server that went away", ENOTCONN, 55, "I/O error 55"},
    {"a stale handle", ESTALE, 1006, "I/O error 1006"},
    {"a name too long", ENAMETOOLONG, 206, "I/O error 206"},
    {"an errno no file call gives", ECHILD, UnmatchedSystemError, "I/O error 31"},
};

class ErrnoCode : public ::testing::TestWithParam<TErrnoCase> {};

TEST_P(ErrnoCode, IsTheWindowsCodeOfTheSameMeaning)
{
    const auto& Case = GetParam();
    const int Code = CodeForErrno(Case.Errno, "/");
    EXPECT_EQ(Code, Case.Code);
    // The expected text is wrapped in std::string so that the characters are compared and not two
    // pointers.
    EXPECT_EQ(EInOutError(Code).what(), std::string(Case.Message));
}

INSTANTIATE_TEST_SUITE_P(Errnos, ErrnoCode, ::testing::ValuesIn(ErrnoCases),
                         [](const auto& Info) { return CaseName(Info.param.Name); });

// Works from the code back to the errno. Code 5, for example, may come only from the four errnos
// in its set, and a code with an empty set, such as 100, may come from none.
TEST(ErrnoCodes, NoErrnoBorrowsACodeTheMessagesWriteForAnotherError)
{
    // The codes the program's messages are written for, and the errnos that mean them.
    const std::map<int, std::set<int>> Meanings = {
        {2, {ENOENT}},
        {3, {ENOENT, ENOTDIR}},
        {4, {EMFILE, ENFILE}},
        {5, {EACCES, EPERM, EROFS, EISDIR}},
        {32, {ETXTBSY, EAGAIN}},
        {100, {}},
        {101, {}},
        {103, {}},
        {112, {ENOSPC, EDQUOT}},
        {131, {}},
    };
    // Every errno this system has.
    for (int Error = 1; Error <= EHWPOISON; ++Error) {
        // A code that is not in the map is passed over: EIO gives 1117, for which no meaning is
        // listed. ENOENT stands under both 2 and 3, so either code is accepted for it.
        const auto Meaning = Meanings.find(CodeForErrno(Error, "/"));
        if (Meaning != Meanings.end()) {
            EXPECT_EQ(Meaning->second.count(Error), 1u) << std::strerror(Error) << " shows as " << Meaning->first;
        }
    }
}

} // namespace
