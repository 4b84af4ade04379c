/*
 * Connects the main window's layout to its commands: the constructor reads the layout, binds
 * handler names to methods and looks the components up by name. Opening stores the chosen path in
 * PakFileName and lists the archive; extracting later combines that path with the selected row and
 * a target name from the same dialog object, of1.
 */
#include "Unit1.h"

#include "Extraction.h"
#include "Listing.h"
#include "MessageBoxes.h"

TForm1* Form1 = nullptr;
std::string PakFileName;

TForm1::TForm1(TComponent* Owner) : TForm(Owner)
{
    SetName("Form1");
    // Wraps a member function so it can be called with the sender alone; the wrapper holds this,
    // so it must not be called after the form is gone.
    const auto Bind = [this](void (TForm1::*Handler)(TObject*)) {
        return [this, Handler](TObject* Sender) { (this->*Handler)(Sender); };
    };
    // These names must match the OnClick and OnDblClick values in Form1Layout.
    ReadLayout(Form1Layout, {
                                {"OpenPakFile1Click", Bind(&TForm1::OpenPakFile1Click)},
                                {"List1DblClick", Bind(&TForm1::List1DblClick)},
                                {"About1Click", Bind(&TForm1::About1Click)},
                                {"Help2Click", Bind(&TForm1::Help2Click)},
                                {"Exit1Click", Bind(&TForm1::Exit1Click)},
                                {"ExtractSelectedFile1Click", Bind(&TForm1::ExtractSelectedFile1Click)},
                            });
    GroupBox1 = Find<TGroupBox>("GroupBox1");
    MainMenu1 = Find<TMainMenu>("MainMenu1");
    File1 = Find<TMenuItem>("File1");
    OpenPakFile1 = Find<TMenuItem>("OpenPakFile1");
    List1 = Find<TListBox>("List1");
    of1 = Find<TOpenDialog>("of1");
    p1 = Find<TProgressBar>("p1");
    Help1 = Find<TMenuItem>("Help1");
    About1 = Find<TMenuItem>("About1");
    Help2 = Find<TMenuItem>("Help2");
    ExtractSelectedFile1 = Find<TMenuItem>("ExtractSelectedFile1");
    mimg = Find<TImageList>("mimg");
    Exit1 = Find<TMenuItem>("Exit1");
}

void TForm1::OpenPakFile1Click(TObject*)
{
    of1->InitialDir = "h:\\";
    of1->Filter = "Pak Files(*.pak)|*.pak|All files(*.*)|*.*";
    if (!of1->Execute() || of1->FileName.empty())
        return;
    // Set only after a name was chosen, so cancelling keeps the current archive.
    PakFileName = of1->FileName;
    ListArchive(PakFileName, *List1, *GroupBox1, *p1);
}

void TForm1::List1DblClick(TObject*)
{
    // The result of Execute is not tested here, so the archive path left by the Open command must
    // be cleared first, or it would pass for the target.
    of1->FileName.clear();
    of1->InitialDir = "c:\\windows\\desktop\\";
    of1->Filter = "All Files(*.*)|*.*";
    of1->Execute();
    if (of1->FileName.empty())
        return;
    const int Row = List1->ItemIndex();
    // Rows count from zero but the number passed on counts from one: row 0 gives 1, and no
    // selection (-1) gives 0 with an empty name.
    ExtractEntry(PakFileName, Row + 1, Row >= 0 ? List1->Item(Row) : std::string(), of1->FileName, *p1);
}

void TForm1::ExtractSelectedFile1Click(TObject*)
{
    if (List1->ItemIndex() >= 0)
        List1DblClick(this);
}

void TForm1::About1Click(TObject*)
{
    MessageBoxA(nullptr, "Vostrel v1.0\r\nOstrand Version\r\nby Tessaron", "About...", MB_OK);
}

void TForm1::Help2Click(TObject*)
{
    MessageBoxA(nullptr,
                "Just Open A Pak File from \"File->Open Pak File\" Menu\r\n"
                "Doubleclick  or choose \"File->Extract This File\" menu to extract files",
                "QuickHelp", MB_OK);
}

void TForm1::Exit1Click(TObject*)
{
    Close();
}
