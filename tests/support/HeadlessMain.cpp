/*
 * Runs the tests while a TApplication lives, built after GoogleTest removes its own flags.
 */
#include "Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TApplication App(argc, argv);
    return RUN_ALL_TESTS();
}
