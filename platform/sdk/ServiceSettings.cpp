/*
 * Turns the JSON text of a services file into ServiceSettings, or into one line that says what is
 * wrong. readSettings parses the text, then hands each section to its reader, which rejects
 * unknown fields and passes single values to the typed readers. Those readers leave the target
 * alone when a field is absent, so the defaults stand. The first fault is thrown as Bad and ends
 * the reading. Everything is collected in a local object and moved to the caller's only at the
 * end, so a faulty file changes nothing there.
 */
#include "platform/sdk/ServiceSettings.h"

#include "platform/log/Printable.h"
#include "platform/sdk/SecondAdNetworkErrors.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <optional>

namespace eng::sdk {

namespace {

using json = nlohmann::json;

constexpr double kMaxDelay = 3600.0;      // an hour: longer is a typo, not a test
constexpr double kMaxRevenue = 1000000.0; // USD per impression

// Throws the one line that says what is wrong; caught in parseServiceSettings.
struct Bad {
    std::string line;
};

// What a line shows of a name or value from the file: a long one is cut, so the line stays short.
std::string cut(std::string text, std::size_t most = 60) {
    // A text of 60 characters stays whole; one of 61 becomes its first 60 and "...", 63 in all.
    return text.size() <= most ? text : text.substr(0, most) + "...";
}

// A list or an object is named by its type.
[[noreturn]] void bad(const std::string& path, const std::string& what, const json& got) {
    throw Bad{fmt::format("{} must be {}, got {}", path, what,
                          cut(got.is_structured() ? std::string(got.type_name()) : got.dump()))};
}

// Builds the dotted place that messages show, such as "ads.default.revenue". Only the key is cut,
// and at the top level, where the path is empty, it stands alone.
std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? cut(key) : path + "." + cut(key);
}

// Called first by the readers of objects with fixed fields: it proves that the value is an object
// and turns a misspelt field into an error, where it would otherwise be ignored and its default
// kept.
void onlyFields(const json& obj, const std::string& path, std::initializer_list<const char*> known) {
    if (!obj.is_object()) {
        bad(path.empty() ? "the file" : path, "an object", obj);
    }
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool found = false;
        for (const char* k : known) {
            found = found || it.key() == k;
        }
        if (!found) {
            throw Bad{fmt::format("unknown field '{}'", join(path, it.key()))};
        }
    }
}

