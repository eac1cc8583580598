// Views: the first refresh in the start hook, refresh on enable, on bus events and on request, one bus
// registration per type, and silence after destruction.
#include "framework/mvc/ViewBase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/mvc/DataChangedEvent.h"
#include "framework/mvc/View.h"
#include "tests/framework/mvc/TestApp.h"

namespace KLOFramework::MVC {
namespace {

using ::testing::ElementsAre;
using mvctest::TestApp;

// A view is built from a template in the fixture's own engine, with its bindings held back in a
// stored function. The first Tick runs the start hook, which calls OnViewInit and through it that
// function. Callbacks made by Bind append their key to the fixture's journal, so a test compares
// the exact sequence of refreshes. Later refreshes come from Change, which dispatches on the app's
// event manager, from enabling the object or from a request on the view. Most tests therefore tick
// once, clear the journal and then trigger what they check.
const EventTypeBase kFactoryChanged("FactoryModel.dataChanged");
const EventTypeBase kOtherChanged("OtherModel.dataChanged");
constexpr float kStep = 1.f / 60.f;

// Stands in for a text label.
class Label : public engine::Component {
public:
    std::string text;
};

class TestView : public View<TestApp> {
public:
    // Borrowed from the fixture. It must be set before the first Tick, because OnViewInit writes
    // through it without a null check.
    std::vector<std::string>* journal = nullptr;
    // Called from OnViewInit, so keys come into being at the start hook and not when the template
    // is built. An empty function is skipped.
    std::function<void(TestView&)> declare;
    Label* txtLevel = nullptr;
    Label* txtPieces = nullptr;

    using ViewBase::AddDataKeyListen;
    using ViewBase::NotifyAllDataChanged;
    using ViewBase::NotifyDataChanged;

    // Binds key to label with a callback that writes "key" into the journal and the label.
    DataKeyBase* Bind(const std::string& key, Label* label, std::vector<EventTypeBase> types = {}) {
        // The lambda copies the key because it is called long after Bind has returned. It holds
        // the view by plain pointer, so it relies on the view dropping its callbacks when it is
        // destroyed.
        return AddDataKeyListen<Label>(
            key, label,
            [this, key](Label& l, const EventBase&) {
                journal->push_back(key);
                l.text = key;
            },
            types);
    }

protected:
    void OnViewInit() override {
        // Written before the declaration runs, so the journal shows that the hook came ahead of
        // the first refresh.
        journal->push_back("OnViewInit");
        if (declare) declare(*this);
    }
};

class ViewBaseTest : public ::testing::Test {
protected:
    // A view with two labels on one object; the declaration runs in OnViewInit.
    TestView* MakeView(std::function<void(TestView&)> declare) {
        // The builder moves the declaration out of the parameter it captured by reference, so this
        // template is good for one Instantiate. A second one would build a view with an empty
        // declaration.
        engine::Template t{"view", [&](engine::GameObject& go) {
                               auto* v = go.AddComponent<TestView>();
                               // Filling the fields after AddComponent is early enough, since the
                               // start hook that reads them waits for the next Tick.
                               v->journal = &journal;
                               v->declare = std::move(declare);
                               // Both labels sit on child objects of the view, so a test can
                               // destroy one label and keep the view alive.
                               v->txtLevel = e.CreateGameObject("txtLevel", &go.transform())->AddComponent<Label>();
                               v->txtPieces = e.CreateGameObject("txtPieces", &go.transform())->AddComponent<Label>();
                           }};
        return e.Instantiate(t)->GetComponent<TestView>();
    }
    void Change(const EventTypeBase& type, const std::string& name) {
        // The sender is the address of the fixture's unique_ptr, not of the TestApp it holds. A
        // test that checks the sender has to compare with &app too.
        app->eventManager.Dispatch(DataChangedEvent(type, &app, name));
    }

