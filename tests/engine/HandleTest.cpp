/*
 * Pins down how long the two kinds of handle stay valid. A Handle covers one use of an object and
 * reads empty once the object is destroyed, or once it or its parent is handed out again through
 * BumpReuse. A PartHandle outlasts reuse and ends only with destruction. The tests take handles
 * first, end a use or a life, and then read them again.
 */
#include <gtest/gtest.h>

#include "engine/Scene.h"

namespace {

using engine::GameObject;
using engine::Handle;
using engine::PartHandle;
using engine::Scene;

class Marker : public engine::Component {};

TEST(Handle, ADestroyedObjectReadsEmptyEvenWhenItsSlotIsTaken) {
  Scene scene;
  GameObject& doomed = scene.CreateObject("doomed");
  Marker& marker = doomed.AddComponent<Marker>();
  const Handle<GameObject> object = doomed.GetHandle();
  const Handle<Marker> component(marker);
  ASSERT_EQ(object.Get(), &doomed);
  ASSERT_EQ(component.Get(), &marker);

  scene.Destroy(doomed);
  // The handles are read only after this flush, so the test says nothing about what they give
  // between the two calls.
  scene.FlushDestroyed();
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(object.IsNull());  // it was taken from something; it is just gone now

  // New objects reuse freed slots; the old handles must not see them.
  for (int i = 0; i < 4; ++i) scene.CreateObject("newcomer").AddComponent<Marker>();
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_EQ(component.Get(), nullptr);
  EXPECT_EQ(Handle<GameObject>().Get(), nullptr);
}

// A pooled object with a child carrying a component.
struct HandleTest : ::testing::Test {
  // Must stay the first member: the ones below are created from it in declaration order.
  Scene scene;
  GameObject& root = scene.CreateObject("pooled");
  GameObject& child = scene.CreateObject("child", &root);
  Marker& marker = child.AddComponent<Marker>();
};

TEST_F(HandleTest, HandingAnObjectOutAgainEmptiesEveryEarlierHandleOfItsSubtree) {
  const Handle<GameObject> oldRoot = root.GetHandle();
  const Handle<GameObject> oldChild = child.GetHandle();
  const Handle<Marker> oldMarker(marker);
  const Handle<GameObject> copy = oldRoot;

  // The call is made on the root alone, yet it has to end the handles to the child and to the
  // child's component.
  root.BumpReuse();
  EXPECT_FALSE(oldRoot);
  EXPECT_FALSE(oldChild);
  EXPECT_FALSE(oldMarker);
  EXPECT_FALSE(copy);
  EXPECT_TRUE(copy.SameAs(oldRoot));  // still the same binding, which is over

  const Handle<GameObject> fresh = root.GetHandle();
  EXPECT_EQ(fresh.Get(), &root);
  // Both were taken from the same object at the same address, so equality has to compare the use
  // as well.
  EXPECT_FALSE(fresh == oldRoot);
  EXPECT_EQ(fresh.Cast<engine::Object>().Get(), static_cast<engine::Object*>(&root));
}

TEST_F(HandleTest, APartHandleOutlivesItsOwnerBeingHandedOutAgainButNotThePartsDestruction) {
  const Handle<GameObject> before = child.GetHandle();
  const PartHandle<GameObject> part(child);
  const PartHandle<Marker> component = &marker;
  // Taken while the handle is still live; the same conversion after the reuse gives an empty part.
  const PartHandle<GameObject> taken = before;

  root.BumpReuse();
  // A second reuse shows that the part ignores the count altogether and doesn't merely tolerate
  // being one behind.
  root.BumpReuse();
  EXPECT_FALSE(before);
  EXPECT_EQ(part.Get(), &child);
  EXPECT_EQ(component.Get(), &marker);
  EXPECT_EQ(taken.Get(), &child);
  EXPECT_TRUE(taken == part);
  EXPECT_FALSE(PartHandle<GameObject>(before)) << "a handle that reads empty gives an empty part";
  // Turning a part back into a Handle binds it to the use current at this moment, so the next
  // BumpReuse ends it.
  const Handle<GameObject> thisUse = part;  // for the current use only
  EXPECT_EQ(thisUse.Get(), &child);
  root.BumpReuse();
  EXPECT_FALSE(thisUse);
  EXPECT_EQ(part.Get(), &child);

  // Only the child is destroyed; its component goes with it, and the parts to both must read empty
  // although the root lives on.
  scene.Destroy(child);
  scene.FlushDestroyed();
  for (int i = 0; i < 4; ++i) scene.CreateObject("newcomer").AddComponent<Marker>();
  EXPECT_EQ(part.Get(), nullptr);
  EXPECT_EQ(component.Get(), nullptr);
  EXPECT_FALSE(part.IsNull());
  EXPECT_EQ(PartHandle<Marker>().Get(), nullptr);
}

}  // namespace
