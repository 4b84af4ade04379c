// The bar's range rules, the same on every backend.
#include "ProgressBar.h"
#include "Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Checks the bar through its properties alone, without looking at what is drawn. A refused maximum
// must raise EInvalidOperation and leave the old one in force, and steps must stop at the maximum.
TEST(ProgressBar, RefusesAMaxBelowMinAndKeepsTheOldOne)
{
    TProgressBar Bar(nullptr);
    Bar.SetMax(40);
    try {
        Bar.SetMax(-1);
        ADD_FAILURE() << "accepted";
    } catch (const EInvalidOperation& Error) {
        EXPECT_EQ(Error.Message(), "TProgressBar property out of range");
    }
    EXPECT_EQ(Bar.Max(), 40);
}

TEST(ProgressBar, StepsNeverPassMax)
{
    const struct {
        const char* Name;
        int Max;
        int Steps;
        int Position;
    } Cases[] = {
        {"steps past the end", 3, 5, 3},
        {"steps to the end", 3, 3, 3},
        {"an empty range", 0, 1, 0},
    };
    for (const auto& Case : Cases) {
        TProgressBar Bar(nullptr);
        Bar.SetMax(Case.Max);
        for (int i = 0; i < Case.Steps; ++i)
            Bar.StepBy(1);
        EXPECT_EQ(Bar.Position(), Case.Position) << Case.Name;
        Bar.SetPosition(0);
        EXPECT_EQ(Bar.Position(), 0) << Case.Name;
    }
}

} // namespace
