/*
 * Collects names and values as text and joins them into one form-encoded body, keeping repeated
 * names and the order of adding.
 */
#include "runtime/net/FormFields.h"

#include "runtime/net/UrlEncoding.h"

namespace rt {

FormFields::FormFields(std::initializer_list<std::pair<std::string, FormValue>> fields) {
    for (const auto& [name, value] : fields)
        add(name, value);
}

FormFields& FormFields::add(std::string name, const FormValue& value) {
    _fields.emplace_back(std::move(name), value.text());
    return *this;
}

std::string FormFields::encoded() const {
    std::string body;
    for (const auto& [name, value] : _fields) {
        // Each field adds at least "=", so only the first one finds the body empty.
        if (!body.empty()) body += '&';
        body += formEncode(name);
        body += '=';
        body += formEncode(value);
    }
    return body;
}

}  // namespace rt
