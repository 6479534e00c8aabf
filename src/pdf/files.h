// The few file helpers zubpdf's stages share.
#pragma once

#include <string>

namespace pdf {

// The whole file, "" when it cannot be read.
std::string readText(const std::string& path);
// Replaces the file with text; false when it cannot be written.
bool writeText(const std::string& path, const std::string& text);
bool isFile(const std::string& path);
// The directory part of a path ("." for a bare name) and the name part.
std::string directoryOf(const std::string& path);
std::string baseName(const std::string& path);

}  // namespace pdf
