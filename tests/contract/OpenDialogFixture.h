#pragma once
// An open dialog over a shown form, starting in a scratch folder with the filter given, and the
// user who answers it.
#include "Form.h"
#include "OpenDialog.h"
#include "Scratch.h"
#include "User.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

struct TOpenDialogFixture : ::testing::Test {
    explicit TOpenDialogFixture(std::string Filter) : Filter_(std::move(Filter)) {}
    void SetUp() override
    {
        Form.SetClientSize(306, 146);
        Form.Show();
        Dialog.InitialDir = Dir.Path();
        Dialog.Filter = Filter_;
    }
    TScratchDir Dir;
    TForm Form{nullptr};
    TOpenDialog Dialog{nullptr};
    TUser User;

private:
    std::string Filter_;
};
