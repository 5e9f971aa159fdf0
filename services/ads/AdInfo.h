// One configured ad unit: a name for people and the id the mediation SDK knows it by.
#pragma once

#include <string>
#include <utility>

namespace Tarnwick::Ostravane::Production {

struct AdInfo {
  std::string name;
  std::string id;
  AdInfo() = default;
  AdInfo(std::string name, std::string id) : name(std::move(name)), id(std::move(id)) {}
};

}  // namespace Tarnwick::Ostravane::Production
