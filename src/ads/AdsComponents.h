#pragma once

namespace rb {

class ComponentRegistry;

/// Registers the components of src/ads/ under their class names, so scene files can name them.
void RegisterAdsComponents(ComponentRegistry& registry);

}  // namespace rb
