#pragma once

namespace rb {

class Engine;

/// Installs the HTTP client, polled once a frame after Update.
void InstallHttpModule(Engine& engine);

}  // namespace rb
