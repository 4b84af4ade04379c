#pragma once
#include "Component.h"

#include <string>
#include <vector>

// A list of small glyphs, each kept by the name of its picture in the program's resources.
class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* Owner);
    int Width = 16;
    int Height = 16;
    std::vector<std::string> Images;
    void SetProperty(std::string_view Name, std::string_view Value) override;
};
