// Names a layout's objects after the view fields that hold them, so a name cannot drift from its field.
// A layout asks for a field's name while it builds (ZV_FIELD(fields, txtCount) is "txtCount") and, once
// it has added the view, Fill points every such field at the one object of that name under the view:
//
//     UiFields<PopupAdsView> fields;
//     Label(Node(e, *content, ZV_FIELD(fields, txtCount), ...), "3");
//     fields.Fill(*root.AddComponent<PopupAdsView>());
//
// Views are added after their layout (their hooks then find the layout complete), which is why the
// binding waits for Fill instead of assigning as each object is made.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// The stringised field, checked at compile time to be a field of the view that `fields` fills.
#define ZV_FIELD(fields, field) \
    (fields).Name(&std::remove_reference_t<decltype(fields)>::ViewType::field, #field)

namespace Zorvale {

namespace UiFieldsDetail {
// The one object named `name` in root's subtree (inactive ones included); nullptr, with an error logged
// for the layout, when there is none or more than one.
engine::GameObject* FindOnly(engine::GameObject& root, std::string_view name, std::string_view viewName);
void MissingComponent(std::string_view name, std::string_view viewName);
}  // namespace UiFieldsDetail

template <class View>
class UiFields {
public:
    using ViewType = View;

    // Use through ZV_FIELD. Remembers the field and returns its name for the object to be made.
    template <class Owner, class T>
    const char* Name(engine::Ref<T> Owner::*member, const char* name) {
        static_assert(std::is_base_of_v<Owner, View>, "a field of another view");
        fields_.push_back({name, [member](View& view, engine::GameObject& go) {
                               if constexpr (std::is_same_v<T, engine::GameObject>) {
                                   view.*member = engine::Ref<T>(&go);
                                   return true;
                               } else {
                                   T* component = go.GetComponent<T>();
                                   view.*member = engine::Ref<T>(component);
                                   return component != nullptr;
                               }
                           }});
        return name;
    }

    // Points each named field at its object (a component field: that object's component of the field's
    // type). A name that is missing or taken twice, or an object without the component, leaves the
    // field empty and logs an error.
    void Fill(View& view) const {
        engine::GameObject& root = view.gameObject();
        for (const Field& field : fields_) {
            engine::GameObject* go = UiFieldsDetail::FindOnly(root, field.name, root.Name());
            if (go && !field.bind(view, *go)) UiFieldsDetail::MissingComponent(field.name, root.Name());
        }
    }

private:
    struct Field {
        const char* name;
        std::function<bool(View&, engine::GameObject&)> bind;
    };
    std::vector<Field> fields_;
};

}  // namespace Zorvale
