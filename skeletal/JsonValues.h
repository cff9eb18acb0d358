// JsonValues.h — typed, checked reads of RapidJSON values for the skeleton reader: a missing
// key gives its default, a key of the wrong type gives an error, nothing ever asserts.
#pragma once

#include "engine/math/Color.h"

#include <rapidjson/document.h>

#include <cmath>
#include <string>

namespace skeletal::json {

using Value = rapidjson::Value;

// Collects the first error; every read returns false once one is set.
class Reader {
public:
    bool fail(std::string message) {
        if (_error.empty()) _error = std::move(message);
        return false;
    }
    // Puts where it happened in front of the error already set.
    bool context(const std::string& where) {
        _error = where + ": " + _error;
        return false;
    }
    const std::string& error() const { return _error; }

    // The member, or null when absent (or when `object` is not an object).
    static const Value* find(const Value& object, const char* key) {
        if (!object.IsObject()) return nullptr;
        auto it = object.FindMember(key);
        return it == object.MemberEnd() ? nullptr : &it->value;
    }

    bool number(const Value& object, const char* key, float fallback, float& out) {
        const Value* v = find(object, key);
        if (!v) {
            out = fallback;
            return true;
        }
        return toFloat(*v, key, out);
    }
    // A number that fits a float; larger magnitudes are an error, not infinity.
    bool toFloat(const Value& v, const char* what, float& out) {
        if (!v.IsNumber() || !(std::fabs(v.GetDouble()) <= 3.0e38))
            return fail(std::string("'") + what + "' must be a number of sensible size");
        out = float(v.GetDouble());
        return true;
    }
    bool integer(const Value& object, const char* key, int fallback, int& out) {
        const Value* v = find(object, key);
        if (!v) {
            out = fallback;
            return true;
        }
        return toInteger(*v, key, out);
    }
    // Whole numbers written as 3.0 count too.
    bool toInteger(const Value& v, const char* what, int& out) {
        if (v.IsInt()) {
            out = v.GetInt();
            return true;
        }
        double d = v.IsNumber() ? v.GetDouble() : 0.5;
        if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != std::floor(d))
            return fail(std::string("'") + what + "' must be an integer");
        out = int(d);
        return true;
    }
    bool boolean(const Value& object, const char* key, bool fallback, bool& out) {
        const Value* v = find(object, key);
        if (!v) {
            out = fallback;
            return true;
        }
        if (!v->IsBool()) return fail(std::string("'") + key + "' must be true or false");
        out = v->GetBool();
        return true;
    }
    // Null reads as the fallback too (attachment keys use null for "nothing").
    bool string(const Value& object, const char* key, const std::string& fallback, std::string& out) {
        const Value* v = find(object, key);
        if (!v || v->IsNull()) {
            out = fallback;
            return true;
        }
        if (!v->IsString()) return fail(std::string("'") + key + "' must be a string");
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }
    // RRGGBBAA, or RRGGBB with alpha 1.
    bool color(const Value& object, const char* key, engine::Color4F fallback, engine::Color4F& out) {
        const Value* v = find(object, key);
        if (!v) {
            out = fallback;
            return true;
        }
        if (!v->IsString() || (v->GetStringLength() != 6 && v->GetStringLength() != 8))
            return fail(std::string("'") + key + "' must be a RRGGBB or RRGGBBAA colour");
        float channels[4] = {1, 1, 1, 1};
        const char* text = v->GetString();
        for (unsigned i = 0; i < v->GetStringLength() / 2; ++i) {
            int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
            if (high < 0 || low < 0) return fail(std::string("'") + key + "' is not a hex colour");
            channels[i] = float(high * 16 + low) / 255.f;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    // An array member, or null when absent; an error when present and not an array.
    const Value* array(const Value& object, const char* key) {
        const Value* v = find(object, key);
        if (v && !v->IsArray()) {
            fail(std::string("'") + key + "' must be an array");
            return nullptr;
        }
        return v;
    }
    const Value* object(const Value& parent, const char* key) {
        const Value* v = find(parent, key);
        if (v && !v->IsObject()) {
            fail(std::string("'") + key + "' must be an object");
            return nullptr;
        }
        return v;
    }

private:
    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::string _error;
};

}  // namespace skeletal::json
