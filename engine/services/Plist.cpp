/*
 * Converts between property-list XML and trees of Value objects, in memory or through Files. For
 * reading, pugixml builds a node tree from the bytes, then Reader walks it recursively and creates
 * the matching values, keeping the first error it meets. For writing, Writer walks a value tree
 * and appends indented text to a string, which serialize wraps in the XML header and the plist
 * element. Both walks number the root value as depth 1 and compare depths with Plist::kMaxDepth. A
 * failure is logged and gives a null handle or false, so a caller never receives half a tree or
 * half a text.
 */
#include "services/Plist.h"

#include <charconv>
#include <cstring>
#include <map>
#include <vector>

#include <pugixml.hpp>

#include "core/Log.h"
#include "core/RealChars.h"
#include "services/Files.h"

namespace eng {
namespace {

constexpr const char* kTag = "Plist";

// The four characters XML counts as white space. Unlike isspace this ignores the locale and leaves
// out vertical tab and form feed.
bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// An empty string counts as all space, so an element without text passes the same checks as one
// holding only line breaks.
bool allSpace(const char* s) {
    for (; *s; ++s)
        if (!isXmlSpace(*s)) return false;
    return true;
}

// On all-space input the first loop moves a up to b, the second stops at once and the result is
// empty.
std::string trimmed(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isXmlSpace(s[a])) ++a;
    while (b > a && isXmlSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Turns a parsed XML tree into values; the first error wins and stops the walk.
class Reader {
public:
    explicit Reader(const std::string& name) : name_(name) {}

    // Accepts two shapes: a bare dict as the root, or a plist element around exactly one value of
    // a supported type. A bare array or scalar at the top is refused as an unknown root.
    Retained<Value> document(const pugi::xml_document& doc) {
        pugi::xml_node rootElement;
        for (pugi::xml_node n : doc.children()) {
            if (n.type() == pugi::node_element) {
                if (rootElement) return fail(n, "more than one top-level element");
                rootElement = n;
            } else if (!textNodeIsSpace(n)) {
                return fail(n, "text outside the root element");
            }
        }
        if (!rootElement) return fail(doc, "no root element");
        if (std::strcmp(rootElement.name(), "dict") == 0) return value(rootElement, 1);
        if (std::strcmp(rootElement.name(), "plist") != 0)
            return fail(rootElement, std::string("unknown root element <") + rootElement.name() + ">");
        pugi::xml_node inner;
        for (pugi::xml_node n : rootElement.children()) {
            if (n.type() == pugi::node_element) {
                if (inner) return fail(n, "more than one value in <plist>");
                inner = n;
            } else if (!textNodeIsSpace(n)) {
                return fail(n, "text inside <plist>");
            }
        }
        if (!inner) return fail(rootElement, "empty <plist>");
        // data is skipped only inside dict and array; as the single value of a plist it reaches
        // value() and fails as an unknown element.
        return value(inner, 1);
    }

    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    bool skippedData() const { return skippedData_; }

private:
    // Nodes that are neither text nor CDATA answer true, so callers treat them as ignorable.
    static bool textNodeIsSpace(pugi::xml_node n) {
        return (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) ? allSpace(n.value()) : true;
    }

    // Returns nullptr_t so that a method returning a handle can write "return fail(...)". Only the
    // first call records a message, so the innermost cause survives while the callers unwind. The
    // offset is left out when pugixml answers a negative one.
    std::nullptr_t fail(pugi::xml_node at, const std::string& why) {
        if (!failed_) {
            failed_ = true;
            ptrdiff_t off = at.offset_debug();
            error_ = why + (off >= 0 ? " at offset " + std::to_string(off) : std::string());
        }
        return nullptr;
    }

    // Character content of a scalar element; false when it holds elements.
    bool text(pugi::xml_node e, std::string& out) {
        // dict() passes the same key string for each key, so the previous text must go first.
        out.clear();
        for (pugi::xml_node n : e.children()) {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                // Text and CDATA pieces are joined in document order: a, then a CDATA section
                // holding &, then b gives "a&b".
                out += n.value();
            } else if (n.type() == pugi::node_element) {
                fail(n, std::string("element <") + n.name() + "> inside <" + e.name() + ">");
                return false;
            }
        }
        return true;
    }

    // Dispatches on the element name; dict and array recurse back here with depth + 1. A null
    // result means fail() has already recorded the reason, so callers just pass it on.
    Retained<Value> value(pugi::xml_node e, int depth) {
        const char* tag = e.name();
        if (std::strcmp(tag, "dict") == 0) return dict(e, depth);
        if (std::strcmp(tag, "array") == 0) return array(e, depth);
        std::string t;
        // Runs before the scalar name is checked, so an unknown element with a child element is
        // reported for the child and not for its own name.
        if (!text(e, t)) return nullptr;
        // A date is kept as its plain text in a String, neither checked nor converted; Writer
        // would put it back as a string element.
        if (std::strcmp(tag, "string") == 0 || std::strcmp(tag, "date") == 0)
            return makeString(t);
        if (std::strcmp(tag, "integer") == 0) {
            std::string s = trimmed(t);
            const char* p = s.data();
            const char* end = p + s.size();
            // std::from_chars does not accept a leading plus sign, so it is stepped over here.
            if (p < end && *p == '+') ++p;
            int64_t v = 0;
            auto r = std::from_chars(p, end, v);
            // The number must use up the whole trimmed text: " 42 " gives 42, while "12x" stops at
            // the x and "0x1F" after the 0, so both are refused. A value outside int64_t sets r.ec
            // and is refused too, not clamped.
            if (s.empty() || r.ec != std::errc() || r.ptr != end) return fail(e, "bad <integer> \"" + s + "\"");
            // The typed temporary lives until the end of the full expression, so the object is
            // still held while the Value handle is built from its raw pointer.
            return Retained<Value>(newValue<Integer>(v).get());
        }
        if (std::strcmp(tag, "real") == 0) {
            std::string s = trimmed(t);
            const char* p = s.data();
            const char* end = p + s.size();
            if (p < end && *p == '+') ++p;
            double v = 0;
            auto r = chars::parseReal(p, end, v);
            // The same whole-text rule as for integer: leftover characters make the element an
            // error.
            if (s.empty() || r.ec != std::errc() || r.ptr != end) return fail(e, "bad <real> \"" + s + "\"");
            return Retained<Value>(newValue<Real>(v).get());
        }
        if (std::strcmp(tag, "true") == 0 || std::strcmp(tag, "false") == 0) {
            if (!allSpace(t.c_str())) return fail(e, std::string("text inside <") + tag + ">");
            // The tag is known to be "true" or "false" here, so its first letter decides.
            return Retained<Value>(newValue<Bool>(tag[0] == 't').get());
        }
        return fail(e, std::string("unknown element <") + tag + ">");
    }

    static Retained<Value> makeString(const std::string& t) {
        return Retained<Value>(newValue<String>(t).get());
    }

    // Called on entry to each container, which bounds the recursion of value(), dict() and array()
    // on hostile or broken nesting. A container at exactly kMaxDepth is still accepted.
    bool tooDeep(pugi::xml_node e, int depth) {
        if (depth <= Plist::kMaxDepth) return false;
        fail(e, "nesting deeper than " + std::to_string(Plist::kMaxDepth));
        return true;
    }

    // Children must alternate key, value. haveKey is true between a key and its value, which
    // catches two keys in a row, a value without a key and, after the loop, a key left at the end.
    Retained<Value> dict(pugi::xml_node e, int depth) {
        if (tooDeep(e, depth)) return nullptr;
        Retained<Dictionary> d = newValue<Dictionary>();
        bool haveKey = false;
        std::string key;
        for (pugi::xml_node n : e.children()) {
            if (n.type() != pugi::node_element) {
                if (!textNodeIsSpace(n)) return fail(n, "text inside <dict>");
                continue;
            }
            if (std::strcmp(n.name(), "key") == 0) {
                if (haveKey) return fail(n, "<key> \"" + key + "\" without a value");
                if (!text(n, key)) return nullptr;
                haveKey = true;
                continue;
            }
            if (!haveKey) return fail(n, std::string("<") + n.name() + "> without a <key>");
            // Cleared before the data test, so a skipped data element still uses up its key: key
            // a, integer 1, key b, data gives a dictionary holding only a.
            haveKey = false;
            if (std::strcmp(n.name(), "data") == 0) {
                skippedData_ = true;
                continue;
            }
            Retained<Value> v = value(n, depth + 1);
            if (!v) return nullptr;
            // Must be asked before set() stores the new value. A key given three times is listed
            // twice, so parse logs it twice.
            if (d->has(key)) duplicates_.push_back(key);
            d->set(key, v.get());
        }
        if (haveKey) return fail(e, "<key> \"" + key + "\" without a value");
        return Retained<Value>(d.get());
    }

    // Skipped data elements leave no placeholder, so later items move down: string, data, string
    // gives two items, the second at index 1.
    Retained<Value> array(pugi::xml_node e, int depth) {
        if (tooDeep(e, depth)) return nullptr;
        Retained<Array> a = newValue<Array>(size_t(0));
        for (pugi::xml_node n : e.children()) {
            if (n.type() != pugi::node_element) {
                if (!textNodeIsSpace(n)) return fail(n, "text inside <array>");
                continue;
            }
            if (std::strcmp(n.name(), "data") == 0) {
                skippedData_ = true;
                continue;
            }
            // value() would refuse this as an unknown element as well; the test here gives a
            // clearer message.
            if (std::strcmp(n.name(), "key") == 0) return fail(n, "<key> inside <array>");
            Retained<Value> v = value(n, depth + 1);
            if (!v) return nullptr;
            a->add(v.get());
        }
        return Retained<Value>(a.get());
    }

public:
    // Repeated keys from all dictionaries of the document, in reading order. They are not errors,
    // so parse reads the list after a successful walk and only warns.
    std::vector<std::string> duplicates_;

private:
    std::string name_;
    bool failed_ = false;
    bool skippedData_ = false;
    std::string error_;
};

// --- writing ------------------------------------------------------------------

class Writer {
public:
    // Keeps a reference to the output string, which must outlive the writer.
    explicit Writer(std::string& out) : out_(out) {}

