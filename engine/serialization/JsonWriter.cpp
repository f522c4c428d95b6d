#include "engine/serialization/JsonWriter.h"

#include <charconv>
#include <cmath>

namespace engine::serialization {

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (!hasValue_.empty()) {
    if (hasValue_.back()) out_ += ',';
    hasValue_.back() = true;
  }
}

void JsonWriter::BeginObject() {
  BeforeValue();
  out_ += '{';
  hasValue_.push_back(false);
}

void JsonWriter::EndObject() {
  out_ += '}';
  hasValue_.pop_back();
}

void JsonWriter::BeginArray() {
  BeforeValue();
  out_ += '[';
  hasValue_.push_back(false);
}

void JsonWriter::EndArray() {
  out_ += ']';
  hasValue_.pop_back();
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  AppendString(out_, key);
  out_ += ':';
  afterKey_ = true;
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value) {
  BeforeValue();
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void JsonWriter::UInt(std::uint64_t value) {
  BeforeValue();
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void JsonWriter::Float(float value) {
  BeforeValue();
  AppendFloat(out_, value);
}

void JsonWriter::Double(double value) {
  BeforeValue();
  AppendDouble(out_, value);
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  AppendString(out_, value);
}

namespace {
// "-0" would read back as the integer 0 and lose its sign.
bool AppendSignedZero(std::string& out, double value) {
  if (value != 0.0 || !std::signbit(value)) return false;
  out += "-0.0";
  return true;
}
}  // namespace

void JsonWriter::AppendFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (AppendSignedZero(out, value)) return;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // Readers parse the text as a double and narrow it; in rare halfway cases that double rounding
  // could land on the neighbouring float, so such a value is written with the digits of its
  // exact double instead, which narrows back without any rounding.
  double parsed = 0;
  std::from_chars(buffer, result.ptr, parsed);
  if (static_cast<float>(parsed) != value) {
    result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
  }
  out.append(buffer, result.ptr);
}

void JsonWriter::AppendDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (AppendSignedZero(out, value)) return;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

namespace {
// Length of the valid UTF-8 sequence starting at `i`, or 0 when it is not valid.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (c < 0x80) return 1;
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
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))) return 0;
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
