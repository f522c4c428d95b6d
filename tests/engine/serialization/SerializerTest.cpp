/*
 * Covers writing registered records as JSON text and reading them back. Registration ties a type
 * name to its fields and base; plain fields are written in place, while shared pointers become ids
 * into a "$refs" list, which is how shared objects and concrete types survive the round trip. Bad
 * input must be refused with a path and leave the target untouched. A clone must share objects
 * within itself but not with its source.
 */
#include "engine/serialization/Serializer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/Random.h"

namespace es = engine::serialization;

namespace {
// The numeric values end up in the saved text, so renumbering them would change the meaning of
// existing data.
enum class Kind : int { A = 0, B = 1, C = 2 };

// The virtual destructor makes the type polymorphic, which the dynamic_cast and typeid checks
// below depend on.
struct Shape {
  virtual ~Shape() = default;
  Kind kind = Kind::A;
  float size = 0;
  bool transient = false;  // not saved
};
struct Circle : Shape {
  std::string label;
};
// The pointer accepts any Shape, including another Ring, which allows the cyclic and deeply nested
// inputs further down.
struct Ring : Circle {
  std::shared_ptr<Shape> inner;
};
struct Orphan : Shape {};  // never registered
// Registered, yet impossible to instantiate and unrelated to Shape, so a known type name alone is
// not enough to fill a Shape field.
struct Abstract {
  virtual ~Abstract() = default;
  virtual void F() = 0;
};
// Target for the read tests: two single references to compare for identity, a list of them, 8-bit
// numbers for range checks and a 64-bit one for large values.
struct Board {
  std::shared_ptr<Shape> first;
  std::shared_ptr<Shape> second;
  std::vector<std::shared_ptr<Shape>> all;
  std::vector<std::int8_t> small;
  glm::vec3 at{0.0f};
  std::int64_t ticks = 0;
};

// The second template argument names the base record, whose fields are then included. A member
// left out here, such as transient, is not written.
void RegisterTestRecords() {
  es::Record<Shape>("Test.Shape").Field("kind", &Shape::kind).Field("size", &Shape::size);
  es::Record<Circle, Shape>("Test.Circle").Field("label", &Circle::label);
  es::Record<Ring, Circle>("Test.Ring").Ref("inner", &Ring::inner);
  es::Record<Abstract>("Test.Abstract");
  es::Record<Board>("Test.Board")
      .Ref("first", &Board::first)
      .Ref("second", &Board::second)
      .Ref("all", &Board::all)
      .Field("small", &Board::small)
      .Field("at", &Board::at)
      .Field("ticks", &Board::ticks);
}

class SerializerTest : public testing::Test {
 protected:
  // Runs before every test, so registering the same names repeatedly in one process has to be
  // harmless.
  void SetUp() override { RegisterTestRecords(); }
};

TEST_F(SerializerTest, WritesCompactFieldsBaseFirstWithEnumsAsIntegersAndSkipsUnsavedFields) {
  Circle circle;
  circle.kind = Kind::C;
  circle.size = 1.5f;
  circle.label = "a \"b\"";
  // Set away from its default, so its absence from the text shows that the field is skipped for
  // being unregistered, not for being unchanged.
  circle.transient = true;
  EXPECT_EQ(es::Write(circle), R"({"kind":2,"size":1.5,"label":"a \"b\""})");
}

