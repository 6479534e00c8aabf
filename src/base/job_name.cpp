/*
 * Cuts a job name at its extension, or returns it whole.
 */
#include "base/job_name.h"

namespace base {

std::string stripJobExtension(const std::string& name) {
  std::size_t lower = name.find(".zub");
  std::size_t upper = name.find(".ZUB");
  std::size_t at = std::string::npos;
  if (lower != std::string::npos) at = lower;
  // "a.zub.ZUB" has matches at 1 and 5 and gives "a.zub".
  if (upper != std::string::npos && (at == std::string::npos || upper > at)) at = upper;
  return at == std::string::npos ? name : name.substr(0, at);
}

}  // namespace base
