#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the components of src/startup/ under their class names, so scene files can name them.
void RegisterStartupComponents(ComponentRegistry& registry);

}  // namespace rb
