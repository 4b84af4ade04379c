#pragma once
// What the user would have seen of the boxes on the headless backend while this object lived.
#include "Headless.h"

#include <string>
#include <vector>

class TScreen {
public:
    TScreen() { Headless::ClearShownBoxes(); }
    ~TScreen()
    {
        Headless::OnBox = nullptr;
        Headless::ClearShownBoxes();
    }
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    const std::vector<Headless::TShownBox>& Boxes() const { return Headless::ShownBoxes(); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> Texts;
        for (const auto& Box : Boxes())
            Texts.push_back(Box.Text);
        return Texts;
    }
};
