#include "Unit1.h"

// Positions and sizes in pixels at 96 dots per inch, as the window was designed.
// clang-format off
const TFormLayout Form1Layout{
    {
        {"Left", "190"},
        {"Top", "105"},
        {"ClientWidth", "306"},
        {"ClientHeight", "146"},
        {"BorderStyle", "bsSingle"},
        {"BorderIcons", "biSystemMenu,biMinimize"},
        {"Caption", "Vostrel"},
        {"Color", "clBtnFace"},
        {"Icon", "vostrel"},
        {"Menu", "MainMenu1"},
        {"ActiveControl", "List1"},
    },
    {
        {"TGroupBox", "GroupBox1", "", {{"Left", "0"}, {"Top", "0"}, {"Width", "305"}, {"Height", "129"}, {"Caption", "Pak File"}}},
        {"TMainMenu", "MainMenu1", "", {{"Images", "mimg"}}},
        {"TMenuItem", "File1", "MainMenu1", {{"Caption", "&File"}}},
        {"TMenuItem", "OpenPakFile1", "File1", {{"Caption", "&Open Pak File"}, {"ImageIndex", "0"}, {"OnClick", "OpenPakFile1Click"}}},
        {"TListBox", "List1", "GroupBox1",
         {{"Left", "4"}, {"Top", "14"}, {"Width", "295"}, {"Height", "111"}, {"ItemHeight", "13"}, {"OnDblClick", "List1DblClick"}}},
        {"TOpenDialog", "of1", "", {}},
        {"TProgressBar", "p1", "",
         {{"Left", "0"}, {"Top", "130"}, {"Width", "305"}, {"Height", "16"}, {"Min", "0"}, {"Max", "100"}, {"Smooth", "True"}}},
        {"TMenuItem", "Help1", "MainMenu1", {{"Caption", "Help"}}},
        {"TMenuItem", "About1", "Help1", {{"Caption", "&About"}, {"ImageIndex", "3"}, {"OnClick", "About1Click"}}},
        {"TMenuItem", "Help2", "Help1", {{"Caption", "Help"}, {"ImageIndex", "4"}, {"ShortCut", "F1"}, {"OnClick", "Help2Click"}}},
        {"TMenuItem", "ExtractSelectedFile1", "File1",
         {{"Caption", "&Extract Selected File"}, {"ImageIndex", "2"}, {"OnClick", "ExtractSelectedFile1Click"}}},
        {"TImageList", "mimg", "",
         {{"Width", "16"},
          {"Height", "16"},
          {"Bitmap", "glyph-open|glyph-exit|glyph-extract|glyph-about|glyph-help"}}},
        {"TMenuItem", "Exit1", "File1", {{"Caption", "E&xit"}, {"ImageIndex", "1"}, {"OnClick", "Exit1Click"}}},
    },
};
// clang-format on
