#pragma once
// The main window: its components, its handlers and the state the commands share.
#include "Form.h"
#include "GroupBox.h"
#include "ImageList.h"
#include "ListBox.h"
#include "Menu.h"
#include "OpenDialog.h"
#include "ProgressBar.h"

#include <string>

class TForm1 : public TForm {
public:
    TGroupBox* GroupBox1;
    TMainMenu* MainMenu1;
    TMenuItem* File1;
    TMenuItem* OpenPakFile1;
    TListBox* List1;
    TOpenDialog* of1;
    TProgressBar* p1;
    TMenuItem* Help1;
    TMenuItem* About1;
    TMenuItem* Help2;
    TMenuItem* ExtractSelectedFile1;
    TImageList* mimg;
    TMenuItem* Exit1;

    void OpenPakFile1Click(TObject* Sender);
    void List1DblClick(TObject* Sender);
    void About1Click(TObject* Sender);
    void Help2Click(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void ExtractSelectedFile1Click(TObject* Sender);

    explicit TForm1(TComponent* Owner);
};

// The window's stored layout.
extern const TFormLayout Form1Layout;

extern TForm1* Form1;
// The full path of the current archive: set only by the Open command, read by the extraction.
extern std::string PakFileName;
