// The registry of string resources.
#include "platform/gui/strings.h"

#include <map>
#include <string>

namespace plat {

namespace {

// Keeps the texts in one map created on first use, so registration works even during static
// initialisation.
std::map<unsigned, std::string>& strings() {
  static std::map<unsigned, std::string> registry;
  return registry;
}

}  // namespace

void registerString(unsigned id, const char* text) {
  if (text)
    strings()[id] = text;
  else
    strings().erase(id);
}

// Map nodes stay put, so registering other numbers leaves the pointer valid.
const char* findString(unsigned id) {
  const auto it = strings().find(id);
  return it == strings().end() ? nullptr : it->second.c_str();
}

}  // namespace plat
