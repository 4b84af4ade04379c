/*
 * Creates the main form, runs the application and finally empties PakFileName.
 */
#include "Application.h"
#include "Unit1.h"

int main(int argc, char** argv)
{
    TApplication App(argc, argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    PakFileName.clear();
    return 0;
}
