#pragma once
#include "Component.h"

// A continuous bar without text. Position stays within Min..Max.
class TProgressBar : public TControl {
public:
    explicit TProgressBar(TComponent* Owner);
    ~TProgressBar() override;

    int Min() const { return Min_; }
    int Max() const { return Max_; }
    int Position() const { return Position_; }
    // Throws EInvalidOperation ("TProgressBar property out of range") for a value below Min.
    void SetMax(int Max);
    void SetMin(int Min);
    void SetPosition(int Position);
    // Advances by Delta, stopping at Max.
    void StepBy(int Delta);
    // Filled continuously rather than in blocks.
    bool Smooth() const { return Smooth_; }
    void SetSmooth(bool Smooth);
    // Min, Max, Position, Smooth; and those of every control.
    void SetProperty(std::string_view Name, std::string_view Value) override;

private:
    // Brings what is drawn up to date with the range, the position and the style.
    void Show();
    bool Smooth_ = false;
    int Min_ = 0;
    int Max_ = 100;
    int Position_ = 0;
};
