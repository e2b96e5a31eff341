#pragma once

#include "runtime/net/FormValue.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace rt {

// Named text or number fields of an application/x-www-form-urlencoded (UTF-8) body, kept in the order added.
class FormFields {
  public:
    using Field = std::pair<std::string, std::string>;

    FormFields() = default;
    FormFields(std::initializer_list<std::pair<std::string, FormValue>> fields);

    FormFields& add(std::string name, const FormValue& value);

    const std::vector<Field>& fields() const { return _fields; }

    // name=value pairs, each side form-encoded, joined by "&".
    std::string encoded() const;

  private:
    std::vector<Field> _fields;
};

}  // namespace rt
