#pragma once
#include "Component.h"

// A frame with a caption; the caption is shown as UTF-8 text (it holds paths).
class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* Owner);
    ~TGroupBox() override;
    std::string Caption() const { return Caption_; }
    void SetCaption(const std::string& Caption);
    // Caption; and those of every control.
    void SetProperty(std::string_view Name, std::string_view Value) override;

private:
    std::string Caption_;
};
