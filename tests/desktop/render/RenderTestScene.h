#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Rotation.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderAssets.h"

// Small scenes built in code for the renderer's tests and benchmark.

namespace rb::test {

inline Camera& AddMainCamera(Scene& scene, Vec3 position, Quat rotation, Color background) {
  GameObject& o = scene.CreateObject("Main Camera");
  o.SetTag("MainCamera");
  o.transform().SetPosition(position);
  o.transform().SetRotation(rotation);
  Camera& camera = o.AddComponent<Camera>();
  camera.background = background;
  camera.nearClip = 0.3f;
  camera.farClip = 200;
  return camera;
}

/// A material kept by the engine's render library (MeshRenderer holds it non-const).
inline Material* AddMaterial(Engine& engine, std::string name, Color base,
                             Color emissive = {0, 0, 0, 1}, float shininess = 0.0f,
                             const Texture* texture = nullptr) {
  auto m = std::make_unique<Material>(std::move(name), base, shininess, emissive, texture);
  return const_cast<Material*>(&engine.Get<RenderAssets>().Register(std::move(m)));
}

inline MeshRenderer& AddShape(Scene& scene, std::string name, const char* shape, Vec3 size,
                              Vec3 position, Material* material = nullptr) {
  GameObject& o = scene.CreateObject(std::move(name));
  o.transform().SetPosition(position);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.primitive = shape;
  r.size = size;
  r.material = material;
  return r;
}

/// A model of a body (a box at the root) with an arm (a box on a child node 0.6 m up and
/// 0.5 m to the right), in its own colours: what the character models look like to the
/// renderer.
inline Model* AddTwoPartModel(Engine& engine, std::string name, Color body, Color arm) {
  std::vector<Model::Node> nodes(2);
  nodes[0].name = "Root";
  nodes[0].mesh = 0;
  nodes[0].children = {1};
  nodes[1].name = "Arm";
  nodes[1].parent = 0;
  nodes[1].translation = {0.5f, 0.6f, 0};
  nodes[1].mesh = 1;
  std::vector<Model::Mesh> meshes(2);
  Model::Primitive bodyPart{BuildPrimitive(PrimitiveShape::Box, {0.6f, 1, 0.4f}), body};
  Model::Primitive armPart{BuildPrimitive(PrimitiveShape::Box, {0.2f, 0.6f, 0.2f}), arm};
  bodyPart.shininess = armPart.shininess = 0;
  meshes[0] = {"Body", {bodyPart}};
  meshes[1] = {"Arm", {armPart}};
  auto model = std::make_unique<Model>(std::move(name), std::move(nodes), std::move(meshes),
                                       std::vector<Model::Clip>{});
  return const_cast<Model*>(&engine.Get<RenderAssets>().Register(std::move(model)));
}

inline MeshRenderer& AddModel(Scene& scene, std::string name, Model* model, Vec3 position) {
  GameObject& o = scene.CreateObject(std::move(name));
  o.transform().SetPosition(position);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.model = model;
  return r;
}

}  // namespace rb::test
