// Hands any bytes to the listing as a freshly opened archive, then asks for every listed entry
// (and the positions just outside the list) as the window's double-click does, and holds each
// outcome against what the bytes themselves say, read here a second, independent time.
#include "Exceptions.h"
#include "Extraction.h"
#include "GroupBox.h"
#include "Headless.h"
#include "Listing.h"
#include "ProgressBar.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

[[noreturn]] void Broken(const char* Rule, int Line)
{
    std::fprintf(stderr, "fuzz_archive.cpp:%d: broken: %s\n", Line, Rule);
    __builtin_trap();
}

#define REQUIRE(Condition) ((Condition) ? void() : Broken(#Condition, __LINE__))

// The machine failing us (no /tmp, no /proc) is no finding, but nothing can go on either.
[[noreturn]] void Unusable(const char* What)
{
    std::perror(What);
    std::_Exit(2);
}

struct TScratch {
    std::string Folder;
    std::string Pak;
    std::string Alias; // a link to Pak: extracting onto it must be refused like Pak itself
    std::string Dest;
    int OpenFds = -1; // /proc/self/fd, kept open so that a count is one call
    int Archive = -1;
};

TScratch Scratch;

void RemoveScratch()
{
    for (const auto* Path : {&Scratch.Dest, &Scratch.Alias, &Scratch.Pak})
        ::unlink(Path->c_str());
    ::rmdir(Scratch.Folder.c_str());
}

void MakeScratch()
{
    const char* Tmp = std::getenv("TMPDIR");
    std::string Pattern = std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/vostrel-fuzz-XXXXXX";
    if (!::mkdtemp(Pattern.data()))
        Unusable("mkdtemp");
    Scratch.Folder = Pattern;
    Scratch.Pak = Scratch.Folder + "/archive.pak";
    Scratch.Alias = Scratch.Folder + "/alias.pak";
    Scratch.Dest = Scratch.Folder + "/entry.out";
    Scratch.Archive = ::open(Scratch.Pak.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Scratch.Archive < 0)
        Unusable("create scratch archive");
    if (::symlink("archive.pak", Scratch.Alias.c_str()) != 0)
        Unusable("symlink");
    Scratch.OpenFds = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Scratch.OpenFds < 0)
        Unusable("/proc/self/fd");
    std::atexit(RemoveScratch);
}

int OpenFdCount()
{
    alignas(dirent64) char Buffer[16384];
    if (::lseek(Scratch.OpenFds, 0, SEEK_SET) != 0)
        Unusable("lseek /proc/self/fd");
    int Count = 0;
    // Only an empty read ends the listing: libFuzzer's timer signal cuts a read short while
    // there is room left in the buffer.
    for (;;) {
        const ssize_t Got = ::getdents64(Scratch.OpenFds, Buffer, sizeof Buffer);
        if (Got < 0 && errno == EINTR)
            continue;
        if (Got < 0)
            Unusable("getdents64 /proc/self/fd");
        if (Got == 0)
            return Count;
        for (ssize_t At = 0; At < Got;) {
            const auto* Entry = reinterpret_cast<const dirent64*>(Buffer + At);
            if (Entry->d_name[0] != '.')
                ++Count;
            At += Entry->d_reclen;
        }
    }
}

// Told before a leak is reported, so that the report says which file stayed open.
void ListOpenFds()
{
    char Buffer[4096];
    for (int Fd = 0; Fd < 1024; ++Fd) {
        const std::string Link = "/proc/self/fd/" + std::to_string(Fd);
        const ssize_t Got = ::readlink(Link.c_str(), Buffer, sizeof Buffer - 1);
        if (Got >= 0)
            std::fprintf(stderr, "  fd %d: %.*s\n", Fd, static_cast<int>(Got), Buffer);
    }
}

bool SameFdCount(int Expected)
{
    const int Now = OpenFdCount();
    if (Now == Expected)
        return true;
    std::fprintf(stderr, "%d descriptors open, %d expected:\n", Now, Expected);
    ListOpenFds();
    return false;
}

// The archive is written and read back through one descriptor of our own, open for the life
// of the process; the code under test opens it by its path, as the window does.
void WriteArchive(const std::uint8_t* Data, std::size_t Size)
{
    if (::ftruncate(Scratch.Archive, 0) != 0)
        Unusable("ftruncate scratch archive");
    for (std::size_t Done = 0; Done < Size;) {
        const ssize_t Put = ::pwrite(Scratch.Archive, Data + Done, Size - Done, static_cast<off_t>(Done));
        if (Put <= 0)
            Unusable("write scratch archive");
        Done += static_cast<std::size_t>(Put);
    }
}

void ReadAll(int Fd, std::vector<std::uint8_t>& Bytes)
{
    Bytes.clear();
    static std::uint8_t Piece[65536];
    for (;;) {
        const ssize_t Got = ::pread(Fd, Piece, sizeof Piece, static_cast<off_t>(Bytes.size()));
        if (Got < 0)
            Unusable("read scratch file");
        if (Got == 0)
            return;
        Bytes.insert(Bytes.end(), Piece, Piece + Got);
    }
}

