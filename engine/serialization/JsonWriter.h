#pragma once
// Compact JSON text builder (no spaces or line breaks). Numbers never depend on the process
// locale, floats are written in their shortest form that reads back to the same bits, and text
// is always valid UTF-8 so whatever is written can be read again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::serialization {

class JsonWriter {
 public:
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  /// Writes `"key":` inside an object (keys are escaped like strings).
  void Key(std::string_view key);
  void Null();
  void Bool(bool value);
  void Int(std::int64_t value);
  void UInt(std::uint64_t value);
  /// Non-finite values have no JSON form; they are written as null.
  void Float(float value);
  void Double(double value);
  /// Invalid UTF-8 sequences are replaced by U+FFFD.
  void String(std::string_view value);

  const std::string& Text() const { return out_; }
  std::string TakeText() { return std::move(out_); }

  /// Appends `value` as JSON number text (shared by tests and writers of other formats).
  static void AppendFloat(std::string& out, float value);
  static void AppendDouble(std::string& out, double value);
  static void AppendString(std::string& out, std::string_view value);

 private:
  void BeforeValue();

  std::string out_;
  // One entry per open object or array: whether a value was already written in it.
  std::vector<bool> hasValue_;
  bool afterKey_ = false;
};

}  // namespace engine::serialization
