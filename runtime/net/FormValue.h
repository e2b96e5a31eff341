#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace rt {

// One value of a form: text as it is, integers in decimal, reals in their shortest exact decimal form.
// Implicit, so fields read as {{"gid", 3}, {"at", token}}.
class FormValue {
  public:
    FormValue(const char* text) : _text(text ? text : "") {}
    FormValue(std::string_view text) : _text(text) {}
    FormValue(const std::string& text) : _text(text) {}

    template <std::integral T>
    FormValue(T number) : _text(std::to_string(number)) {}

    template <std::floating_point T>
    FormValue(T number) : _text(realText(static_cast<double>(number))) {}

    // A flag has no agreed form encoding; make the caller choose the text.
    FormValue(bool) = delete;

    const std::string& text() const { return _text; }

  private:
    static std::string realText(double number);

    std::string _text;
};

}  // namespace rt
