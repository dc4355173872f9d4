#pragma once
// The application base: the platform calls launch, background and foreground.
#include "core/Types.h"

namespace eng {

enum class Language {
    English = 0, Chinese, French, Italian, German, Spanish, Dutch, Russian, Korean, Japanese,
    Hungarian, Portuguese, Arabic
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* instance();

    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() {}
    virtual void onEnterForeground() {}

    // The device language (set by the host or harness).
    static Language currentLanguage();
    static void setCurrentLanguage(Language l);
};

// Device facts: dots per inch and the point-to-inch conversion for drag thresholds.
namespace Device {
float dpi();
void setDpi(float dpi);
// d * ((scaleX + scaleY) / 2) / dpi, computed in double.
double toInches(double d);
}  // namespace Device

}  // namespace eng
