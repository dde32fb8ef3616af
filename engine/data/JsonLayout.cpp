#include "engine/data/JsonLayout.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/data/JsonFieldReader.h"

namespace engine {

namespace {

using ojson = nlohmann::ordered_json;

// Lines longer than this break a list or object over several lines.
constexpr size_t kLineWidth = 100;
// Lists and objects nest at most this deep on one line: {"size": [1, 2]} does, a component
// list does not.
constexpr int kInlineDepth = 2;

bool IsContainer(const ojson& v) { return v.is_array() || v.is_object(); }

std::string Scalar(const ojson& v) {
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Whole numbers read the same as integers and look like what designers type.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
      return std::to_string(static_cast<long long>(d));
  }
  return v.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

std::string Key(const std::string& key) { return Scalar(ojson(key)) + ": "; }

// `v` on one line, or "" when it nests deeper than `depth` or grows beyond `width`.
std::string Inline(const ojson& v, int depth, size_t width) {
  if (!IsContainer(v)) return Scalar(v);
  if (v.empty()) return v.is_array() ? "[]" : "{}";
  if (depth == 0) return "";
  std::string line = v.is_array() ? "[" : "{ ";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) line += ", ";
    first = false;
    if (v.is_object()) line += Key(it.key());
    const std::string item = Inline(*it, depth - 1, width);
    if (item.empty()) return "";
    line += item;
    if (line.size() > width) return "";
  }
  line += v.is_array() ? "]" : " }";
  return line.size() > width ? "" : line;
}

// JSON has no infinities: a number beyond the double range would come out as null.
bool AllFinite(const ojson& v) {
  if (v.is_number_float()) return std::isfinite(v.get<double>());
  if (IsContainer(v))
    for (const ojson& item : v)
      if (!AllFinite(item)) return false;
  return true;
}

// `used` is how much of the current line is taken before `v` starts.
void Print(const ojson& v, size_t indent, size_t used, std::string& out) {
  const size_t room = kLineWidth > used ? kLineWidth - used : 0;
  if (std::string line = Inline(v, kInlineDepth, room); !line.empty()) {
    out += line;
    return;
  }
  out += v.is_array() ? "[\n" : "{\n";
  bool first = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    out.append(indent + 2, ' ');
    const std::string key = v.is_object() ? Key(it.key()) : "";
    out += key;
    Print(*it, indent + 2, indent + 2 + key.size(), out);
  }
  out += '\n';
  out.append(indent, ' ');
  out += v.is_array() ? ']' : '}';
}

}  // namespace

bool FormatJsonText(std::string_view text, std::string_view file, std::string& out, std::string& error) {
  // The same limits as every data read, checked before the ordered parse below.
  JsonDocument checked;
  if (!JsonFieldReader::Parse(text, file, checked, error)) return false;
  const ojson value = ojson::parse(text, nullptr, /*allow_exceptions*/ false);
  if (value.is_discarded() || !AllFinite(value)) {
    error = std::string(file) + (value.is_discarded() ? ": not JSON" : ": a number beyond the double range");
    return false;
  }
  out.clear();
  Print(value, 0, 0, out);
  out += '\n';
  return true;
}

}  // namespace engine
