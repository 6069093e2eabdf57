#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the components of src/menu/ under their class names, so scene files can name them.
void RegisterMenuComponents(ComponentRegistry& registry);

}  // namespace rb
