#pragma once
// The preference store: typed values by key, kept as a plist dictionary in the
// writable folder ("preferences.plist") and written atomically by flush().
//
// - A get of an absent key answers the given default and stores nothing.
// - A set changes memory at once; flush() writes the whole store, and only
//   when something changed. Setting several keys before one flush makes them
//   land together or not at all.
// - Each key keeps the kind of its last set; a get of another kind converts
//   by the value-object rules (an integer read with getBool is value != 0).
// - The file is loaded at the first call. A file that does not parse, or whose
//   root is not a dictionary, or anything but a regular file standing at the
//   path (a folder), is set aside (Files::setAside, ".bad"), logged, and the
//   store starts empty. The damaged copy is never touched again.
//
// Main thread only.
#include <string>

#include "core/Retained.h"
#include "core/Value.h"

namespace eng {

class Prefs {
public:
    static constexpr const char* kFileName = "preferences.plist";

    // The game's store, in Files::writableFolder().
    static Prefs& shared();
    // Forgets the shared store's memory; the next call loads the file again
    // (an app restart in the harness, or a new writable folder).
    static void resetShared();

    // A store backed by an explicit file (tests, tools).
    explicit Prefs(std::string filePath);

    bool getBool(const std::string& key, bool fallback = false);
    int getInt(const std::string& key, int fallback = 0);
    float getFloat(const std::string& key, float fallback = 0);
    double getDouble(const std::string& key, double fallback = 0);
    std::string getString(const std::string& key, const std::string& fallback = std::string());

    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setDouble(const std::string& key, double v);
    void setString(const std::string& key, const std::string& v);

    bool has(const std::string& key);
    void remove(const std::string& key);

    // Writes the store when it changed since the last successful flush.
    // False (log) when the write failed; the changes stay for the next flush.
    bool flush();
    bool dirty() const { return dirty_; }

    const std::string& filePath() const { return path_; }

private:
    Prefs() = default;
    void load();
    Value* find(const std::string& key);
    void put(const std::string& key, Value* v);

    std::string path_;
    Retained<Dictionary> store_;
    bool loaded_ = false;
    bool dirty_ = false;
};

}  // namespace eng
