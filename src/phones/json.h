// JSON at the phones' edge, UTF-8 as on the wire: what a phone sends is one
// flat object of string fields ({"customer":"东街饭店","quantity":"5"});
// what the program answers is built from texts, flags, lists and objects.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songhuo {

// The object's fields; nothing where the body is not one object whose
// values are all strings, or names a field twice, or is not UTF-8.
std::optional<std::map<std::string, std::string>> parseJsonFields(std::string_view body);

// The text as a JSON string, quotes included.
std::string jsonText(std::string_view utf8);

// An object built field by field, in order.
class JsonObject {
public:
    JsonObject() = default;
    // Goes on from an object already in JSON ({"booked":true}), whose last
    // character is its closing brace.
    static JsonObject extending(std::string_view object);
    JsonObject& text(std::string_view name, std::string_view utf8);
    JsonObject& flag(std::string_view name, bool value);
    // A value already in JSON: a list, an object.
    JsonObject& json(std::string_view name, std::string_view value);
    std::string str() const { return body_ + "}"; }

private:
    void name(std::string_view name);
    std::string body_ = "{";
};

// A list of values already in JSON.
std::string jsonList(const std::vector<std::string>& values);
// A list of texts.
std::string jsonTexts(const std::vector<std::string>& texts);

}  // namespace songhuo
