// The exported C functions behind Module.ccall("zorvale_point_of", ...) and friends. Each answer is copied
// into one buffer per function that the caller reads at once (ccall turns it into a JS string).
#include "app/web/WebHooks.h"

#include <emscripten.h>

#include <string>

#include "app/AppHost.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "framework/Singleton.h"

namespace zorvaleapp {

void WebHooks::Publish(AppHost& host) { KLOFramework::Singleton<AppHost>::Set(&host); }

void WebHooks::Unpublish(const AppHost& host) { KLOFramework::Singleton<AppHost>::Unset(&host); }

}  // namespace zorvaleapp

extern "C" {

// "x y" in logical screen pixels (720 x 1280, origin bottom-left), "" when the object is not on screen or
// no host runs. "pressable" is 1 when a tap there would reach the object.
EMSCRIPTEN_KEEPALIVE const char* zorvale_point_of(const char* name) {
    static std::string answer;
    answer.clear();
    zorvaleapp::AppHost* host = KLOFramework::Singleton<zorvaleapp::AppHost>::instance();
    if (!host || !name) return answer.c_str();
    if (auto point = host->ScreenPointOf(name)) {
        answer = std::to_string(point->x);
        answer += ' ';
        answer += std::to_string(point->y);
        answer += host->IsPressable(name) ? " 1" : " 0";
    }
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* zorvale_scene() {
    static std::string answer;
    answer.clear();
    if (zorvaleapp::AppHost* host = KLOFramework::Singleton<zorvaleapp::AppHost>::instance())
        answer = host->engine().scenes().ActiveScene();
    return answer.c_str();
}

}  // extern "C"
