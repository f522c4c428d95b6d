/*
 * Turns a fill into a number of visible pieces and keeps it in endIndex. FillImmediate puts every
 * piece in its final state at once, while Fill drops in the pieces between the old and the new
 * endIndex, and each drop ends in OnPieceLanded. Both then offer the raw fill to the ghost, which
 * is rebuilt from the pieces after endIndex. Because Fill continues from the stored endIndex, a
 * record that already has progress needs FillImmediate first, or its earlier pieces would all drop
 * in again.
 */
#include "game/world/PercentBuilder.h"

#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/Scene.h"
#include "game/foundation/AudioManagerExtensions.h"
#include "game/foundation/ParticleManagerExtensions.h"
#include "game/world/IStructureLinks.h"

namespace {
// Progress between two ghosts. Fills are sums of floats (0.3 − 0.2 is a hair under 0.1), so the
// step is compared with a little slack or every third ghost would be skipped.
constexpr float kGhostStep = 0.1f;
constexpr float kGhostSlack = 1e-4f;

// Every renderer of the object and its children, shown or not: the ghost is made of the pieces
// that are hidden.
template <class F>
void ForEachRenderer(const engine::GameObject& object, F&& f) {
  for (engine::MeshRenderer* renderer : object.GetComponents<engine::MeshRenderer>()) f(*renderer);
  for (engine::Transform* child : object.GetTransform().Children()) ForEachRenderer(child->Owner(), f);
}
}  // namespace

int PercentBuilder::PieceCount() const {
  engine::GameObject* parent = partsParent.Get();
  return parent ? static_cast<int>(parent->GetTransform().ChildCount()) : 0;
}

int PercentBuilder::Percent2Index(float v) const {
  const int count = PieceCount();
  // With 8 pieces, 0.49 gives floor(3.92) = 3: a piece counts once its whole share is reached. The
  // clamp below catches a curve that leaves 0 … 1.
  const int index = static_cast<int>(std::floor(static_cast<float>(count) * v));
  return std::clamp(index, 0, count);
}

engine::GameObject* PercentBuilder::Piece(int index) const {
  engine::GameObject* parent = partsParent.Get();
  if (!parent || index < 0) return nullptr;
  engine::Transform* piece = parent->GetTransform().GetChild(static_cast<std::size_t>(index));
  if (!piece) return nullptr;
  engine::Transform* visible = piece->GetChild(0);
  return visible ? &visible->Owner() : &piece->Owner();
}

void PercentBuilder::FillImmediate(float value) {
  endIndex = Percent2Index(Shown(value));
  const int count = PieceCount();
  engine::TweenManager& tweens = GetScene().Tweens();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* piece = Piece(i);
    if (!piece) continue;
    engine::Transform& t = piece->GetTransform();
    // A drop still in motion would keep overwriting the position and scale set below.
    tweens.Kill(&t);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    piece->SetActive(i < endIndex);
  }
  // No piece lands on this path, so the step that OnPieceLanded completes for piece 0 is completed
  // here, once at least two pieces stand.
  if (endIndex > 1 && OnboardingExtensions::IsNotComplete(Onboarding::CanExpandZone))
    IStructureLinks::Get().CompleteOnboarding(Onboarding::CanExpandZone);
  GenerateTransparentMesh(value, endIndex);
}

void PercentBuilder::Fill(float value) {
  const int from = endIndex;
  endIndex = Percent2Index(Shown(value));
  // Going from 3 to 5 places pieces 3 and 4; a fill that adds no whole piece places none.
  for (int i = from; i < endIndex; ++i) {
    if (i == 0) IStructureLinks::Get().OnFoundationBuilt();
    PlacePiece(i);
  }
  GenerateTransparentMesh(value, endIndex);
}

void PercentBuilder::PlacePiece(int index) {
  engine::GameObject* piece = Piece(index);
  if (!piece) return;
  piece->SetActive(true);
  engine::TweenManager& tweens = GetScene().Tweens();
  engine::Transform& t = piece->GetTransform();
  tweens.Kill(&t);
  t.SetLocalScale(glm::vec3(0.0f));
  tweens.Scale(t, 1.0f, 0.35f).SetEase(engine::Ease::OutBack, 2.0f);
  // The resting place is restored first, so the lift is measured from it and not from an
  // interrupted drop. The lift is in world space, hence straight up however the piece is turned.
  t.SetLocalPosition(glm::vec3(0.0f));
  t.SetPosition(t.Position() + glm::vec3(0.0f, 1.25f, 0.0f));
  const engine::Handle<PercentBuilder> self(this);
  tweens.LocalMove(t, glm::vec3(0.0f), 0.15f).SetEase(engine::Ease::InBack).OnComplete([self, index] {
    if (PercentBuilder* builder = self.Get()) builder->OnPieceLanded(index);
  });
}

