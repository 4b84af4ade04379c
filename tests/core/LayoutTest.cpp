// The stored layout's reader, the property names and the menu tree: the core's, whatever
// backend draws the result. Read here on the headless backend.
#include "Application.h"
#include "Backend.h"
#include "Exceptions.h"
#include "Unit1.h"
#include "User.h"

#include <gtest/gtest.h>

namespace {

// Builds forms from stored layouts and checks the resulting components, menus and error messages.
// The menu tests flatten one level at a time into TShown values, which compare and print as a
// whole. The layout tests feed hand-written layouts to a form subclass that opens up ReadLayout,
// some to be refused with an exact message and one to be accepted. The last test checks how
// exceptions leaving an event handler are turned into error boxes.
struct TShown {
    std::string Caption;
    std::string ShortCut;
    std::string Glyph;
    bool operator==(const TShown&) const = default;
};

// GoogleTest finds this overload by argument type and uses it to print the items when a comparison
// fails.
void PrintTo(const TShown& Item, std::ostream* Out)
{
    *Out << Item.Caption << " [" << Item.ShortCut << "] " << Item.Glyph;
}

// Lists only the direct children of Parent, so a test calls it once for each level it checks.
// ShownItems supplies the captions with their access keys already marked.
std::vector<TShown> Level(const TMainMenu& Menu, const TMenuItem& Parent)
{
    std::vector<TShown> Items;
    for (const auto& Item : ShownItems(Menu, Parent))
        Items.push_back({Item.Caption, Item.ShortCut, Item.Glyph});
    return Items;
}

TEST(StoredLayout, TheMainWindowIsBuiltWithEveryPropertyAndReference)
{
    TForm1 Form(nullptr);
    EXPECT_EQ(Form.Caption(), "Vostrel");
    EXPECT_EQ(Form.ClientWidth(), 306);
    EXPECT_EQ(Form.ClientHeight(), 146);
    EXPECT_EQ(Form.Left(), 190);
    EXPECT_EQ(Form.Top(), 105);
    // These compare pointers: a reference stored as a name must end up as the very component that
    // the form holds in its field.
    EXPECT_EQ(Form.Menu(), Form.MainMenu1);
    EXPECT_EQ(Form.ActiveControl(), Form.List1);
    EXPECT_EQ(Form.List1->Parent(), Form.GroupBox1);
    EXPECT_EQ(Form.GroupBox1->Parent(), &Form);
    EXPECT_EQ(Form.GroupBox1->Caption(), "Pak File");
    EXPECT_EQ((std::vector<int>{Form.List1->Left(), Form.List1->Top(), Form.List1->Width(), Form.List1->Height()}),
              (std::vector<int>{4, 14, 295, 111}));
    EXPECT_EQ(Form.List1->ItemHeight(), 13);
    // The bar ends flush with the bottom of the form: top 130 plus height 16 is the client height
    // of 146.
    EXPECT_EQ((std::vector<int>{Form.p1->Left(), Form.p1->Top(), Form.p1->Width(), Form.p1->Height()}),
              (std::vector<int>{0, 130, 305, 16}));
    EXPECT_EQ(Form.p1->Max(), 100);
    EXPECT_TRUE(Form.p1->Smooth());
    // One image for each of the five items that show a glyph in the menu test: open, extract,
    // exit, about and help.
    EXPECT_EQ(Form.mimg->Images.size(), 5u);
    EXPECT_EQ(Form.MainMenu1->Images, Form.mimg);
    EXPECT_TRUE(Form.List1->OnDblClick);
    EXPECT_TRUE(Form.Exit1->OnClick);
}

TEST(MenuTree, EachLevelShowsItsAccessKeysShortcutsAndGlyphsInTheStoredOrder)
{
    TForm1 Form(nullptr);
    EXPECT_EQ(Level(*Form.MainMenu1, *Form.MainMenu1->Items()),
              (std::vector<TShown>{{"&File", "", ""}, {"&Help", "", ""}}));
    EXPECT_EQ(Level(*Form.MainMenu1, *Form.File1), (std::vector<TShown>{{"&Open Pak File", "", "glyph-open"},
                                                                        {"&Extract Selected File", "", "glyph-extract"},
                                                                        {"E&xit", "", "glyph-exit"}}));
    // "&Help" stands here and on the top level too: an access key has to be unique only within its
    // own level.
    EXPECT_EQ(Level(*Form.MainMenu1, *Form.Help1),
              (std::vector<TShown>{{"&About", "", "glyph-about"}, {"&Help", "F1", "glyph-help"}}));
}

TEST(MenuTree, AnImageIndexOutsideTheListOrWithoutOneShowsNoGlyph)
{
    TMainMenu Menu(nullptr);
    TImageList Images(nullptr);
    Images.Images = {"one"};
    auto* File = new TMenuItem(&Menu);
    Menu.Items()->Add(File);
    // With one image in the list, -1 means no image, 0 is the only valid index and 1 is just past
    // the end.
    for (const int Index : {-1, 0, 1}) {
        auto* Item = new TMenuItem(&Menu);
        Item->SetCaption("Item" + std::to_string(Index));
        Item->SetImageIndex(Index);
        File->Add(Item);
    }
    // The captions were set without "&", and each item gets the first letter still free on its
    // level: I, then t, then e. No glyph shows yet, because the menu has no image list.
    EXPECT_EQ(Level(Menu, *File), (std::vector<TShown>{{"&Item-1", "", ""}, {"I&tem0", "", ""}, {"It&em1", "", ""}}));
    Menu.Images = &Images;
    // Only the image list has changed since the last check, so only index 0 gains a glyph and the
    // access keys stay as they were.
    EXPECT_EQ(Level(Menu, *File),
              (std::vector<TShown>{{"&Item-1", "", ""}, {"I&tem0", "", "one"}, {"It&em1", "", ""}}));
}

// The using declarations make ReadLayout callable from the tests and inherit the form's
// constructors.
class TTestForm : public TForm {
public:
    using TForm::ReadLayout;
    using TForm::TForm;
};

// Layout holds the form's own properties first and then the components, each as class, name,
// parent and properties. Message must match the whole text of the exception.
struct TBrokenLayout {
    const char* Description;
    TFormLayout Layout;
    const char* Message;
};

// Each layout has one thing to refuse, so the expected message can have only one cause. Messages
// about a reference or a handler start with the form's name, "Form", which the test sets; those
// about an unknown property start with the component's name.
const TBrokenLayout BrokenLayouts[] = {
    {"a class no layout may name", {{}, {{"TButton", "Button1", "", {}}}}, "Class TButton not found"},
    {"a handler the form does not have",
     {{}, {{"TListBox", "List", "", {{"OnDblClick", "Nowhere"}}}}},
     "Form: no handler Nowhere"},
    {"an event of another class",
     {{}, {{"TListBox", "List", "", {{"OnClick", "Handler"}}}}},
     "List: unknown property OnClick"},
    {"a parent that is not there",
     {{}, {{"TListBox", "List", "Frame", {}}}},
     "Form: the layout has no component Frame"},
    {"a control inside a menu",
     {{}, {{"TMainMenu", "Menu", "", {}}, {"TListBox", "List", "Menu", {}}}},
     "List cannot sit in Menu"},
    {"a menu item inside a control",
     {{}, {{"TGroupBox", "Frame", "", {}}, {"TMenuItem", "Item", "Frame", {}}}},
     "Item cannot sit in Frame"},
    {"an unknown property", {{}, {{"TGroupBox", "Frame", "", {{"Colour", "red"}}}}}, "Frame: unknown property Colour"},
    {"a number that is not one",
     {{}, {{"TListBox", "List", "", {{"Left", "ten"}}}}},
     "Invalid property value for Left: ten"},
    {"a number with more after it",
     {{}, {{"TListBox", "List", "", {{"ItemHeight", "13px"}}}}},
     "Invalid property value for ItemHeight: 13px"},
    {"a style the form does not know",
     {{{"BorderStyle", "bsThick"}}, {}},
     "Invalid property value for BorderStyle: bsThick"},
    {"an icon the form does not know",
     {{{"BorderIcons", "biSystemMenu,biClose"}}, {}},
     "Invalid property value for BorderIcons: biSystemMenu,biClose"},
    {"a colour the form does not know", {{{"Color", "clFuchsia"}}, {}}, "Invalid property value for Color: clFuchsia"},
    {"a truth that is neither",
     {{}, {{"TProgressBar", "Bar", "", {{"Smooth", "Yes"}}}}},
     "Invalid property value for Smooth: Yes"},
    {"a bar's Max below its Min",
     {{}, {{"TProgressBar", "Bar", "", {{"Min", "10"}, {"Max", "5"}}}}},
     "TProgressBar property out of range"},
    {"a menu that is a list", {{{"Menu", "List"}}, {{"TListBox", "List", "", {}}}}, "Form: Menu is no main menu"},
    {"an active control that is a menu",
     {{{"ActiveControl", "Menu"}}, {{"TMainMenu", "Menu", "", {}}}},
     "Form: ActiveControl is no control"},
    {"images that are a list",
     {{}, {{"TMainMenu", "Menu", "", {{"Images", "List"}}}, {"TListBox", "List", "", {}}}},
     "Menu: Images is no image list"},
    {"a reference to nothing", {{{"ActiveControl", "Ghost"}}, {}}, "Form: the layout has no component Ghost"},
};

void PrintTo(const TBrokenLayout& Case, std::ostream* Out)
{
    *Out << Case.Description;
}

class BrokenLayout : public ::testing::TestWithParam<TBrokenLayout> {};

// Runs once for each row of BrokenLayouts.
TEST_P(BrokenLayout, IsRefusedNamingWhatCannotBePlaced)
{
    TTestForm Form(nullptr);
    Form.SetName("Form");
    try {
        // "Handler" is the only handler on offer, so "Nowhere" cannot be found, while the row with
        // OnClick fails on the property although its handler exists.
        Form.ReadLayout(GetParam().Layout, {{"Handler", [](TObject*) {}}});
        // Reached only if ReadLayout returns; without it a layout that was wrongly accepted would
        // pass the test.
        ADD_FAILURE() << "read without a complaint";
    } catch (const Exception& Error) {
        EXPECT_EQ(Error.Message(), GetParam().Message);
    }
}

// GoogleTest allows only letters, digits and underscores in these names, and they must be unique.
// "a bar's Max below its Min" becomes "a_bar_s_Max_below_its_Min", so two descriptions must not
// differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Layouts, BrokenLayout, ::testing::ValuesIn(BrokenLayouts), [](const auto& Info) {
    std::string Name = Info.param.Description;
    // The cast matters because std::isalnum is undefined for a negative char.
    for (char& C : Name)
        if (!std::isalnum(static_cast<unsigned char>(C)))
            C = '_';
    return Name;
});