    // Appends v and everything below it; v must not be null. After false the output holds a
    // partial text, which the caller has to discard.
    bool value(const Value* v, int depth) {
        // Every value is tested here, scalars included. This also ends the walk when a container
        // holds itself, which would otherwise recurse without end.
        if (depth > Plist::kMaxDepth) return fail("nesting deeper than " + std::to_string(Plist::kMaxDepth));
        switch (v->kind()) {
        case Value::Kind::String:
            // Depth starts at 1 and indentation at 0, so the root value stands at the left margin,
            // level with the plist tags.
            indent(depth - 1);
            out_ += "<string>";
            escaped(static_cast<const String*>(v)->value());
            out_ += "</string>\n";
            return true;
        case Value::Kind::Integer:
            indent(depth - 1);
            out_ += "<integer>" + std::to_string(static_cast<const Integer*>(v)->value()) + "</integer>\n";
            return true;
        case Value::Kind::Real:
            indent(depth - 1);
            out_ += "<real>" + formatReal(static_cast<const Real*>(v)->value()) + "</real>\n";
            return true;
        case Value::Kind::Bool:
            indent(depth - 1);
            out_ += static_cast<const Bool*>(v)->value() ? "<true/>\n" : "<false/>\n";
            return true;
        case Value::Kind::Array: {
            auto a = static_cast<const Array*>(v);
            indent(depth - 1);
            if (a->empty()) {
                out_ += "<array/>\n";
                return true;
            }
            out_ += "<array>\n";
            for (const auto& item : *a) {
                auto iv = as<Value>(item.get());
                if (!iv) return fail("an array holds an object that is not a value");
                if (!value(iv, depth + 1)) return false;
            }
            indent(depth - 1);
            out_ += "</array>\n";
            return true;
        }
        case Value::Kind::Dictionary: {
            auto d = static_cast<const Dictionary*>(v);
            indent(depth - 1);
            if (d->empty()) {
                out_ += "<dict/>\n";
                return true;
            }
            out_ += "<dict>\n";
            // Keys in byte order of what is written: a key whose control
            // characters were replaced sorts (and collides) as written.
            std::map<std::string, const Object*> written;
            // The map borrows the objects, which the dictionary keeps holding during the loop. Two
            // keys that differ only in a replaced character, such as a followed by 0x01 and a
            // followed by 0x02, share one slot, and the one visited later is written.
            for (const auto& kv : *d) written[clean(kv.first)] = kv.second.get();
            if (written.size() != d->count()) replacedControl_ = true;
            for (const auto& kv : written) {
                auto iv = as<Value>(kv.second);
                if (!iv) return fail("key \"" + kv.first + "\" holds an object that is not a value");
                // Gives depth tabs, the same as the value below gets from depth + 1 - 1, so a key
                // and its value line up.
                indent(depth);
                out_ += "<key>";
                // The key is already cleaned; cleaning it again changes nothing, because the bytes
                // of U+FFFD are all above 0x20.
                escaped(kv.first);
                out_ += "</key>\n";
                if (!value(iv, depth + 1)) return false;
            }
            indent(depth - 1);
            out_ += "</dict>\n";
            return true;
        }
        }
        // Reached only for a kind without a case above, since each case returns.
        return fail("unknown value kind");
    }