// Null means that the field is absent. A field written as JSON null is present, so the typed
// readers refuse it instead of taking it for the default.
const json* field(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

void readNumber(const json& obj, const std::string& path, const char* key, double lo, double hi,
                double& out) {
    const json* v = field(obj, key);
    if (!v) {
        return;
    }
    const std::string where = join(path, key);
    const std::string range = fmt::format("a number from {} to {}", lo, hi);
    if (!v->is_number()) {
        bad(where, range, *v);
    }
    const double d = v->get<double>();
    // Both bounds are allowed: a delay of 3600 passes, 3600.5 is refused.
    if (!std::isfinite(d) || d < lo || d > hi) {
        bad(where, range, *v);
    }
    out = d;
}

void readBool(const json& obj, const std::string& path, const char* key, bool& out) {
    if (const json* v = field(obj, key)) {
        if (!v->is_boolean()) {
            bad(join(path, key), "true or false", *v);
        }
        out = v->get<bool>();
    }
}

void readText(const json& obj, const std::string& path, const char* key, std::string& out) {
    if (const json* v = field(obj, key)) {
        if (!v->is_string()) {
            bad(join(path, key), "a text", *v);
        }
        out = v->get<std::string>();
    }
}

template <class E>
void readChoice(const json& obj, const std::string& path, const char* key,
                std::initializer_list<std::pair<const char*, E>> choices, E& out) {
    const json* v = field(obj, key);
    if (!v) {
        return;
    }
    // The list of names grows during the search and is complete only when no choice matched, which
    // is the one case that prints it. A value that is not a string matches nothing and gets the
    // same message.
    std::string names;
    for (const auto& c : choices) {
        names += names.empty() ? "" : ", ";
        names += fmt::format("\"{}\"", c.first);
        if (v->is_string() && v->get<std::string>() == c.first) {
            out = c.second;
            return;
        }
    }
    bad(join(path, key), "one of " + names, *v);
}

// Overlays the fields that are present on whatever o already holds, which is how a unit inherits
// the defaults.
void readOutcome(const json& obj, const std::string& path, AdOutcome& o) {
    onlyFields(obj, path,
               {"fill", "loadDelay", "error", "errorCode", "showFails", "reward", "revenue", "network",
                "showSeconds", "click", "closeOrder"});
    readChoice<AdFill>(obj, path, "fill",
                       {{"fill", AdFill::Fill}, {"fail", AdFill::Fail}, {"noFill", AdFill::NoFill}}, o.fill);
    readNumber(obj, path, "loadDelay", 0.0, kMaxDelay, o.loadDelay);
    readText(obj, path, "error", o.error);
    readText(obj, path, "errorCode", o.errorCode);
    // Checked here so that a misspelt code is reported with its place in the file. A code
    // inherited from ads.default has already passed this check, so a failure for a unit comes from
    // its own field.
    if (!o.errorCode.empty() && !max::errorCodeNamed(o.errorCode)) {
        bad(join(path, "errorCode"), "the name of an error code of the second network",
            *field(obj, "errorCode"));
    }
    readBool(obj, path, "showFails", o.showFails);
    readBool(obj, path, "reward", o.reward);
    readNumber(obj, path, "revenue", 0.0, kMaxRevenue, o.revenue);
    readText(obj, path, "network", o.network);
    readNumber(obj, path, "showSeconds", 0.0, kMaxDelay, o.showSeconds);
    readBool(obj, path, "click", o.click);
    readChoice<CloseOrder>(
        obj, path, "closeOrder",
        {{"closeThenFocus", CloseOrder::CloseThenFocus}, {"focusThenClose", CloseOrder::FocusThenClose}},
        o.closeOrder);
}

void readAdapters(const json& list, const std::string& path, std::vector<admob::AdapterStatus>& out) {
    if (!list.is_array()) {
        bad(path, "a list of adapters", list);
    }
    // A list in the file replaces the preset adapters and is not added to them; an empty list
    // leaves none.
    out.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = fmt::format("{}[{}]", path, i);
        admob::AdapterStatus a;
        onlyFields(list[i], where, {"name", "description", "ready"});
        // The name is the only required field. Without this check readText would quietly keep the
        // empty name of a new AdapterStatus.
        if (!field(list[i], "name")) {
            throw Bad{fmt::format("{} needs a \"name\"", where)};
        }
        readText(list[i], where, "name", a.name);
        readText(list[i], where, "description", a.description);
        readBool(list[i], where, "ready", a.ready);
        out.push_back(std::move(a));
    }
}

void readAds(const json& ads, ServiceSettings& s) {
    onlyFields(ads, "ads", {"default", "units", "firstNetwork", "secondNetwork"});
    // Must come before the units, which start as copies of these defaults, wherever the two stand
    // in the file. With a default revenue of 0.02, a unit that names only "fill": "noFill" keeps
    // the 0.02.
    if (const json* d = field(ads, "default")) {
        readOutcome(*d, "ads.default", s.adDefaults);
    }
    if (const json* units = field(ads, "units")) {
        if (!units->is_object()) {
            bad("ads.units", "an object of ad unit ids", *units);
        }
        for (auto it = units->begin(); it != units->end(); ++it) {
            AdOutcome o = s.adDefaults; // a unit changes only what it names
            readOutcome(it.value(), join("ads.units", it.key()), o);
            s.adUnits[it.key()] = std::move(o);
        }
    }
    if (const json* first = field(ads, "firstNetwork")) {
        onlyFields(*first, "ads.firstNetwork", {"initDelay", "adapters"});
        readNumber(*first, "ads.firstNetwork", "initDelay", 0.0, kMaxDelay, s.firstNetworkInitDelay);
        if (const json* a = field(*first, "adapters")) {
            readAdapters(*a, "ads.firstNetwork.adapters", s.adapters);
        }
    }
    if (const json* second = field(ads, "secondNetwork")) {
        onlyFields(*second, "ads.secondNetwork", {"initDelay"});
        readNumber(*second, "ads.secondNetwork", "initDelay", 0.0, kMaxDelay, s.secondNetworkInitDelay);
    }
}

