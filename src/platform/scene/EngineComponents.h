#pragma once

namespace rb {

class ComponentRegistry;

/// Registers every engine component type under its class name, so scene files can name
/// them. Called once by the app at start, before any scene loads.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace rb