// False when there is no such file.
bool ReadWhole(const std::string& Path, std::vector<std::uint8_t>& Bytes)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    ReadAll(Fd, Bytes);
    ::close(Fd);
    return true;
}

// The layout read straight from the bytes, never through the program's reader.
struct TView {
    const std::uint8_t* Data;
    std::int64_t Size;
    bool HeaderReadable = false;
    bool Signed = false;
    std::int32_t DirOffset = 0;
    std::int32_t Count = 0;
    std::int64_t WholeEntries = 0; // complete entries from the directory offset to the end

    TView(const std::uint8_t* Bytes, std::size_t Length) : Data(Bytes), Size(static_cast<std::int64_t>(Length))
    {
        if (Size < 12)
            return;
        HeaderReadable = true;
        Signed = Data[0] == 'P' && Data[1] == 'A';
        DirOffset = Int32At(4);
        Count = Int32At(8) / 64;
        if (DirOffset >= 0 && DirOffset <= Size)
            WholeEntries = (Size - DirOffset) / 64;
    }

    std::int32_t Int32At(std::int64_t At) const
    {
        std::uint32_t Value = 0;
        for (int i = 3; i >= 0; --i)
            Value = Value << 8 | Data[At + i];
        return static_cast<std::int32_t>(Value);
    }

    // Entry Position counted from 1; only for one of the WholeEntries.
    std::int64_t EntryAt(std::int64_t Position) const { return DirOffset + 64 * (Position - 1); }
    std::string Name(std::int64_t Position) const
    {
        const auto* Begin = Data + EntryAt(Position);
        return std::string(Begin, std::find(Begin, Begin + 56, 0));
    }
    std::int32_t DataOffset(std::int64_t Position) const { return Int32At(EntryAt(Position) + 56); }
    std::int32_t DataSize(std::int64_t Position) const { return Int32At(EntryAt(Position) + 60); }
};

enum class TOutcome { Done, InOutError, OutOfRange, OutOfResources, Refused, Changed, OtherException };

const std::string ChangedText = "The archive has changed since it was listed: open it again";

template <class TCall>
TOutcome OutcomeOf(TCall&& Call)
{
    try {
        Call();
        return TOutcome::Done;
    } catch (const EInOutError&) {
        return TOutcome::InOutError;
    } catch (const EInvalidOperation&) {
        return TOutcome::OutOfRange;
    } catch (const EOutOfResources&) {
        return TOutcome::OutOfResources;
    } catch (const Exception& Error) {
        if (typeid(Error) != typeid(Exception))
            return TOutcome::OtherException;
        return Error.Message() == ChangedText ? TOutcome::Changed : TOutcome::Refused;
    }
    // Anything else is left to escape: libFuzzer reports it as a crash.
}

// Counted once per input: nothing of ours stays open across a call, so every call has to end
// with this many descriptors, and a message has to find them so too.
int OpenFdsBetweenCalls = -1;
std::vector<std::uint8_t> Bytes; // reused, so that each check does not allocate afresh

void RequireArchiveUntouched(const TView& View)
{
    ReadAll(Scratch.Archive, Bytes);
    REQUIRE(static_cast<std::int64_t>(Bytes.size()) == View.Size);
    REQUIRE(std::equal(Bytes.begin(), Bytes.end(), View.Data));
}

void RequireBarInRange(const TProgressBar& Bar)
{
    REQUIRE(Bar.Min() <= Bar.Position() && Bar.Position() <= Bar.Max());
}

void CheckListing(const TView& View, TListBox& List, TGroupBox& Frame, TProgressBar& Bar)
{
    const std::string CaptionBefore = Frame.Caption();
    const int MaxBefore = Bar.Max();

    TOutcome Expected = TOutcome::Done;
    std::int64_t Rows = 0;
    int Max = MaxBefore;
    if (View.HeaderReadable && View.Signed) {
        if (View.DirOffset < 0)
            Expected = TOutcome::InOutError;
        else if (View.Count < 0)
            Expected = TOutcome::OutOfRange;
        else {
            Max = View.Count;
            Rows = std::min<std::int64_t>(View.Count, View.WholeEntries);
            if (View.Count > View.WholeEntries)
                Expected = TOutcome::InOutError;
        }
    }

    Headless::ClearShownBoxes();
    const TOutcome Got = OutcomeOf([&] { ListArchive(Scratch.Pak, List, Frame, Bar); });
    REQUIRE(SameFdCount(OpenFdsBetweenCalls));
    REQUIRE(Got == Expected);
    RequireArchiveUntouched(View);
    RequireBarInRange(Bar);
    REQUIRE(Bar.Max() == Max);

    const auto& Messages = Headless::ShownBoxes();
    if (!View.HeaderReadable) {
        REQUIRE(Messages.size() == 1 && Messages[0].Kind == Headless::TBoxKind::SimpleMessage);
        REQUIRE(Frame.Caption() == CaptionBefore);
    } else {
        REQUIRE(Messages.size() == (View.Signed ? 0u : 1u));
        REQUIRE(View.Signed || Messages[0].Kind == Headless::TBoxKind::MessageBox);
        REQUIRE(Frame.Caption() == Scratch.Pak);
    }

    REQUIRE(List.Count() <= std::max(View.Count, 0));
    REQUIRE(List.Count() == Rows);
    for (int Row = 0; Row < List.Count(); ++Row)
        REQUIRE(List.Item(Row) == View.Name(Row + 1));
}

