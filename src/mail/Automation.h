// Our automation layer: objects made from a class name at run time, whose
// properties and methods are reached by name as well, the names matched
// without regard to case. The send command drives the mail program only
// through these interfaces, so another mail program (or a test's recorder)
// can stand in for ours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Result.h"

namespace lumora {

class AutomationObject;
using AutomationRef = std::shared_ptr<AutomationObject>;  // released when the last holder lets go

// A value handed to or returned by a call: nothing, a 16-bit integer, a text or an object.
using AutomationValue = std::variant<std::monostate, std::int16_t, std::string, AutomationRef>;

// What a call gives back: whether it worked (and why not) and its value.
struct AutomationResult {
  Result status;
  AutomationValue value;
};

class AutomationObject {
 public:
  virtual ~AutomationObject() = default;
  virtual Result put(std::string_view property, const AutomationValue& value) = 0;  // object.property = value
  virtual AutomationResult get(std::string_view property) = 0;                         // object.property
  virtual AutomationResult call(std::string_view method, const std::vector<AutomationValue>& arguments) = 0;
};

// CreateObject: an object of the class with that name.
class Automation {
 public:
  virtual ~Automation() = default;
  virtual AutomationResult createObject(std::string_view className) = 0;
};

// Names of classes, properties and methods are equal without regard to case.
inline bool sameName(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (lower(a[k]) != lower(b[k])) return false;
  return true;
}

}  // namespace lumora
