#pragma once

#include <iosfwd>

#include "app/AppOptions.h"

namespace rb {

class ComponentRegistry;

/// Every component type of the game and its samples, for scene files.
void RegisterGameComponents(ComponentRegistry& registry);

/// Runs the program as the options say; returns the process exit code (0 fine, 1 a failed
/// check or expectation, 2 a bad script or command line).
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rb
