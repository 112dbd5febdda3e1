#include "platform/environ.hpp"

#include <cstdlib>

namespace plat {

std::optional<std::string> env(std::string_view name) {
  const std::string n(name);
  if (n.empty() || n.find('=') != std::string::npos) return std::nullopt;
  const char* v = std::getenv(n.c_str());
  if (v == nullptr) return std::nullopt;
  return std::string(v);
}

}  // namespace plat
