/*
 * Turns the command line into a HostOptions value and works out the first window size.
 * parseArguments walks the list once and fills a local copy, which reaches the caller only when
 * every argument was good. Values pass through strict helpers: the digits-only number parsers, or
 * parseFrame, which tries the preset names before WIDTHxHEIGHT. A failure comes back as false with
 * one line of text in `error`. No state is kept between calls.
 */
#include "desktop/HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace host {
namespace {

// Eighteen digits at most keeps an accepted number below 10^18, inside the range of long long, so
// the conversion in parseInt cannot overflow. Leading zeros count towards the length.
bool allDigits(const std::string& s) {
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Plain decimal digits only: no sign, no spaces, no exponent.
bool parseInt(const std::string& s, long long lo, long long hi, long long* out) {
    if (!allDigits(s)) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    // `*out` is written only after this test, so a refused number leaves the caller's value alone.
    // Base 10 reads "010" as 10, not as octal.
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Twenty digits is the length of 18446744073709551615, the largest 64-bit value, so length alone
// does not settle the range. 99999999999999999999 passes the digit test and is caught by strtoull
// setting errno, which is why errno is cleared first.
bool parseUnsigned64(const std::string& s, uint64_t* out) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0') return false;
    *out = v;
    return true;
}

}  // namespace

// Names match exactly, capitals included; an unknown name leaves `*out` untouched, so parseFrame
// can go on to read the text as a size.
bool framePreset(const std::string& name, FrameSize* out) {
    if (name == "phone") *out = {768, 1152};
    else if (name == "tall") *out = {1080, 2340};
    else if (name == "tablet") *out = {1536, 2048};
    else return false;
    return true;
}

bool parseFrame(const std::string& text, FrameSize* out, std::string* error) {
    if (framePreset(text, out)) return true;
    size_t x = text.find_first_of("xX");
    long long w = 0, h = 0;
    // The npos test has to come first, because x + 1 would wrap round to 0 without a separator.
    // "800x600" splits into "800" and "600"; "1x2x3" leaves "2x3" as the height, which the digit
    // check refuses.
    if (x == std::string::npos || !parseInt(text.substr(0, x), 1, 16384, &w) ||
        !parseInt(text.substr(x + 1), 1, 16384, &h)) {
        *error = "--frame wants phone, tall, tablet or WIDTHxHEIGHT (1..16384), not '" + text + "'";
        return false;
    }
    *out = {int(w), int(h)};
    return true;
}

bool parseArguments(const std::vector<std::string>& args, HostOptions* out, std::string* error) {
    // Starts from the defaults in HostOptions. When a flag with a value is repeated, the last one
    // wins.
    HostOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::string value;
        bool inlineValue = false;
        size_t eq = flag.find('=');
        // Splits at the first '=' only, so "--shot=a=b.png" gives the value "a=b.png". A
        // single-dash argument is not split.
        if (flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
            inlineValue = true;
        }
        // Takes the inline value if there was one, even an empty one, else the next argument
        // whatever it looks like. It advances the loop's own `i`, so that argument is not read
        // again as a flag.
        auto needValue = [&](std::string* v) {
            if (inlineValue) {
                *v = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                *error = flag + " needs a value";
                return false;
            }
            *v = args[++i];
            return true;
        };
        auto noValue = [&]() {
            if (!inlineValue) return true;
            *error = flag + " takes no value";
            return false;
        };
        std::string v;
        if (flag == "--frame") {
            if (!needValue(&v) || !parseFrame(v, &o.frame, error)) return false;
        } else if (flag == "--lang") {
            if (!needValue(&v)) return false;
            if (v == "en") o.language = eng::Language::English;
            else if (v == "zh") o.language = eng::Language::Chinese;
            else {
                *error = "--lang wants en or zh, not '" + v + "'";
                return false;
            }
        } else if (flag == "--dpi") {
            long long d = 0;
            if (!needValue(&v)) return false;
            if (!parseInt(v, 1, 10000, &d)) {
                *error = "--dpi wants a whole number from 1 to 10000, not '" + v + "'";
                return false;
            }
            o.dpi = float(d);
        } else if (flag == "--data-dir" || flag == "--assets" || flag == "--shot") {
            if (!needValue(&v)) return false;
            // Empty text means "use the default" or "no picture" in HostOptions, so an empty name
            // given on purpose is refused here.
            if (v.empty()) {
                *error = flag + " needs a folder or file name";
                return false;
            }
            (flag == "--data-dir" ? o.dataDir : flag == "--assets" ? o.assetDir : o.screenshotOnQuit) = v;
        } else if (flag == "--seed") {
            if (!needValue(&v)) return false;
            if (!parseUnsigned64(v, &o.seed)) {
                *error = "--seed wants a non-negative whole number, not '" + v + "'";
                return false;
            }
            // A separate flag is needed because 0 is a valid seed.
            o.seeded = true;
        } else if (flag == "--frames") {
            long long n = 0;
            if (!needValue(&v)) return false;
            // The lower bound keeps 0 free for "run until closed", and the upper bound fits an
            // int, so the cast below loses nothing.
            if (!parseInt(v, 1, 100000000, &n)) {
                *error = "--frames wants a positive whole number, not '" + v + "'";
                return false;
            }
            o.quitAfterFrames = int(n);
        } else if (flag == "--mute") {
            if (!noValue()) return false;
            o.mute = true;
        } else if (flag == "--no-adverts" || flag == "--every-advert") {
            if (!noValue()) return false;
            (flag == "--no-adverts" ? o.noAdverts : o.everyAdvert) = true;
            // Tested after either flag is set, so the order on the command line does not matter.
            if (o.noAdverts && o.everyAdvert) {
                *error = "--no-adverts and --every-advert contradict each other";
                return false;
            }
        } else if (flag == "--stand-in") {
            if (!noValue()) return false;
            o.standIn = true;
        } else if (flag == "--help" || flag == "-h") {
            if (!noValue()) return false;
            // Parsing goes on after this, so a bad argument later in the list still fails the
            // whole call.
            o.help = true;
        } else {
            *error = "unknown option '" + args[i] + "' (see --help)";
            return false;
        }
    }
    *out = o;
    return true;
}

