#pragma once
// Compact JSON text builder (no spaces or line breaks). Numbers never depend on the process
// locale, floats are written in their shortest form that reads back to the same bits, and text
// is always valid UTF-8 so whatever is written can be read again.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace engine::serialization {

/// What a writer was asked to write, in order, with every value and text copied: a snapshot of
/// records that is cheap to take and becomes the very same text later, on any thread
/// (JsonWriter::Play). The key and raw texts a writer is given as views are kept as views.
class JsonTape {
 public:
  /// Calls kept.
  std::size_t Size() const { return entries_.size(); }

 private:
  friend class JsonWriter;
  enum class Op : std::uint8_t {
    BeginObject, EndObject, BeginArray, EndArray, Key, QuotedKey, PaddedKey, Raw, Null, Bool, Int, UInt, Float, Double, String
  };
  struct Entry {
    Op op;
    std::uint32_t size;  // of a text
    std::uint64_t bits;  // the value's bits, a text's address, or where a copied text begins in texts_
  };
  std::vector<Entry> entries_;
  std::string texts_;
};

class JsonWriter {
 public:
  /// From now on the calls are kept on a tape instead of being written, until TakeTape. A view
  /// given to QuotedKey, PaddedKey or Raw must then outlive the tape (registered names and
  /// literals do); every other text is copied.
  void StartTape(std::size_t expectedCalls = 0);
  JsonTape TakeTape();
  /// The text that the calls kept on `tape` write.
  static std::string Play(const JsonTape& tape);

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  /// Writes `"key":` inside an object (keys are escaped like strings).
  void Key(std::string_view key);
  /// The same with the key's text made once beforehand by KeyText.
  void QuotedKey(std::string_view keyText) {
    if (taping_) return Keep(JsonTape::Op::QuotedKey, keyText);
    BeforeValue();
    Put(keyText);
    afterKey_ = true;
  }
  /// `"key":`, as Key writes it, followed by kKeyPadding bytes that are not part of it, so that
  /// PaddedKey may copy it in whole blocks.
  static std::string KeyText(std::string_view key);
  static constexpr std::size_t kKeyPadding = 16;
  void PaddedKey(std::string_view keyText) {
    if (taping_) return Keep(JsonTape::Op::PaddedKey, keyText);
    BeforeValue();
    const std::size_t size = keyText.size() - kKeyPadding;
    char* at = Room(size + kKeyPadding);
    for (std::size_t i = 0; i < size; i += kKeyPadding) std::memcpy(at + i, keyText.data() + i, kKeyPadding);
    used_ += size;
    afterKey_ = true;
  }
  /// Writes a value given as its JSON text (made by the Append functions).
  void Raw(std::string_view json);
  void Null();
  void Bool(bool value);
  void Int(std::int64_t value);
  void UInt(std::uint64_t value);
  /// Non-finite values have no JSON form; they are written as null.
  void Float(float value);
  void Double(double value);
  /// Invalid UTF-8 sequences are replaced by U+FFFD.
  void String(std::string_view value);

  std::string_view Text() const { return {out_.data(), used_}; }
  std::string TakeText();
  /// Room for a text of `bytes`, so that a large one is not copied as it grows.
  void Reserve(std::size_t bytes);

  /// Appends `value` as JSON number text (shared by tests and writers of other formats).
  static void AppendFloat(std::string& out, float value);
  static void AppendDouble(std::string& out, double value);
  static void AppendString(std::string& out, std::string_view value);

 private:
  // Number texts are made in a buffer of this size.
  static constexpr std::size_t kNumberChars = 64;
  static char* FloatChars(char* at, float value);
  static char* DoubleChars(char* at, double value);

  void Keep(JsonTape::Op op, std::uint64_t bits = 0, std::uint32_t size = 0) { tape_.entries_.push_back({op, size, bits}); }
  void Keep(JsonTape::Op op, std::string_view view) {
    Keep(op, reinterpret_cast<std::uintptr_t>(view.data()), static_cast<std::uint32_t>(view.size()));
  }
  void KeepCopy(JsonTape::Op op, std::string_view text) {
    Keep(op, tape_.texts_.size(), static_cast<std::uint32_t>(text.size()));
    tape_.texts_.append(text);
  }

  void BeforeValue() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!hasValue_.empty()) {
      char& has = hasValue_.back();
      if (has) Put(',');
      has = 1;
    }
  }
  void PutString(std::string_view value);
  // The text lives in out_'s first used_ bytes; out_ is kept as long as its capacity, so that
  // writing a piece is a copy into place rather than a string append.
  void Put(char c) {
    if (used_ == out_.size()) Grow(1);
    out_[used_++] = c;
  }
  void Put(std::string_view piece) {
    if (out_.size() - used_ < piece.size()) Grow(piece.size());
    std::memcpy(out_.data() + used_, piece.data(), piece.size());
    used_ += piece.size();
  }
  // At least `bytes` free for the caller to fill, then Commit what it wrote.
  char* Room(std::size_t bytes) {
    if (out_.size() - used_ < bytes) Grow(bytes);
    return out_.data() + used_;
  }
  void Commit(const char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }
  void Grow(std::size_t bytes);

  std::string out_;
  std::size_t used_ = 0;
  // One entry per open object or array: whether a value was already written in it.
  std::vector<char> hasValue_;
  bool afterKey_ = false;
  bool taping_ = false;
  JsonTape tape_;
};

}  // namespace engine::serialization
