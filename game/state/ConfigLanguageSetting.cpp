/*
 * Holds one language choice for the whole process: building the single instance reads the stored
 * number, falling back to the device language, and both the read and setCurLanguage update the
 * language value and its name together. The file-name helpers stand apart from that state. They
 * ask the device at each call, so a stored choice does not change which picture is loaded.
 */
#include "state/ConfigLanguageSetting.h"

#include "services/Prefs.h"

namespace {
const char* const kLanguageKey = "LanguageType";
ConfigLanguageSetting* s_instance = nullptr;
}  // namespace

ConfigLanguageSetting* ConfigLanguageSetting::instance() {
    if (!s_instance) s_instance = new ConfigLanguageSetting();
    return s_instance;
}

void ConfigLanguageSetting::release() {
    delete s_instance;
    s_instance = nullptr;
}

ConfigLanguageSetting::ConfigLanguageSetting() { queryUsedLanguage(); }

eng::Language ConfigLanguageSetting::queryUsedLanguage() {
    // A missing key also yields -1, so an absent preference and a stored -1 both follow the
    // device.
    int stored = eng::Prefs::shared().getInt(kLanguageKey, -1);
    eng::Language language = stored == -1 ? eng::Application::currentLanguage() : static_cast<eng::Language>(stored);
    language_ = language;
    languageName_ = calcLanguageName(stored == -1 ? static_cast<int>(language) : stored);
    return language_;
}

void ConfigLanguageSetting::setCurLanguage(eng::Language language) {
    eng::Prefs::shared().setInt(kLanguageKey, static_cast<int>(language));
    eng::Prefs::shared().flush();
    language_ = language;
    languageName_ = calcLanguageName(static_cast<int>(language));
}

std::string ConfigLanguageSetting::calcLanguageName(int language) {
    static const char* const kNames[] = {"English", "Chinese", "French",    "Italian",    "German",
                                         "Spanish", "Dutch",   "Russian",   "Korean",     "Japanese",
                                         "Hungarian", "Portuguese", "Arabic"};
    // The number indexes the table, so the order of the names must follow the numbers of the enum.
    // With 13 names, 12 gives Arabic, while 13 and -1 give Default.
    if (language < 0 || language >= static_cast<int>(sizeof kNames / sizeof kNames[0])) return "Default";
    return kNames[language];
}

bool ConfigLanguageSetting::isDeviceChinese() { return eng::Application::currentLanguage() == eng::Language::Chinese; }

std::string ConfigLanguageSetting::chineseFileName(const std::string& plain) {
    size_t dot = plain.rfind(".png");
    if (dot == std::string::npos) return plain + "_cn";
    return plain.substr(0, dot) + "_cn" + plain.substr(dot);
}

std::string ConfigLanguageSetting::localizedFileName(const std::string& plain) {
    return isDeviceChinese() ? chineseFileName(plain) : plain;
}
