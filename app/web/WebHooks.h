// What the page (and the browser test) may ask the running program: where a named object is on the
// screen and which scene is showing. Read-only; published while the browser's frame loop runs.
#pragma once

namespace zorvaleapp {

class AppHost;

class WebHooks {
public:
    // The host the exported functions read (KLOFramework::Singleton<AppHost>); Unpublish before it goes.
    static void Publish(AppHost& host);
    static void Unpublish(const AppHost& host);
};

}  // namespace zorvaleapp
