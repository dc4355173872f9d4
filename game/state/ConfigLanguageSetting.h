#pragma once
// The named current language (optionally pinned by the "LanguageType"
// preference), watched by the sound catalogue, and the rule that picks the
// Chinese variant of pictures that carry text.
#include <string>

#include "core/Application.h"

class ConfigLanguageSetting {
public:
    static ConfigLanguageSetting* instance();
    static void release();

    // "LanguageType", or the device language when it is -1.
    eng::Language queryUsedLanguage();
    void setCurLanguage(eng::Language language);
    eng::Language getCurLanguage() const { return language_; }
    const std::string& getCurLanguageName() const { return languageName_; }

    static std::string calcLanguageName(int language);
    static std::string calcLanguageName(eng::Language language) { return calcLanguageName(static_cast<int>(language)); }

    // Localised pictures follow the device language, not the preference.
    static bool isDeviceChinese();
    // "hs_title.png" -> "hs_title_cn.png" (before the last ".png"; appended when there is none).
    static std::string chineseFileName(const std::string& plain);
    // The name a screen should load: the Chinese one on a Chinese device.
    static std::string localizedFileName(const std::string& plain);

private:
    ConfigLanguageSetting();
    eng::Language language_ = eng::Language::English;
    std::string languageName_;
};
