#pragma once
#include "Component.h"

#include <memory>
#include <optional>

class TProgressBarPeer;

// A continuous bar without text. Position stays within Min..Max and follows every change at
// once; what is drawn follows it whenever the filled width changes, at most once a display frame
// while a handler runs, and exactly once the handler has ended.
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
    // Draws every bar's change that a display frame held back.
    static void ShowHeld();
    TProgressBarPeer& BarPeer() const;
    // Shows a change if a user could see it and the display frame allows; Before is the
    // position a step started from, none for a new range or style.
    void Changed(std::optional<int> Before);
    void ShowNow();
    bool Smooth_ = false;
    int Min_ = 0;
    int Max_ = 100;
    int Position_ = 0;
    // What the backend was last asked to draw and what waits for a frame: the core's own.
    struct TPaints;
    std::unique_ptr<TPaints> Paints_;
};