TEST(StoredLayout, ReferencesResolveAfterEveryComponentExistsAndTheFormItselfCanBeAParent)
{
    TTestForm Form(nullptr);
    Form.SetName("Form");
    int Clicks = 0;
    // The form names its menu and active control before either is listed.
    Form.ReadLayout({{{"Menu", "Menu"}, {"ActiveControl", "List"}},
                     {{"TMainMenu", "Menu", "", {}},
                      {"TMenuItem", "File", "Menu", {{"Caption", "File"}}},
                      {"TMenuItem", "Open", "File", {{"OnClick", "Count"}}},
                      {"TListBox", "List", "Form", {{"OnDblClick", "Count"}}}}},
                    {{"Count", [&](TObject*) { ++Clicks; }}});
    // "File" names the menu itself as its parent and lands among the top items; "Open" names
    // "File" and lands one level below.
    EXPECT_EQ(Form.Menu()->Items()->Items().size(), 1u);
    EXPECT_EQ(Form.ActiveControl()->Parent(), &Form);
    // Goes from the top items to File, then to Open, whose OnClick was bound by name to the
    // counting handler.
    Form.Menu()->Items()->Items()[0]->Items()[0]->Click();
    EXPECT_EQ(Clicks, 1);
}

TEST(HandlerRunner, WhatEscapesAHandlerEndsInTheErrorBoxByTheFullStopRule)
{
    TUser User;
    // The three handlers cover a system error code, a message with its own ending and a thrown
    // value that is no Exception. The null handler after them must do nothing.
    RunHandler([](TObject*) { throw EInOutError(2); }, nullptr);
    RunHandler([](TObject*) { throw Exception("Reading Error!"); }, nullptr);
    RunHandler([](TObject*) { throw 42; }, nullptr);
    RunHandler(nullptr, nullptr);
    // Three texts for four calls show that the null handler opened no box. "Reading Error!" keeps
    // its ending and gets no full stop added.
    EXPECT_EQ(User.Texts(), (std::vector<std::string>{"File not found.", "Reading Error!", "Unexpected error."}));
    for (const auto& Box : User.Boxes()) {
        EXPECT_TRUE(Box.ErrorIcon);
        EXPECT_EQ(Box.Title, Application->Title());
    }
}

} // namespace
