/*
 * Clears the list, validates the archive's header and then walks its directory once, front to
 * back, adding one row and one bar step per entry.
 */
#include "Listing.h"

#include "Exceptions.h"
#include "MessageBoxes.h"
#include "PakFormat.h"

void ListArchive(const std::string& PakPath, TListBox& List, TGroupBox& Frame, TProgressBar& Bar)
{
    List.Clear();
    TStrictFile Pak = TStrictFile::OpenExisting(PakPath);

    TPakHeader Header;
    try {
        Header = ReadPakHeader(Pak);
    } catch (const EInOutError&) {
        Pak.Close();
        ShowMessage("Reading Error!");
        return;
    }

    Frame.SetCaption(PakPath);
    if (!HasPakSignature(Header)) {
        Pak.Close();
        MessageBoxA(nullptr, "Error in PAK File!", "Error", MB_OK);
        return;
    }

    Pak.Seek(Header.DirOffset);
    const std::int32_t Count = EntryCount(Header);
    Bar.SetMax(Count);
    // A zero count, or a negative one such as -2 from a DirLength of -128, adds no rows.
    for (std::int32_t k = 1; k <= Count; ++k) {
        const TPakEntry Entry = ReadPakEntry(Pak);
        List.Add(VisibleName(Entry));
        Bar.StepBy(1);
    }
    Bar.SetPosition(0);
    Pak.Close();
}
