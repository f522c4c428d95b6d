/*
 * Checks the world poses of a three-level transform chain against poses composed afresh from the
 * local ones. The tests read the leaf first so that its world values are held, then change the
 * chain and read again, so a value kept from before the change would miss the expected one. The
 * pose version is checked in the same way, by comparing it before and after a change.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Scene;
using engine::Transform;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " [" << i << "]";
}

// The world matrix composed afresh from the local poses, root first.
glm::mat4 Composed(const std::vector<const Transform*>& chain) {
  glm::mat4 m(1.0f);
  // Multiplying on the right keeps the root leftmost, so a point passes through the last local
  // pose first and the root's last.
  for (const Transform* t : chain) m *= t->LocalMatrix();
  return m;
}

struct Hierarchy : ::testing::Test {
  Scene scene;
  GameObject& root = scene.CreateObject("root");
  GameObject& middle = scene.CreateObject("middle", &root);
  GameObject& leaf = scene.CreateObject("leaf", &middle);
  Transform& r = root.GetTransform();
  Transform& m = middle.GetTransform();
  Transform& l = leaf.GetTransform();

  void SetUp() override {
    r.SetPosition({1, 0, 2});
    m.SetLocalPosition({0, 1, 3});
    m.SetLocalEulerAngles({0, 90, 0});
    m.SetLocalScale({2, 2, 2});
    // The middle stands at (1, 1, 5), scaled by 2 and turned 90 degrees about y, so this offset
    // becomes (0, 0, -2) and the leaf starts at (1, 1, 3).
    l.SetLocalPosition({1, 0, 0});
    l.SetLocalEulerAngles({0, 45, 0});
  }
  // Reads every world value of the leaf, so they are all held.
  void ReadLeaf() {
    (void)l.Position();
    (void)l.Rotation();
    (void)l.LossyScale();
    (void)l.WorldMatrix();
    (void)l.InverseTransformPoint({0, 0, 0});
  }
  void ExpectLeafComposedFrom(const std::vector<const Transform*>& chain, const char* what) {
    const glm::mat4 world = Composed(chain);
    ExpectNear(l.Position(), glm::vec3(world[3]), what);
    glm::quat rotation(1, 0, 0, 0);
    for (const Transform* t : chain) rotation = rotation * t->LocalRotation();
    ExpectNear(l.Forward(), rotation * glm::vec3(0, 0, 1), what);
    ExpectNear(l.TransformPoint({0, 0, 1}), glm::vec3(world * glm::vec4(0, 0, 1, 1)), what);
    ExpectNear(l.InverseTransformPoint(glm::vec3(world * glm::vec4(2, 3, 4, 1))), {2, 3, 4}, what);
    glm::vec3 scale(1.0f);
    for (const Transform* t : chain) scale *= t->LocalScale();
    ExpectNear(l.LossyScale(), scale, what);
  }
};

TEST_F(Hierarchy, AncestorsMovedAfterALeafWasReadMoveTheLeaf) {
  ReadLeaf();
  r.SetPosition({-4, 2, 7});
  ExpectLeafComposedFrom({&r, &m, &l}, "the root moved");
  ReadLeaf();
  m.SetLocalEulerAngles({10, -30, 5});
  ExpectLeafComposedFrom({&r, &m, &l}, "the middle turned");
  ReadLeaf();
  // Root times middle scale is (2, 6, 1), an uneven scale above a turned child; LossyScale must
  // still be the plain product per axis.
  r.SetLocalScale({1, 3, 0.5f});
  ExpectLeafComposedFrom({&r, &m, &l}, "the root scaled");
  ReadLeaf();
  l.SetPosition({5, 5, 5});
  ExpectNear(l.Position(), {5, 5, 5}, "a world position set under a moved parent");
  m.SetRotation(glm::quat(1, 0, 0, 0));
  ExpectNear(l.Position(), glm::vec3(Composed({&r, &m, &l})[3]), "the leaf rides its parent's new rotation");
}

TEST_F(Hierarchy, ReparentingRecomposesTheWholeSubtree) {
  GameObject& other = scene.CreateObject("other");
  Transform& o = other.GetTransform();
  o.SetPosition({100, 0, 0});
  o.SetLocalEulerAngles({0, 180, 0});
  ReadLeaf();
  // With false the local pose is kept, so the leaf jumps: the middle lands at (100, 1, -3) and the
  // leaf at (100, 1, -1).
  m.SetParent(&o, false);
  ExpectLeafComposedFrom({&o, &m, &l}, "kept its local pose under the new parent");
  ReadLeaf();
  const glm::vec3 before = l.Position();
  m.SetParent(&r, true);
  ExpectNear(l.Position(), before, "kept its world pose");
  ExpectLeafComposedFrom({&r, &m, &l}, "and composes from the old parent again");
}

TEST_F(Hierarchy, ThePoseVersionMovesWithEveryAncestorAndOnlyWithThem) {
  GameObject& sibling = scene.CreateObject("sibling", &root);
  ReadLeaf();
  std::uint32_t seen = l.PoseVersion();
  // The sibling shares the root but is not on the leaf's path, so its move must leave the version
  // alone.
  sibling.GetTransform().SetLocalPosition({9, 9, 9});
  m.SetLocalPosition(m.LocalPosition());  // the same value: nothing moved
  EXPECT_EQ(l.PoseVersion(), seen);
  r.SetPosition({0, 0, 0});
  EXPECT_NE(l.PoseVersion(), seen);
  ReadLeaf();
  seen = l.PoseVersion();
  m.SetParent(nullptr, true);
  EXPECT_NE(l.PoseVersion(), seen) << "a new parent is a new pose, even one that keeps the world values";
}

}  // namespace