    engine::Engine e;
    std::unique_ptr<TestApp> app = mvctest::MakeApp();
    std::vector<std::string> journal;
};

TEST_F(ViewBaseTest, FirstRefreshIsInTheStartHookAfterOnViewInitInKeyOrder) {
    TestView* view = MakeView([](TestView& v) {
        v.Bind("txtLevel-text", v.txtLevel, {kFactoryChanged});
        v.Bind("txtPieces-text", v.txtPieces);
        // A second key on the same label is allowed and gets its own refresh. The expected order
        // is that of declaration: sorted by name, txtLv would come before txtPieces-text.
        v.Bind("txtLv", v.txtLevel);
    });
    // Created and enabled, not started: nothing yet.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(view->IsInited());
    // The first Tick runs the start hook, which refreshes all three keys, including the two that
    // name no event type.
    e.Tick(kStep);
    EXPECT_THAT(journal, ElementsAre("OnViewInit", "txtLevel-text", "txtPieces-text", "txtLv"));
    EXPECT_TRUE(view->IsInited());
    EXPECT_EQ(view->txtPieces->text, "txtPieces-text");
}

TEST_F(ViewBaseTest, ReEnableRefreshesEveryKeyOnce) {
    TestView* view = MakeView([](TestView& v) {
        v.Bind("a", v.txtLevel);
        v.Bind("b", v.txtPieces, {kFactoryChanged});
    });
    e.Tick(kStep);
    journal.clear();
    view->gameObject().SetActive(false);
    EXPECT_TRUE(journal.empty());
    // Enabling refreshes at once, without a Tick. OnViewInit is missing from the expected journal
    // because the start hook does not run a second time.
    view->gameObject().SetActive(true);
    EXPECT_THAT(journal, ElementsAre("a", "b"));
}

TEST_F(ViewBaseTest, KeysOfOneTypeRefreshInOrderThroughOneBusRegistration) {
    MakeView([](TestView& v) {
        v.Bind("first", v.txtLevel, {kFactoryChanged});
        v.Bind("other", v.txtLevel, {kOtherChanged});
        // One key may listen to two types. It is then refreshed by a change of either, in its
        // declared place among the keys of that type.
        v.Bind("second", v.txtPieces, {kFactoryChanged, kOtherChanged});
        v.Bind("timer", v.txtPieces, {AppBase::UpdateEvent});
    });
    e.Tick(kStep);
    // Two keys name this type, yet the bus holds one listener: the view registers once per type
    // and passes the event on to its keys.
    EXPECT_EQ(app->eventManager.ListenerCount(kFactoryChanged), 1u);
    EXPECT_EQ(app->eventManager.ListenerCount(kOtherChanged), 1u);
    journal.clear();

    // Every change of the type refreshes its keys, whatever the property.
    Change(kFactoryChanged, "Level");
    // The property name differs from the change before, but the same two keys run again, which
    // gives four entries for two changes.
    Change(kFactoryChanged, "Pieces");
    EXPECT_THAT(journal, ElementsAre("first", "second", "first", "second"));
    journal.clear();
    Change(kOtherChanged, "");
    EXPECT_THAT(journal, ElementsAre("other", "second"));
    journal.clear();
    app->Update();
    // The timer key runs once per Update, so two calls leave two entries and touch none of the
    // model keys.
    app->Update();
    EXPECT_THAT(journal, ElementsAre("timer", "timer"));
}

TEST_F(ViewBaseTest, RequestedRefreshIsANotifyRecordFromTheView) {
    const EventBase* seen = nullptr;
    std::string seenType;
    const void* seenSender = nullptr;
    TestView* view = MakeView([&](TestView& v) {
        v.AddDataKeyListen<Label>(
            "txtLevel-text", v.txtLevel,
            [&](Label&, const EventBase& ev) {
                // The event may be gone once the callback returns, so this pointer is compared
                // with null later and never followed. Type name and sender are copied out here
                // while the event is alive.
                seen = &ev;
                seenType = ev.eventType().name();
                seenSender = ev.sender();
            },
            {kFactoryChanged});
    });
    e.Tick(kStep);
    EXPECT_EQ(seenType, "Notify");
    // The cast gives the address of the ViewBase part, which is what the view passes as sender. A
    // TestView pointer turned straight into a void pointer need not be the same address.
    EXPECT_EQ(seenSender, static_cast<const ViewBase*>(view));
    EXPECT_EQ(view->eventTypeNotify().uId(), 1626208682u);
    // A change from the bus reaches the callback with its own type and sender, not wrapped in a
    // Notify record.
    Change(kFactoryChanged, "Level");
    EXPECT_EQ(seenType, "FactoryModel.dataChanged");
    EXPECT_EQ(seenSender, &app);
    // Emptied so that the next check can pass only if the request calls the callback again.
    seenType.clear();
    view->NotifyDataChanged("txtLevel-text");
    EXPECT_EQ(seenType, "Notify");
    EXPECT_NE(seen, nullptr);
}

TEST_F(ViewBaseTest, UnknownKeyIsLoggedAndChangesNothing) {
    TestView* view = MakeView([](TestView& v) { v.Bind("txtLevel-text", v.txtLevel); });
    e.Tick(kStep);
    journal.clear();
    // A marker text that a stray refresh would overwrite with the key name.
    view->txtLevel->text = "kept";
    // Capture starts after the first Tick, so the list compared below holds just the errors of the
    // request.
    engine::LogCapture capture;
    view->NotifyDataChanged("txtNope-text");
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"Key notify txtNope-text not found"});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(view->txtLevel->text, "kept");
}

