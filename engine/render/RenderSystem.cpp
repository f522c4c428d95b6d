/*
 * Turns the scene into backend draws once a frame. Render gathers the active cameras in depth
 * order, fills a base view with the light and mask circles they share, calls DrawCamera for each,
 * and sends the UI last. DrawCamera culls the renderers, has Resolve merge material and global
 * values into a draw item, and sorts the items into queues. Those queues are members refilled per
 * camera, so one camera's draws go to the backend before the next camera starts.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Blob shadows float this far above the object's base so they never fight the ground for depth.
constexpr float kShadowLift = 0.02f;

// The columns' lengths are the scale along each local axis; the largest keeps a bounding sphere
// big enough under uneven scale, so (1, 3, 2) gives 3.
float MaxScale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}
}  // namespace

RenderSystem::RenderSystem(RenderBackend& backend) : backend_(&backend), shadowMesh_(MeshBuilder::BlobShadow()) {}

void RenderSystem::SetViewportSize(int width, int height) {
  // At least 1 by 1, so a minimised window's zero size never reaches the cameras or the backend.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
}

void RenderSystem::SetShadowStrength(float strength) { shadowStrength_ = std::clamp(strength, 0.0f, 1.0f); }

// Leaves mesh, depth and see-through colour at their defaults; DrawCamera fills those in from the
// renderer and the camera.
DrawItem RenderSystem::Resolve(const Material& material, const glm::mat4& model) const {
  // A material's own value wins; the global of the same name fills in what it does not set.
  auto vec = [&](const char* name, const glm::vec4& fallback) {
    return material.HasProperty(name) ? material.GetColor(name, fallback) : globals_.GetVector(name, fallback);
  };
  auto num = [&](const char* name, float fallback) {
    return material.Floats().count(name) ? material.GetFloat(name, fallback) : globals_.GetFloat(name, fallback);
  };
  DrawItem item;
  item.model = model;
  item.baseColor = vec("_BaseColor", glm::vec4(1.0f));
  item.emission = vec("_EmissionColor", glm::vec4(0.0f));
  item.fresnelColor = vec("_FresnelColor", glm::vec4(0.0f));
  item.fresnelPower = num("_FresnelPower", 0.0f);
  item.fill = num("_Fill", 1.0f);
  item.minY = num("_MinY", 0.0f);
  item.maxY = num("_MaxY", 0.0f);
  item.lit = material.GetLighting() == Material::Lighting::Lit;
  item.radialMask = num("_RadialMask", 0.0f) > 0.5f;
  item.edgeColor = vec("_EdgeColor", glm::vec4(0.0f));
  item.edgePower = num("_EdgePower", 0.0f);
  return item;
}

void RenderSystem::Render(Scene& scene) {
  stats_ = Stats{};
  std::vector<Camera*> cameras;
  scene.ForEachComponent([&](Component& c) {
    if (auto* cam = dynamic_cast<Camera*>(&c); cam && cam->IsActiveAndEnabled()) cameras.push_back(cam);
  });
  // Stable, so cameras of equal depth keep the order the scene visits them in; the front one
  // becomes the main camera.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
  mainCamera_ = cameras.empty() ? nullptr : cameras.front();

  ViewSetup base;
  base.ambientColor = ambient_;
  base.maskPositions = globals_.GetVectorArray("GlobalPositions");
  base.maskRadii = globals_.GetFloatArray("GlobalRadiuses");
  // A circle needs both a position and a radius, so both arrays are cut to the shorter, at most 8:
  // 10 positions with 5 radii leave 5 pairs.
  const std::size_t masks = std::min({base.maskPositions.size(), base.maskRadii.size(), static_cast<std::size_t>(ViewSetup::kMaxMasks)});
  base.maskPositions.resize(masks);
  base.maskRadii.resize(masks);
  base.lightColor = glm::vec3(1.0f);
  bool lit = false;
  scene.ForEachComponent([&](Component& c) {
    auto* light = dynamic_cast<DirectionalLight*>(&c);
    // Once an active light is taken the rest are ignored; with none, the view's default direction
    // and the white set above remain.
    if (lit || !light || !light->IsActiveAndEnabled()) return;
    base.lightDirection = glm::normalize(light->GetTransform().Forward());
    base.lightColor = light->Color() * light->Intensity();
    lit = true;
  });

  backend_->BeginFrame(width_, height_);
  for (std::size_t i = 0; i < cameras.size(); ++i) DrawCamera(scene, *cameras[i], base, i == 0);
  stats_.cameras = cameras.size();

  ui_.Clear();
  // Runs after DrawCamera has given the main camera this frame's viewport size. Without a UI
  // system the cleared list is still sent, so no old UI lingers.
  if (auto* ui = scene.GetSystem<UiSystem>()) ui->Build(scene, ui_, width_, height_, mainCamera_);
  backend_->DrawUi(ui_);
  backend_->EndFrame();
}

void RenderSystem::DrawCamera(Scene& scene, Camera& camera, const ViewSetup& base, bool first) {
  camera.SetViewportSize(width_, height_);
  ViewSetup view = base;
  view.view = camera.ViewMatrix();
  view.projection = camera.ProjectionMatrix();
  view.cameraPosition = camera.GetTransform().Position();
  view.clearColor = camera.ClearColor();
  view.clearColorBuffer = first;
  const glm::vec3 forward = camera.GetTransform().Forward();

  opaque_.clear();
  transparent_.clear();
  shadows_.clear();
  seeThrough_.clear();
  scene.ForEachComponent([&](Component& c) {
    auto* r = dynamic_cast<MeshRenderer*>(&c);
    if (!r || !r->GetMesh() || !r->IsActiveAndEnabled()) return;
    const Mesh& mesh = *r->GetMesh();
    if (!camera.SeesLayer(r->Owner().Layer())) {
      ++stats_.culledByLayer;
      return;
    }
    const glm::mat4 model = r->GetTransform().WorldMatrix();
    const float scale = MaxScale(model);
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh.BoundsCenter(), 1.0f));
    if (!camera.SphereInView(centre, mesh.BoundingRadius() * scale)) {
      ++stats_.culledByView;
      return;
    }
    const Material& material = r->SharedMaterial() ? *r->SharedMaterial() : defaultMaterial_;
    DrawItem item = Resolve(material, model);
    item.mesh = r->GetMesh();
    // Measured along the camera's forward axis, not in a straight line: a centre 3 to the side and
    // 4 ahead gets 4, not 5.
    item.depth = glm::dot(centre - view.cameraPosition, forward);
    // The transparent queue is tested first, so a see-through colour has no effect on a
    // transparent material.
    if (material.GetQueue() == Material::Queue::Transparent) {
      transparent_.push_back(std::move(item));
    } else if (r->SeeThroughColor().a > 0.0f) {
      item.seeThrough = r->SeeThroughColor();
      seeThrough_.push_back(std::move(item));
    } else {
      opaque_.push_back(std::move(item));
    }
    ++stats_.drawn;

    if (r->CastsShadow() && scale > 0.0f) {
      // Both radii are the model's own: the blob shrinks and grows with the object, so one hidden
      // at zero scale (waiting to grow in, or inside a portal) leaves no dark patch on the ground.
      float radius = r->ShadowRadius() * scale;
      if (radius <= 0.0f) {
        const glm::vec3 size = mesh.BoundsMax() - mesh.BoundsMin();
        // A 2 by 1 footprint at scale 3 gives 0.55 * 2 * 3 = 3.3, a little over half the longer
        // side.
        radius = 0.55f * std::max(size.x, size.z) * scale;
      }
      const glm::vec3 foot = glm::vec3(model[3]) + glm::vec3(0.0f, kShadowLift, 0.0f);
      DrawItem shadow;
      shadow.mesh = shadowMesh_;
      // Built from position and radius alone, without the object's rotation, so the blob stays
      // level when the object tilts; radius 3.3 becomes scale 6.6 on x and z.
      shadow.model = glm::scale(glm::translate(glm::mat4(1.0f), foot), glm::vec3(radius * 2.0f, 1.0f, radius * 2.0f));
      shadow.baseColor = glm::vec4(1.0f, 1.0f, 1.0f, shadowStrength_ / 0.8f);
      shadow.lit = false;
      shadow.depth = glm::dot(foot - view.cameraPosition, forward);
      shadows_.push_back(std::move(shadow));
    }
  });
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
  // After everything that can hide them, so their silhouettes find it in the depth buffer.
  opaque_.insert(opaque_.end(), std::make_move_iterator(seeThrough_.begin()), std::make_move_iterator(seeThrough_.end()));
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  // Counted before the transparent items join this list, or they would be counted as shadows.
  stats_.shadows += shadows_.size();
  // Shadows lie on the ground under everything else that is see-through, so they go first.
  shadows_.insert(shadows_.end(), std::make_move_iterator(transparent_.begin()), std::make_move_iterator(transparent_.end()));
  backend_->DrawView(view, opaque_, shadows_);
}

}  // namespace engine
