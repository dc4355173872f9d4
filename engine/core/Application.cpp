/*
 * Keeps the current application, the language and the screen density in file-level variables
 * behind static accessors.
 */
#include "core/Application.h"

#include "core/Director.h"

namespace eng {
namespace {
Application* g_app = nullptr;
Language g_language = Language::English;
float g_dpi = 160;
}  // namespace

Application::Application() { g_app = this; }
Application::~Application() {
    // A later-built application may have taken the slot, and must keep it.
    if (g_app == this) g_app = nullptr;
}
Application* Application::instance() { return g_app; }
Language Application::currentLanguage() { return g_language; }
void Application::setCurrentLanguage(Language l) { g_language = l; }

namespace Device {
float dpi() { return g_dpi; }
// The fallback keeps toInches from dividing by zero.
void setDpi(float d) { g_dpi = d > 0 ? d : 160; }
double toInches(double d) {
    const View& v = Director::instance().view();
    return d * ((double(v.scaleX()) + double(v.scaleY())) / 2.0) / double(g_dpi);
}
}  // namespace Device

}  // namespace eng
