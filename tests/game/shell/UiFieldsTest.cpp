// UiFields: a layout names objects after a view's fields, and Fill binds each field to the one object of
// its name under the view; a missing, doubled or wrongly built object is reported and leaves the field empty.
#include "game/shell/UiFields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Zorvale::testing {
namespace {

// Two fields hold components and one holds a plain object, so both kinds of binding are exercised.
class ProbeView : public engine::Component {
public:
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::GameObject> goBadge;
};

class UiFieldsTest : public ::testing::Test {
protected:
    // Some of these tests provoke errors on purpose, so printing is switched off; LogCapture still
    // receives the messages. The switch is static, so TearDown must turn it back on for the tests
    // that follow.
    void SetUp() override { engine::Log::SetStderrEnabled(false); }
    void TearDown() override { engine::Log::SetStderrEnabled(true); }

    engine::GameObject& Child(engine::GameObject& parent, const char* name) {
        engine::GameObject* go = e.CreateGameObject(name, &parent.transform());
        engine::RectTransform::Ensure(*go);
        return *go;
    }

    // The engine must stay declared before root, since members are initialised in this order and
    // root is created by it. The name "Probe" is what the error messages are searched for.
    engine::Engine e;
    engine::GameObject& root = *e.CreateGameObject("Probe");
};

TEST_F(UiFieldsTest, EachFieldHoldsTheObjectOfItsNameOrThatObjectsComponent) {
    UiFields<ProbeView> fields;
    engine::GameObject& panel = Child(root, "panel");
    // ZV_FIELD adds the field to the set and also yields its name, so the object is named from the
    // same token that will be filled. The title sits below a panel and the badge below the button,
    // so the search has to go deeper than direct children.
    auto* title = Child(panel, ZV_FIELD(fields, txtTitle)).AddComponent<engine::Text>();
    auto* ok = Child(root, ZV_FIELD(fields, btnOk)).AddComponent<engine::Button>();
    engine::GameObject& badge = Child(ok->gameObject(), ZV_FIELD(fields, goBadge));
    badge.SetActive(false);  // hidden objects are part of the layout too

    engine::LogCapture log;
    auto* view = root.AddComponent<ProbeView>();
    // Adding the view does not bind anything here; the fields are filled by this call, after the
    // whole layout exists.
    fields.Fill(*view);

    EXPECT_EQ(view->txtTitle.Get(), title);
    EXPECT_EQ(view->btnOk.Get(), ok);
    EXPECT_EQ(view->goBadge.Get(), &badge);
    EXPECT_TRUE(log.Errors().empty());
}

// One faulty layout with the error text it must produce. The label also becomes the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct BadLayout {
    const char* label;
    std::vector<const char*> txtTitleObjects;  // objects named "txtTitle" under the view
    bool withText;                             // whether they carry a Text
    const char* error;
};

// GoogleTest finds this by argument type and prints the label in failures instead of the raw bytes
// of the struct.
void PrintTo(const BadLayout& c, std::ostream* os) { *os << c.label; }

class UiFieldsBadLayoutTest : public UiFieldsTest, public ::testing::WithParamInterface<BadLayout> {};

TEST_P(UiFieldsBadLayoutTest, LeavesTheFieldEmptyAndSaysWhich) {
    const BadLayout& c = GetParam();
    UiFields<ProbeView> fields;
    // Only this field is registered. The view's other two have no objects either, and registering
    // them would add errors to the single one expected below.
    ZV_FIELD(fields, txtTitle);
    for (const char* objectName : c.txtTitleObjects) {
        engine::GameObject& go = Child(root, objectName);
        if (c.withText) go.AddComponent<engine::Text>();
    }
    // It carries a Text, so a match by prefix would bind it and turn the count in the Missing case
    // from 0 to 1.
    Child(root, "txtTitleShadow").AddComponent<engine::Text>();  // a near name is no match

    engine::LogCapture log;
    auto* view = root.AddComponent<ProbeView>();
    fields.Fill(*view);

    EXPECT_EQ(view->txtTitle.Get(), nullptr);
    // Must stay an assertion, because the lines below read the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.ContainsError("Probe")) << log.Errors()[0];
    EXPECT_TRUE(log.ContainsError("\"txtTitle\"")) << log.Errors()[0];
    EXPECT_TRUE(log.ContainsError(c.error)) << log.Errors()[0];
}

// With two objects of the name, neither is chosen: the field stays empty and the count is
// reported. The last case has the right count of one, but no Text on the object.
INSTANTIATE_TEST_SUITE_P(Cases, UiFieldsBadLayoutTest,
                         ::testing::Values(BadLayout{"Missing", {}, true, "0 objects named"},
                                           BadLayout{"Twice", {"txtTitle", "txtTitle"}, true, "2 objects named"},
                                           BadLayout{"WithoutTheComponent", {"txtTitle"}, false,
                                                     "lacks the component"}),
                         [](const ::testing::TestParamInfo<BadLayout>& info) { return info.param.label; });

}  // namespace
}  // namespace Zorvale::testing
