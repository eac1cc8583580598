// Dispatch rules of UiEvent beyond a button's click: a listener that destroys other subscribers, and one
// that empties the list, as a run that restarts from inside a dispatch does.
#include "engine/ui/UiEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {
namespace {

using Journal = std::vector<std::string>;

// Subscribes when created; unsubscribes in its destroy hook only when told to.
class Subscriber : public Component {
public:
    Subscriber(UiEvent<>& event, Journal& journal, std::string tag, bool unsubscribes)
        : event_(event), journal_(journal), tag_(std::move(tag)), unsubscribes_(unsubscribes) {}

protected:
    void Awake() override {
        Ref<Subscriber> self(this);
        Journal* journal = &journal_;
        std::string tag = tag_;
        token_ = event_.AddListener([self, journal, tag] { journal->push_back(self ? tag : tag + ":gone"); });
    }
    void OnDestroy() override {
        if (unsubscribes_) event_.RemoveListener(token_);
    }

private:
    UiEvent<>& event_;
    Journal& journal_;
    std::string tag_;
    bool unsubscribes_;
    UiEvent<>::Token token_ = 0;
};

TEST(UiEventTest, ADestroyedSubscriberRunsLaterInTheDispatchOnlyIfItStayedSubscribed) {
    Engine e;
    UiEvent<> onRoundStart;
    Journal journal;
    GameObject* battle = e.CreateGameObject("battle");
    GameObject* quitter = e.CreateGameObject("quitter", &battle->transform());
    GameObject* stayer = e.CreateGameObject("stayer", &battle->transform());
    onRoundStart.AddListener([&] {
        journal.push_back("kill");
        e.DestroyImmediate(battle);
    });
    quitter->AddComponent<Subscriber>(onRoundStart, journal, "quitter", true);
    stayer->AddComponent<Subscriber>(onRoundStart, journal, "stayer", false);
    onRoundStart.AddListener([&] { journal.push_back("after"); });

    onRoundStart.Invoke();
    // The one that stayed subscribed runs, and finds its handle empty: what it captured is gone.
    EXPECT_EQ(journal, (Journal{"kill", "stayer:gone", "after"}));
}

TEST(UiEventTest, EmptyingTheListDuringADispatchStopsTheRestAndKeepsWhatIsAddedAfter) {
    UiEvent<> onMapLoaded;
    Journal journal;
    onMapLoaded.AddListener([&] {
        journal.push_back("restart");
        onMapLoaded.RemoveAllListeners();
        onMapLoaded.AddListener([&] { journal.push_back("new run"); });
    });
    onMapLoaded.AddListener([&] { journal.push_back("old run"); });
    onMapLoaded.Invoke();
    EXPECT_EQ(journal, (Journal{"restart"}));
    journal.clear();
    onMapLoaded.Invoke();
    EXPECT_EQ(journal, (Journal{"new run"}));
}

}  // namespace
}  // namespace engine