void PercentBuilder::OnPieceLanded(int index) {
  engine::GameObject* piece = Piece(index);
  if (!piece) return;
  engine::Transform& t = piece->GetTransform();
  if (t.ChildCount() == 0) {
    ParticleManagerExtensions::Play(Particle::Cloud, t.Position());
  } else {
    for (engine::Transform* child : t.Children()) ParticleManagerExtensions::Play(Particle::Cloud, child->Position());
  }
  engine::Scene& scene = GetScene();
  if (index == 0 && OnboardingExtensions::IsNotComplete(Onboarding::CanExpandZone)) {
    // The callback captures nothing, so it can run after this builder is gone.
    IStructureLinks::Get().SetOnboardingDelayer(scene.Tweens().DelayedCall(
        0.5f, [] { IStructureLinks::Get().CompleteOnboarding(Onboarding::CanExpandZone); }, true));
  }
  AudioManagerExtensions::PlayOneShotRandom(SFXGROUP::Drop);
  engine::Random& random = scene.CosmeticRandom();
  scene.Tweens().PunchRotation(t, glm::vec3(0.0f, random.Range(-10.0f, 10.0f), 0.0f), 0.25f, 10, 1.0f);
  const int count = PieceCount();
  // endIndex is the target of the latest fill, not the number of pieces landed, so each piece of
  // the last batch passes here.
  if (endIndex != count) return;
  for (int i = 0; i < count; ++i) {
    engine::GameObject* each = Piece(i);
    if (!each) continue;
    glm::vec3 offset;
    // Draws from the cube are repeated until one lies inside the unit sphere, which spreads the
    // puffs evenly within 0.4 of the piece.
    do {
      offset = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    } while (glm::dot(offset, offset) > 1.0f);
    ParticleManagerExtensions::Emit(Particle::Cloud, 20, each->GetTransform().Position() + offset * 0.4f);
  }
}

void PercentBuilder::GenerateTransparentMesh(float percent, int fromIndex) {
  engine::MeshRenderer* ghost = transparentMeshFilter.Get();
  if (!ghost) return;
  if (percent >= 1.0f) {
    DestroyGhost();
    return;
  }
  // Starting from −1, the first call passes even at fill 0. After a ghost built at 0.2, a fill of
  // 0.25 leaves it as it is.
  if (percent - lastGeneratedPercentage < kGhostStep - kGhostSlack) return;
  DestroyGhost();
  lastGeneratedPercentage = percent;
  // Vertices go from piece to world and then into the ghost's own space, so the merged mesh is
  // drawn exactly where the pieces will stand.
  const glm::mat4 toBuilder = glm::inverse(ghost->Owner().GetTransform().WorldMatrix());
  std::vector<engine::MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  const int count = PieceCount();
  for (int i = std::max(0, fromIndex); i < count; ++i) {
    engine::GameObject* piece = Piece(i);
    if (!piece) continue;
    ForEachRenderer(*piece, [&](const engine::MeshRenderer& renderer) {
      const engine::Mesh* mesh = renderer.GetMesh().get();
      if (!mesh) return;
      const glm::mat4 m = toBuilder * renderer.Owner().GetTransform().WorldMatrix();
      // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
      const glm::mat3 normals = glm::inverseTranspose(glm::mat3(m));
      // Indices count from the start of their own mesh: after a first mesh of 24 vertices, index 0
      // of the second becomes 24.
      const auto base = static_cast<std::uint32_t>(vertices.size());
      for (engine::MeshVertex v : mesh->Vertices()) {
        v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normals * v.normal;
        v.normal = glm::dot(n, n) > 0.0f ? glm::normalize(n) : v.normal;
        vertices.push_back(v);
      }
      for (std::uint32_t index : mesh->Indices()) indices.push_back(base + index);
    });
  }
  if (!indices.empty()) ghost->SetMesh(std::make_shared<engine::Mesh>(std::move(vertices), std::move(indices)));
}

void PercentBuilder::DestroyGhost() {
  if (transparentMeshFilter) transparentMeshFilter->SetMesh(nullptr);
}

void PercentBuilder::OnDespawn() {
  DestroyGhost();
  // Back at −1, the next record's first ghost passes the step test whatever its fill.
  lastGeneratedPercentage = -1.0f;
  endIndex = 0;
  engine::TweenManager& tweens = GetScene().Tweens();
  for (int i = 0; i < PieceCount(); ++i)
    if (engine::GameObject* piece = Piece(i)) tweens.Kill(&piece->GetTransform());
}
