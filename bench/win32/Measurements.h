#pragma once
// The child modes of the Windows benchmark, each run in a fresh process by bench/run-win32.sh.
int List(int& Argc, char** Argv);
int SameDesign(char** Argv);
int Bare(char** Argv);
int Extract(int& Argc, char** Argv);
int Copy(char** Argv);
