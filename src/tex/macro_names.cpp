/*
 * Finds a name by exact, case-sensitive linear search of the table.
 */
#include "tex/macro_names.h"

namespace tex {

bool isKnownMacro(std::string_view name) {
  for (std::string_view known : macroNames)
    if (known == name) return true;
  return false;
}

}  // namespace tex
