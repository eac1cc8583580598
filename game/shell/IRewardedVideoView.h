// What the desktop ads service needs of the popup that plays a rewarded video: a way to hear how it
// ended. The popup itself lives with the other popups, above the shell.
#pragma once

#include <functional>

namespace Zorvale {

class IRewardedVideoView {
public:
    virtual ~IRewardedVideoView() = default;
    // Called at most once: true when the video was watched to its end.
    virtual void SetOnComplete(std::function<void(bool)> onComplete) = 0;
};

}  // namespace Zorvale