TEST_F(SerializerTest, RestoresConcreteTypesAndSharedReferences) {
  auto ring = std::make_shared<Ring>();
  ring->label = "outer";
  auto circle = std::make_shared<Circle>();
  circle->kind = Kind::B;
  circle->label = "in";
  ring->inner = circle;
  Board board;
  board.first = ring;
  board.second = circle;
  // Repeats the circle and includes a null, so order, identity and empty references are all tested
  // in one list.
  board.all = {circle, ring, nullptr, circle};
  board.small = {-128, 127};
  board.at = {1.0f, -2.0f, 3.25f};
  // Far above 2^53, where a double can no longer represent every integer.
  board.ticks = 638'000'000'000'000'000;

  Board back;
  ASSERT_TRUE(es::Read(es::Write(board), back));
  auto* ringBack = dynamic_cast<Ring*>(back.first.get());
  ASSERT_NE(ringBack, nullptr);
  EXPECT_EQ(ringBack->label, "outer");
  auto* circleBack = dynamic_cast<Circle*>(back.second.get());
  ASSERT_NE(circleBack, nullptr);
  // The cast alone would also accept a Ring, which derives from Circle, so the exact type is
  // compared as well.
  EXPECT_EQ(typeid(*circleBack), typeid(Circle));
  EXPECT_EQ(circleBack->kind, Kind::B);
  // One object again wherever the original was referenced.
  EXPECT_EQ(ringBack->inner, back.second);
  ASSERT_EQ(back.all.size(), 4u);
  EXPECT_EQ(back.all[0], back.second);
  EXPECT_EQ(back.all[1], back.first);
  EXPECT_EQ(back.all[2], nullptr);
  EXPECT_EQ(back.all[3], back.second);
  EXPECT_EQ(back.small, board.small);
  EXPECT_EQ(back.at, board.at);
  EXPECT_EQ(back.ticks, board.ticks);
}

TEST_F(SerializerTest, FloatsReadBackBitExactly) {
  // Covers edge cases: negative zero, the smallest and largest magnitudes, subnormals, the
  // neighbour of 1, and 2^24 + 1, which a float already rounds to 2^24.
  std::vector<float> values{0.1f, 1.0f / 3.0f, -0.0f, FLT_MIN, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN, 16777217.0f,
                            std::nextafter(1.0f, 2.0f), 3.4028234e38f, 1e-40f};
  engine::Random random(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits fill the upper thirty places and i & 3 the lowest two; odd rounds then flip the
    // sign. For i = 7 the low bits are 11 and the sign bit is inverted. Infinities and NaNs are
    // dropped because JSON has no numbers for them.
    const auto bits = static_cast<std::uint32_t>(random.Range(0, 1 << 30)) << 2 | static_cast<std::uint32_t>(i & 3);
    const float f = std::bit_cast<float>(bits ^ (i % 2 ? 0x80000000u : 0u));
    if (std::isfinite(f)) values.push_back(f);
  }
  for (float value : values) {
    Shape shape;
    shape.size = value;
    Shape back;
    const std::string text = es::Write(shape);
    es::ReadResult read = es::Read(text, back);
    ASSERT_TRUE(read) << text << " " << read.error;
    // Compares bit patterns because -0.0 == 0.0 holds and would hide a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back.size), std::bit_cast<std::uint32_t>(value)) << value;
  }
}

