#pragma once
// The built-in sound catalogue: sound key ("Group:name") -> files and playback
// rules. Rebuilt whenever the named language changes.
#include <map>
#include <memory>
#include <string>

struct SoundTemplate {
    std::string key;
    std::string files;     // one or more paths separated by ":"
    std::string playMode;  // "Order", "NoRepetitionRandom", anything else: plain random
    float duration = 0;    // 0: to its end; > 0: stopped after that many seconds
    float delay = 0;       // 0: at once
    bool loop = false;
    std::string blockers;  // keys separated by ","
    float gain = 1.0f;

    // Builds the catalogue when it is missing or was built for another language.
    static void InitData();
};

template <class T>
class ConfigDataTemplate {
public:
    using Map = std::map<std::string, std::unique_ptr<T>>;

    // The row of a key, or null when the key is absent.
    static const T* Tem(const std::string& key) {
        auto it = map().find(key);
        return it == map().end() ? nullptr : it->second.get();
    }
    static bool has(const std::string& key) { return map().count(key) != 0; }
    static Map& map() {
        static Map* m = new Map();  // lives for the process; no work at exit
        return *m;
    }
    static std::string& languageName() {
        static std::string* name = new std::string();
        return *name;
    }
    static bool& built() {
        static bool b = false;
        return b;
    }
};

// True when the key is in the catalogue (builds it first when needed).
bool isSoundKeyExist(const std::string& key);
