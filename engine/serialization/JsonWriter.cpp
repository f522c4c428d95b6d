/*
 * Builds compact JSON text in a growing buffer, or records the same calls on a tape that can be
 * turned into text later. While taping_ is set, a value call only stores an entry; otherwise
 * BeforeValue settles the comma, the bytes go into free room in out_, and used_ moves past them.
 * Commas are not recorded, because Play repeats the calls on a fresh writer that works them out
 * again. Opening calls push onto hasValue_ and closing calls pop it, so they must pair up in
 * order. The number and string helpers at the end do the formatting and escaping.
 */
#include "engine/serialization/JsonWriter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>

namespace engine::serialization {

// Doubling keeps the copying cheap over many small writes, while the second operand covers a piece
// larger than that. With size 1000, used_ 990 and bytes 500, the choice is max(2000, 1746) = 2000.
void JsonWriter::Grow(std::size_t bytes) {
  out_.resize(std::max(out_.size() * 2, used_ + bytes + 256));
  // The size of out_ marks where free room ends, so stretching it to the capacity makes the whole
  // allocation usable before the next Grow.
  out_.resize(out_.capacity());
}

// `bytes` is the total length wanted, counted from the start of the text, not room beyond used_. A
// smaller request than the present size never shrinks the buffer.
void JsonWriter::Reserve(std::size_t bytes) {
  if (out_.size() < bytes) out_.resize(bytes);
  out_.resize(out_.capacity());
}

std::string JsonWriter::TakeText() {
  // Past used_ lie filler bytes that are not part of the text, so they are cut before the string
  // is handed over.
  out_.resize(used_);
  used_ = 0;
  return std::move(out_);
}

void JsonWriter::StartTape(std::size_t expectedCalls) {
  taping_ = true;
  // Entries and copied texts of an earlier tape are discarded, so offsets into texts_ start from 0
  // again.
  tape_ = {};
  tape_.entries_.reserve(expectedCalls);
}

JsonTape JsonWriter::TakeTape() {
  taping_ = false;
  return std::move(tape_);
}

std::string JsonWriter::Play(const JsonTape& tape) {
  using Op = JsonTape::Op;
  // This writer is not taping, so the calls below produce text.
  JsonWriter out;
  // About what such a text comes to; it grows if not.
  out.Reserve(tape.entries_.size() * 8 + tape.texts_.size() + 64);
  for (const JsonTape::Entry& e : tape.entries_) {
    // For a kept view, bits holds the address of the caller's characters, which must still be
    // alive at this point.
    const auto view = [&] { return std::string_view(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(e.bits)), e.size); };
    // Copied texts are found by offset, since texts_ may have moved as it grew. Key("ab") followed
    // by String("cde") gives offsets 0 and 2 with sizes 2 and 3.
    const auto copied = [&] { return std::string_view(tape.texts_).substr(e.bits, e.size); };
    switch (e.op) {
      case Op::BeginObject: out.BeginObject(); break;
      case Op::EndObject: out.EndObject(); break;
      case Op::BeginArray: out.BeginArray(); break;
      case Op::EndArray: out.EndArray(); break;
      case Op::Key: out.Key(copied()); break;
      case Op::QuotedKey: out.QuotedKey(view()); break;
      case Op::PaddedKey: out.PaddedKey(view()); break;
      case Op::Raw: out.Raw(view()); break;
      case Op::Null: out.Null(); break;
      case Op::Bool: out.Bool(e.bits != 0); break;
      case Op::Int: out.Int(std::bit_cast<std::int64_t>(e.bits)); break;
      case Op::UInt: out.UInt(e.bits); break;
      // Replayed as a float rather than a double so that the digits match a direct write: 0.1f
      // gives 0.1, not 0.10000000149011612.
      case Op::Float: out.Float(std::bit_cast<float>(static_cast<std::uint32_t>(e.bits))); break;
      case Op::Double: out.Double(std::bit_cast<double>(e.bits)); break;
      case Op::String: out.String(copied()); break;
    }
  }
  return out.TakeText();
}

void JsonWriter::BeginObject() {
  if (taping_) return Keep(JsonTape::Op::BeginObject);
  // The comma belongs to the enclosing container, so it must be settled before this object's own
  // entry goes onto hasValue_.
  BeforeValue();
  Put('{');
  hasValue_.push_back(0);
}

// Must close the innermost open object. Popping returns comma tracking to the container around it,
// whose flag BeginObject already set.
void JsonWriter::EndObject() {
  if (taping_) return Keep(JsonTape::Op::EndObject);
  Put('}');
  hasValue_.pop_back();
}

void JsonWriter::BeginArray() {
  if (taping_) return Keep(JsonTape::Op::BeginArray);
  BeforeValue();
  Put('[');
  hasValue_.push_back(0);
}

void JsonWriter::EndArray() {
  if (taping_) return Keep(JsonTape::Op::EndArray);
  Put(']');
  hasValue_.pop_back();
}

// The comma between members comes from the key; afterKey_ then makes the following value skip its
// own. For {"a":1,"b":2}, the key "b" writes the comma and the 2 writes none.
void JsonWriter::Key(std::string_view key) {
  if (taping_) return KeepCopy(JsonTape::Op::Key, key);
  BeforeValue();
  PutString(key);
  Put(':');
  afterKey_ = true;
}

// The key "id" gives 5 characters plus 16 padding bytes, 21 in all. PaddedKey subtracts the
// padding to get 5 and copies one block of 16, which stays inside the text.
std::string JsonWriter::KeyText(std::string_view key) {
  std::string text;
  AppendString(text, key);
  text += ':';
  text.append(kKeyPadding, '\0');
  return text;
}