void readCloud(const json& cloud, ServiceSettings& s) {
    onlyFields(cloud, "cloud", {"delay", "fails", "failure"});
    readNumber(cloud, "cloud", "delay", 0.0, kMaxDelay, s.cloudDelay);
    readBool(cloud, "cloud", "fails", s.cloudFails);
    readText(cloud, "cloud", "failure", s.cloudFailure);
}

void readConfigValues(const json& values, ServiceSettings& s) {
    if (!values.is_object()) {
        bad("remoteConfig.values", "an object of keys", values);
    }
    // Keys are free here, so the JSON type alone decides what is stored. It must suit the later
    // read: RemoteConfig gives the caller's default when a key stored as a text is read as a
    // number.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const json& v = it.value();
        const std::string where = join("remoteConfig.values", it.key());
        if (v.is_boolean()) {
            s.configValues[it.key()] = v.get<bool>();
        } else if (v.is_number()) {
            const double d = v.get<double>();
            if (!std::isfinite(d) || std::abs(d) > 1e9) {
                bad(where, "a number from -1e9 to 1e9", v);
            }
            // Whole numbers are stored as double too, 3 as 3.0, because that is the only number
            // type RemoteConfig::Value has and getFloat looks for it.
            s.configValues[it.key()] = d;
        } else if (v.is_string()) {
            s.configValues[it.key()] = v.get<std::string>();
        } else {
            bad(where, "true, false, a number or a text", v);
        }
    }
}

void readRemoteConfig(const json& rc, ServiceSettings& s) {
    onlyFields(rc, "remoteConfig", {"origin", "delay", "completes", "values"});
    // Starts from the present origin so that an absent field changes nothing. The range check
    // alone would let 1.5 through, and the cast would then make it 1, so fractions are refused
    // first; 1.0 is accepted.
    double origin = static_cast<double>(s.configOrigin);
    readNumber(rc, "remoteConfig", "origin", 0.0, 2.0, origin);
    if (origin != std::floor(origin)) {
        // The field is sure to exist here: the starting value is whole, so only a number read from
        // the file can have a fraction.
        bad("remoteConfig.origin", "0 (default), 1 (cached) or 2 (remote)", rc["origin"]);
    }
    s.configOrigin = static_cast<ConfigOrigin>(static_cast<int>(origin));
    readNumber(rc, "remoteConfig", "delay", 0.0, kMaxDelay, s.configDelay);
    readBool(rc, "remoteConfig", "completes", s.configCompletes);
    if (const json* values = field(rc, "values")) {
        readConfigValues(*values, s);
    }
}

// Returns an empty string on success, otherwise the fault without a mention of the file.
std::string readSettings(std::string_view text, ServiceSettings& out) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::out_of_range& e) {
        return fmt::format("holds a number out of range: {}", cut(e.what(), 240));
    } catch (const json::exception& e) {
        return fmt::format("is not JSON: {}", cut(e.what(), 240));
    }
    if (!doc.is_object()) {
        return fmt::format("must hold one JSON object, not {}", doc.type_name());
    }
    // Starts from fresh defaults, not from out, so fields missing in this file do not keep values
    // from an earlier one.
    ServiceSettings s;
    try {
        onlyFields(doc, "", {"ads", "cloud", "remoteConfig"});
        if (const json* ads = field(doc, "ads")) {
            readAds(*ads, s);
        }
        if (const json* cloud = field(doc, "cloud")) {
            readCloud(*cloud, s);
        }
        if (const json* rc = field(doc, "remoteConfig")) {
            readRemoteConfig(*rc, s);
        }
    } catch (const Bad& b) {
        return b.line;
    } catch (const json::exception& e) {
        return fmt::format("could not be read: {}", cut(e.what(), 240));
    }
    // Reached only when every section was read without a fault; until here out is untouched.
    out = std::move(s);
    return {};
}

} // namespace

std::string parseServiceSettings(std::string_view text, ServiceSettings& out) {
    // Names and values come from the file: a newline or escape in one must not break the line.
    return printable(readSettings(text, out));
}

} // namespace eng::sdk