TEST_F(SerializerTest, RejectsInputThatDoesNotFitWithItsPath) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The range rows use valid JSON numbers that are too big for their field: 1e300 for a float, 200
  // for a signed byte ending at 127, and 2^64 - 1 for a signed 64-bit integer. Indexes in the
  // paths start at zero, so all[1] points at the 1.5.
  const Case cases[] = {
      {R"({"first":1,"$refs":[{"$id":1,"$type":"Test.Nope"}]})", "$refs[0]: unknown type 'Test.Nope'"},
      {R"({"first":2,"$refs":[{"$id":1,"$type":"Test.Shape"}]})", "first: reference to missing id 2"},
      {R"({"first":1,"$refs":[{"$id":1,"$type":"Test.Board"}]})", "first: type 'Test.Board' does not fit a field of type 'Test.Shape'"},
      {R"({"first":"1"})", "first: expected a reference id"},
      {R"({"all":{}})", "all: expected an array of references"},
      {R"({"all":[1,1.5],"$refs":[{"$id":1,"$type":"Test.Shape"}]})", "all[1]: expected a reference id"},
      {R"({"first":1,"$refs":[{"$id":1,"$type":"Test.Shape","size":"big"}]})", "$refs[0].size: expected a number"},
      {R"({"first":1,"$refs":[{"$id":1,"$type":"Test.Shape","size":1e300}]})", "$refs[0].size: number out of range"},
      {R"({"small":[1,200]})", "small[1]: number out of range"},
      {R"({"ticks":1.5})", "ticks: expected an integer"},
      {R"({"ticks":18446744073709551615})", "ticks: number out of range"},
      {R"({"at":{"x":1,"z":true}})", "at.z: expected a number"},
      {R"({"at":[1,2,3]})", "at: expected an object"},
      {R"({"first":1,"$refs":[{"$id":1,"$type":"Test.Ring","inner":1}]})", "reference cycle through id 1"},
      {R"({"$refs":[{"$id":1,"$type":"Test.Shape"},{"$id":1,"$type":"Test.Shape"}]})", "$refs[1]: id 1 is used twice"},
      {R"({"$refs":[{"$type":"Test.Shape"}]})", "$refs[0]: expected an integer \"$id\""},
      {R"({"$refs":{}})", "$refs: expected an array of records"},
      {R"({"first":{"$type":"Test.Abstract"}})", "first: type 'Test.Abstract' does not fit"},
      {R"([])", "(top): expected an object"},
      {R"({"ticks":1} x)", "not JSON"},
      {R"({"ticks":)", "not JSON"},
      {"", "not JSON"},
  };
  for (const Case& c : cases) {
    Board board;
    // Differs from the default 0, so both an overwritten and a reset target would be noticed.
    board.ticks = 42;
    es::ReadResult result = es::Read(c.text, board);
    EXPECT_FALSE(result) << c.text;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << c.text << " gave: " << result.error;
    EXPECT_EQ(board.ticks, 42) << "a failed read must leave the target as it was";
  }
}

TEST_F(SerializerTest, ReadsKnownKeysAndRecordsWrittenInPlaceOfIds) {
  Board board;
  // The unknown key holds nested data that must be skipped whole. The record sits directly in the
  // field without an id, and its keys come in a different order from the registered one.
  ASSERT_TRUE(es::Read(R"({"future":[1,{"a":2}],"first":{"$type":"Test.Circle","label":"x","size":2}})", board));
  auto* circle = dynamic_cast<Circle*>(board.first.get());
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->label, "x");
  EXPECT_EQ(circle->size, 2.0f);
}

TEST_F(SerializerTest, DeeplyNestedInputIsRefusedWithoutExhaustingTheStack) {
  std::string text = R"({"first":)";
  // Every opened object is closed again below, so the text is well-formed and only its depth can
  // be the reason for refusal.
  for (int i = 0; i < 5000; ++i) text += R"({"$type":"Test.Ring","inner":)";
  text += "null";
  for (int i = 0; i < 5000; ++i) text += "}";
  text += "}";
  Board board;
  es::ReadResult result = es::Read(text, board);
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("nested too deeply"), std::string::npos);
}

TEST_F(SerializerTest, AnUnregisteredClassMakesTheWriteEmpty) {
  Board board;
  // The base class is registered but this one is not; writing it as a plain Shape would silently
  // lose its type.
  board.first = std::make_shared<Orphan>();
  std::string error;
  EXPECT_EQ(es::Write(board, &error), "");
  EXPECT_NE(error.find("not registered"), std::string::npos);
}

TEST_F(SerializerTest, DeepCloneSharesNothingWithTheOriginal) {
  Board board;
  board.first = std::make_shared<Circle>();
  board.second = board.first;
  auto copy = es::DeepClone(board);
  ASSERT_TRUE(copy);
  // The copy has its own object, yet its two fields still point to one and the same, as in the
  // original.
  EXPECT_NE(copy->first, board.first);
  EXPECT_EQ(copy->first, copy->second);
}
}  // namespace