    const std::string& error() const { return error_; }
    bool replacedControl() const { return replacedControl_; }

private:
    bool fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }

    // A negative count is taken as 0; cast to size_t it would become a huge length.
    void indent(int n) { out_.append(size_t(n > 0 ? n : 0), '\t'); }

    // Replaces characters XML 1.0 cannot carry by U+FFFD.
    std::string clean(const std::string& s) {
        std::string out;
        out.reserve(s.size());
        for (char c : s) {
            // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative,
            // compare below 0x20 and be replaced. Tab, line feed and carriage return are the
            // control characters XML allows.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                out += "\xEF\xBF\xBD";
                replacedControl_ = true;
            } else {
                out += c;
            }
        }
        return out;
    }

    // For element content only: quotes are left as they are, so the result does not suit an
    // attribute value. Cleaning comes first, so each character is either replaced or escaped.
    void escaped(const std::string& raw) {
        for (char c : clean(raw)) {
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            // A raw carriage return would be folded into a line feed by XML readers.
            case '\r': out_ += "&#13;"; break;
            default: out_ += c;
            }
        }
    }

    std::string& out_;
    std::string error_;
    bool replacedControl_ = false;
};

}  // namespace

Retained<Value> Plist::parse(const void* data, size_t size, const std::string& name) {
    // Also covers a null data pointer from read(), since an empty vector may answer null from
    // data().
    if (size == 0) {
        log::tagged(log::Level::Warn, kTag, "%s: empty file", name.c_str());
        return nullptr;
    }
    if (size > kMaxBytes) {
        log::tagged(log::Level::Warn, kTag, "%s: %zu bytes, over the limit of %zu", name.c_str(), size, kMaxBytes);
        return nullptr;
    }
    pugi::xml_document doc;
    // No end-of-line normalisation and single white-space text kept, so
    // string content comes back byte for byte; as a fragment, so text outside
    // the root element is seen (and refused) instead of silently dropped.
    unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    // load_buffer works on its own copy, so the caller's bytes stay unchanged. The options leave
    // out declarations, comments and doctypes, so Reader sees only elements and text. As a
    // fragment, input without any element loads successfully, and Reader reports the missing root.
    pugi::xml_parse_result r = doc.load_buffer(data, size, options, pugi::encoding_utf8);
    if (!r) {
        log::tagged(log::Level::Warn, kTag, "%s: %s at offset %lld", name.c_str(), r.description(),
                    (long long)r.offset);
        return nullptr;
    }
    Reader reader(name);
    Retained<Value> v = reader.document(doc);
    if (!v || reader.failed()) {
        log::tagged(log::Level::Warn, kTag, "%s: %s", name.c_str(), reader.error().c_str());
        return nullptr;
    }
    if (reader.skippedData()) log::tagged(log::Level::Info, kTag, "%s: <data> entries skipped", name.c_str());
    for (const std::string& k : reader.duplicates_)
        log::tagged(log::Level::Warn, kTag, "%s: duplicate key \"%s\", the last value kept", name.c_str(), k.c_str());
    return v;
}