// The sizes and defaults in this text are typed by hand; change them together with framePreset and
// HostOptions.
std::string usage() {
    return "usage: princess [options]\n"
           "  --frame phone|tall|tablet|WxH  frame in pixels (phone 768x1152 by default,\n"
           "                                 tall 1080x2340, tablet 1536x2048)\n"
           "  --lang en|zh                   the device language the game sees\n"
           "  --dpi N                        dots per inch for the drag threshold (160)\n"
           "  --data-dir DIR                 the writable folder (saves, preferences)\n"
           "  --assets DIR                   the asset pack (the build's pack by default)\n"
           "  --seed N                       seed both random sources\n"
           "  --mute                         no sound device\n"
"  --no-adverts                   never show full-screen adverts (by default at most one a minute)\n"
           "  --every-advert                 show every full-screen advert the game asks for\n"
           "  --stand-in                     a test screen whose buttons send bridge actions, instead of the game\n"
           "  --frames N                     quit after N frames\n"
           "  --shot FILE                    save the last frame as PNG when quitting\n"
           "keys: Esc or Backspace = Back, F12 = screenshot into the Pictures folder\n";
}

FrameSize fitToScreen(FrameSize frame, FrameSize screen) {
    if (screen.width <= 0 || screen.height <= 0) return frame;
    if (frame.width <= screen.width && frame.height <= screen.height) return frame;
    // The tighter side decides the scale. A 1080 x 2340 frame on a 1280 x 1024 screen gets
    // min(1.185, 0.4376), which gives a window of 472 x 1024.
    double s = std::min(double(screen.width) / frame.width, double(screen.height) / frame.height);
    FrameSize out;
    // The small addition stops floor from losing a pixel when a product that should be whole lands
    // just below it.
    out.width = std::max(1, int(std::floor(frame.width * s + 1e-6)));
    out.height = std::max(1, int(std::floor(frame.height * s + 1e-6)));
    return out;
}

}  // namespace host
