// What the desktop ads service does with ad requests; chosen on the command line (--ads) and by the
// automation step "ads".
//   ready: banner, interstitial and rewarded video are available; a rewarded video reports true when the
//          player lets its countdown run out and closes it, false when the player cancels it.
//   none:  nothing is available: no interstitial, no rewarded video, and a banner request puts nothing on
//          screen. AdsManager then starts nothing and never calls a rewarded callback.
//   fail:  everything reports available and shows, but a rewarded video always reports false, even when
//          watched to the end: the reward is never confirmed.
// The mode is read when an ad is shown, so a change applies to the next request, not to one on screen.
#pragma once

#include <optional>
#include <string_view>

namespace Zorvale {

enum class AdsMode { Ready, None, Fail };

// "ready", "none" or "fail", exactly; anything else is nullopt.
inline std::optional<AdsMode> ParseAdsMode(std::string_view text) {
    if (text == "ready") return AdsMode::Ready;
    if (text == "none") return AdsMode::None;
    if (text == "fail") return AdsMode::Fail;
    return std::nullopt;
}

inline const char* AdsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Ready: return "ready";
        case AdsMode::None: return "none";
        case AdsMode::Fail: return "fail";
    }
    return "ready";
}

}  // namespace Zorvale
