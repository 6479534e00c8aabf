// The job a command-line name stands for, shared by zub and zubpdf.
#pragma once

#include <string>

namespace base {

// The job is named without its extension: the name is cut before the later
// of the first ".zub" and the first ".ZUB" in it.
std::string stripJobExtension(const std::string& name);

}  // namespace base