// ListedName is what the row at Position showed; a name no row can show (57 bytes) stands for a
// row the archive no longer has.
void CheckExtraction(const TView& View, std::int32_t Position, const std::string& ListedName,
                     const std::string& DestPath, TProgressBar& Bar)
{
    const bool OntoArchive = DestPath != Scratch.Dest;
    const bool Selected = Position >= 1 && Position <= View.Count;
    const std::int64_t EntriesRead = Selected ? Position : std::max(View.Count, 0);

    TOutcome Expected = TOutcome::Done;
    bool Creates = false;
    std::int64_t From = 0;
    std::int64_t Size = 0;
    if (!View.HeaderReadable || View.DirOffset < 0 || EntriesRead > View.WholeEntries)
        Expected = TOutcome::InOutError;
    else if (Position >= 1 && (!Selected || View.Name(Position) != ListedName))
        Expected = TOutcome::Changed;
    else if (Selected) {
        From = View.DataOffset(Position);
        Size = View.DataSize(Position);
        if (From < 0)
            Expected = TOutcome::InOutError;
        else if (OntoArchive)
            Expected = TOutcome::Refused;
        else {
            Creates = true;
            if (Size > std::max<std::int64_t>(View.Size - From, 0))
                Expected = TOutcome::InOutError;
        }
    }

    Headless::ClearShownBoxes();
    const TOutcome Got = OutcomeOf([&] { ExtractEntry(Scratch.Pak, Position, ListedName, DestPath, Bar); });
    REQUIRE(SameFdCount(OpenFdsBetweenCalls));
    REQUIRE(Got == Expected);
    REQUIRE(Headless::ShownBoxes().empty());
    RequireArchiveUntouched(View);
    RequireBarInRange(Bar);
    if (OntoArchive)
        return;

    REQUIRE(ReadWhole(Scratch.Dest, Bytes) == Creates);
    if (!Creates)
        return;
    const auto Written = static_cast<std::int64_t>(Bytes.size());
    if (Expected == TOutcome::Done)
        REQUIRE(Written == std::max<std::int64_t>(Size, 0));
    else
        REQUIRE(Written < Size && Written <= std::max<std::int64_t>(View.Size - From, 0));
    if (Written > 0)
        REQUIRE(std::equal(Bytes.begin(), Bytes.end(), View.Data + From));
    if (::unlink(Scratch.Dest.c_str()) != 0)
        Unusable("unlink destination");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    MakeScratch();
    // The archive must be closed while a message is on screen.
    Headless::OnBox = [](const auto&) { REQUIRE(SameFdCount(OpenFdsBetweenCalls)); };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    WriteArchive(Data, Size);
    OpenFdsBetweenCalls = OpenFdCount();
    const TView View(Data, Size);

    // What another archive left on screen: the listing has to replace it.
    TProgressBar Bar(nullptr);
    TListBox List(nullptr);
    TGroupBox Frame(nullptr);
    List.Add("row of the archive shown before");
    Frame.SetCaption("caption of the archive shown before");

    CheckListing(View, List, Frame, Bar);

    // Every entry costs a pass over the directory up to it; the first few and the two ends of
    // the list are where positions go wrong.
    constexpr int MostPositions = 16;
    const int Rows = List.Count();
    const std::string NoRowShows(57, 'x');
    // The row's text when there is one; past the list, a row of an archive that had more.
    const auto Listed = [&](int Position) {
        return Position >= 1 && Position <= Rows ? List.Item(Position - 1) : NoRowShows;
    };
    for (int Position = 0; Position <= std::min(Rows + 1, MostPositions); ++Position)
        CheckExtraction(View, Position, Listed(Position), Scratch.Dest, Bar);
    for (int Position = std::max(Rows, MostPositions + 1); Position <= Rows + 1; ++Position)
        CheckExtraction(View, Position, Listed(Position), Scratch.Dest, Bar);
    CheckExtraction(View, 1, NoRowShows, Scratch.Dest, Bar);
    CheckExtraction(View, 1, Listed(1), Scratch.Alias, Bar);
    CheckExtraction(View, std::max(Rows, 1), Listed(std::max(Rows, 1)), Scratch.Pak, Bar);

    // No archive chosen yet: nothing at all may happen.
    REQUIRE(OutcomeOf([&] { ExtractEntry("", 1, "", Scratch.Dest, Bar); }) == TOutcome::Done);
    REQUIRE(::access(Scratch.Dest.c_str(), F_OK) != 0);
    return 0;
}