// A failed lookup or read is logged by Files and a failed parse by parse(), so nothing is logged
// here.
Retained<Value> Plist::read(const std::string& path) {
    std::vector<unsigned char> bytes;
    // Files refuses a file over the plist limit before reading it.
    if (!Files::readAll(path, bytes, kMaxBytes)) return nullptr;
    return parse(bytes.data(), bytes.size(), path);
}

Retained<Dictionary> Plist::readDict(const std::string& path) {
    Retained<Value> v = read(path);
    if (!v) return nullptr;
    // as() gives a pointer into the object v holds; the new handle is built before v goes out of
    // scope.
    if (auto d = as<Dictionary>(v.get())) return Retained<Dictionary>(d);
    log::tagged(log::Level::Warn, kTag, "%s: the root is not a <dict>", path.c_str());
    return nullptr;
}

Retained<Array> Plist::readArray(const std::string& path) {
    Retained<Value> v = read(path);
    if (!v) return nullptr;
    if (auto a = as<Array>(v.get())) return Retained<Array>(a);
    log::tagged(log::Level::Warn, kTag, "%s: the root is not an <array>", path.c_str());
    return nullptr;
}

// Clears out first and builds the text in a separate body, so after a failure out is empty and
// never holds partial XML.
bool Plist::serialize(const Value* root, std::string& out) {
    out.clear();
    if (!root) {
        log::tagged(log::Level::Warn, kTag, "serialize: null value");
        return false;
    }
    std::string body;
    Writer w(body);
    if (!w.value(root, 1)) {
        log::tagged(log::Level::Warn, kTag, "serialize: %s", w.error().c_str());
        return false;
    }
    // Replaced characters do not fail the call: the text is complete but differs from the values
    // in memory, hence the warning.
    if (w.replacedControl())
        log::tagged(log::Level::Warn, kTag, "serialize: control characters replaced by U+FFFD");
    out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    out += body;
    out += "</plist>\n";
    return true;
}

// The whole text is built before the file is touched, so a tree that cannot be written leaves the
// existing file as it was. The atomic write does its own logging on failure.
bool Plist::write(const std::string& path, const Value* root) {
    std::string bytes;
    if (!serialize(root, bytes)) {
        log::tagged(log::Level::Warn, kTag, "%s: not written", path.c_str());
        return false;
    }
    return Files::writeAtomic(path, bytes);
}

}  // namespace eng
