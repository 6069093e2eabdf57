#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the components of src/level/ under their class names, so scene files can name them.
void RegisterLevelComponents(ComponentRegistry& registry);

}  // namespace rb