TEST_F(ViewBaseTest, SecondDeclarationOfAKeyIsIgnored) {
    ViewBase::DataKeyBase* first = nullptr;
    ViewBase::DataKeyBase* second = nullptr;
    TestView* view = MakeView([&](TestView& v) {
        first = v.Bind("k", v.txtLevel);
        // The key is taken, so this call returns the existing entry and drops its label, callback
        // and event type. The checks below cover all three: the control is still txtLevel, the
        // type has no invoker and "replacement" is never written.
        second = v.AddDataKeyListen<Label>(
            "k", v.txtPieces, [&](Label&, const EventBase&) { journal.push_back("replacement"); }, {kFactoryChanged});
    });
    e.Tick(kStep);
    EXPECT_EQ(first, second);
    EXPECT_EQ(view->DataKeyCount(), 1u);
    EXPECT_EQ(first->control(), view->txtLevel);
    EXPECT_FALSE(app->eventManager.HasInvoker(kFactoryChanged));
    EXPECT_THAT(journal, ElementsAre("OnViewInit", "k"));
}

TEST_F(ViewBaseTest, KeyWhoseControlIsDestroyedIsSkipped) {
    TestView* view = MakeView([](TestView& v) {
        v.Bind("level", v.txtLevel, {kFactoryChanged});
        v.Bind("pieces", v.txtPieces, {kFactoryChanged});
    });
    e.Tick(kStep);
    // The label goes while the view and its key stay, so the later refreshes meet a key whose
    // control is dead.
    e.DestroyImmediate(&view->txtLevel->gameObject());
    journal.clear();
    Change(kFactoryChanged, "Level");
    view->NotifyAllDataChanged();
    // One entry comes from the bus change and one from the request for all keys. Both pass over
    // "level" without stopping at it.
    EXPECT_THAT(journal, ElementsAre("pieces", "pieces"));
}

TEST_F(ViewBaseTest, TransformControlsReadTheirObjectsLife) {
    int moves = 0;
    TestView* view = MakeView([&](TestView& v) {
        // The control is the object's own transform, not an added component, so whether the key is
        // still usable depends on the life of the object.
        v.AddDataKeyListen<engine::Transform>(
            "goMark", &v.txtLevel->transform(),
            [&](engine::Transform& t, const EventBase&) {
                ++moves;
                t.SetLocalPosition({1.f, 2.f, 0.f});
            },
            {kFactoryChanged});
    });
    e.Tick(kStep);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(view->txtLevel->transform().LocalPosition().y, 2.f);
    e.DestroyImmediate(&view->txtLevel->gameObject());
    Change(kFactoryChanged, "Level");
    // The count stays at the one call of the first refresh, so the change did not reach the
    // destroyed transform.
    EXPECT_EQ(moves, 1);
}

TEST_F(ViewBaseTest, NothingIsCalledAfterTheViewIsDestroyed) {
    TestView* view = MakeView([](TestView& v) {
        v.Bind("level", v.txtLevel, {kFactoryChanged, AppBase::UpdateEvent});
        v.Bind("pieces", v.txtPieces);
    });
    e.Tick(kStep);
    journal.clear();
    // The journal was cleared before this, so the Tick that follows must also be silent while the
    // view goes away.
    e.Destroy(&view->gameObject());
    e.Tick(kStep);
    EXPECT_EQ(app->eventManager.ListenerCount(kFactoryChanged), 0u);
    EXPECT_EQ(app->eventManager.ListenerCount(AppBase::UpdateEvent), 0u);
    Change(kFactoryChanged, "Level");
    app->Update();
    EXPECT_TRUE(journal.empty());
}

TEST_F(ViewBaseTest, ViewDestroyedBeforeItsStartOnlyLeavesTheBus) {
    TestView* view = MakeView([](TestView& v) { v.Bind("level", v.txtLevel, {kFactoryChanged}); });
    // Without a Tick the start hook never ran, so the declaration did not run either. The later
    // Tick must not start the dead view, or OnViewInit would appear in the journal.
    e.DestroyImmediate(&view->gameObject());
    e.Tick(kStep);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(app->eventManager.HasInvoker(kFactoryChanged));
}

}  // namespace
}  // namespace KLOFramework::MVC