// The text goes in unchanged, so it must already be one complete JSON value.
void JsonWriter::Raw(std::string_view json) {
  if (taping_) return Keep(JsonTape::Op::Raw, json);
  BeforeValue();
  Put(json);
}

void JsonWriter::Null() {
  if (taping_) return Keep(JsonTape::Op::Null);
  BeforeValue();
  Put("null");
}

void JsonWriter::Bool(bool value) {
  if (taping_) return Keep(JsonTape::Op::Bool, value ? 1 : 0);
  BeforeValue();
  Put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonWriter::Int(std::int64_t value) {
  if (taping_) return Keep(JsonTape::Op::Int, std::bit_cast<std::uint64_t>(value));
  BeforeValue();
  // The longest 64-bit value takes 20 characters, sign included, so to_chars cannot run out of
  // room.
  char* at = Room(24);
  Commit(std::to_chars(at, at + 24, value).ptr);
}

void JsonWriter::UInt(std::uint64_t value) {
  if (taping_) return Keep(JsonTape::Op::UInt, value);
  BeforeValue();
  char* at = Room(24);
  Commit(std::to_chars(at, at + 24, value).ptr);
}

void JsonWriter::Float(float value) {
  if (taping_) return Keep(JsonTape::Op::Float, std::bit_cast<std::uint32_t>(value));
  BeforeValue();
  Commit(FloatChars(Room(kNumberChars), value));
}

void JsonWriter::Double(double value) {
  if (taping_) return Keep(JsonTape::Op::Double, std::bit_cast<std::uint64_t>(value));
  BeforeValue();
  Commit(DoubleChars(Room(kNumberChars), value));
}

void JsonWriter::String(std::string_view value) {
  if (taping_) return KeepCopy(JsonTape::Op::String, value);
  BeforeValue();
  PutString(value);
}

// The first character that needs care sends the whole value through AppendString; nothing has been
// written by then, so no part appears twice.
void JsonWriter::PutString(std::string_view value) {
  // Printable ASCII with nothing to escape (every key, most texts) goes in as it is.
  for (const char ch : value) {
    const auto p = static_cast<unsigned char>(ch);
    if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') {
      std::string text;
      AppendString(text, value);
      Put(text);
      return;
    }
  }
  char* at = Room(value.size() + 2);
  *at++ = '"';
  std::memcpy(at, value.data(), value.size());
  at += value.size();
  *at++ = '"';
  Commit(at);
}

namespace {
// "-0" would read back as the integer 0 and lose its sign: it is written "-0.0".
bool SignedZero(double value) { return value == 0.0 && std::signbit(value); }
}  // namespace

// Writes at `at`, which must have kNumberChars bytes free, and returns the end of the text. No
// terminating zero is added.
char* JsonWriter::FloatChars(char* at, float value) {
  if (!std::isfinite(value)) return std::copy_n("null", 4, at);
  if (SignedZero(value)) return std::copy_n("-0.0", 4, at);
  char* const end = at + kNumberChars;
  auto result = std::to_chars(at, end, value);
  // Readers parse the text as a double and narrow it; in rare halfway cases that double rounding
  // could land on the neighbouring float, so such a value is written with the digits of its
  // exact double instead, which narrows back without any rounding.
  double parsed = 0;
  std::from_chars(at, result.ptr, parsed);
  if (static_cast<float>(parsed) != value) result = std::to_chars(at, end, static_cast<double>(value));
  return result.ptr;
}

// Needs no second parse as FloatChars does: the shortest digits of a double read back as that same
// double.
char* JsonWriter::DoubleChars(char* at, double value) {
  if (!std::isfinite(value)) return std::copy_n("null", 4, at);
  if (SignedZero(value)) return std::copy_n("-0.0", 4, at);
  return std::to_chars(at, at + kNumberChars, value).ptr;
}

void JsonWriter::AppendFloat(std::string& out, float value) {
  char buffer[kNumberChars];
  out.append(buffer, FloatChars(buffer, value));
}

void JsonWriter::AppendDouble(std::string& out, double value) {
  char buffer[kNumberChars];
  out.append(buffer, DoubleChars(buffer, value));
}

namespace {
// Length of the valid UTF-8 sequence starting at `i`, or 0 when it is not valid.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the
  // comparisons below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 are left out because they could only start an overlong form of an ASCII
  // character.
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    code = c & 0x07;
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Refuses overlong forms, such as E0 80 80 for 0, and codes past the Unicode limit, such as F4
  // 90 80 80 for 0x110000.
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
  // Surrogate halves are not characters in UTF-8; ED A0 80 would decode to 0xD800.
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return length;
}
}  // namespace

void JsonWriter::AppendString(std::string& out, std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t i = 0;
  while (i < value.size()) {
    // The printable ASCII that needs no escape (every key, most texts) goes in one append.
    std::size_t plain = i;
    while (plain < value.size()) {
      const auto p = static_cast<unsigned char>(value[plain]);
      if (p < 0x20 || p >= 0x80 || p == '"' || p == '\\') break;
      ++plain;
    }
    if (plain != i) {
      out.append(value.data() + i, plain - i);
      i = plain;
      continue;
    }
    const auto c = static_cast<unsigned char>(value[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
      }
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      const std::size_t length = Utf8SequenceLength(value, i);
      if (length == 0) {
        // These are the UTF-8 bytes of U+FFFD. Stepping over a single byte lets reading resume at
        // the next valid character: E2 82 followed by "a" gives two replacements and then the "a".
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(value.substr(i, length));
        i += length;
      }
    }
  }
  out += '"';
}

}  // namespace engine::serialization
