#pragma once
// Every form there is, oldest first; the forms keep the list themselves.
#include <vector>

class TForm;

const std::vector<TForm*>& AllForms();
