#include "app/App.h"
#include "app/SampleDirector.h"
#include "platform/scene/ComponentRegistry.h"

namespace rb {

void RegisterGameComponents(ComponentRegistry& registry) {
  registry.Register<SampleDirector>("SampleDirector");
}

}  // namespace rb
