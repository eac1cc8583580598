// Opens popups by type: each from the object template at the type's resource path, under one container,
// drawn in registration order, one at a time per type, and forgotten when its object is destroyed.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "framework/DestroyCallback.h"
#include "framework/KLOHelper.h"
#include "framework/mvc/IPopup.h"

namespace KLOFramework::MVC {

template <class T>
class UIManagerBase : public engine::Component {
public:
    // Parent of every opened popup; set in the scene. Without one, popups open at the root.
    engine::Ref<engine::GameObject> rootContainer;
    // Called when the last open popup goes away.
    std::function<void()> onEmptyPopup;

    // The popup's object, or nullptr: when one of the type is open ("Popup {0} is showing"), when the type
    // is not registered ("Popup {0} is not found") or when its template is missing. onInit runs on the
    // new object after its creation hooks and before its start hook.
    virtual engine::GameObject* ShowPopup(T type, const std::function<void(engine::GameObject&)>& onInit = nullptr) {
        if (_popupDic.count(type) != 0) {
            engine::Log::Error(KLOHelper::Format("Popup {0} is showing", type));
            return nullptr;
        }
        auto entry = FindPath(type);
        if (entry == _resourcePathDic.end()) {
            engine::Log::Error(KLOHelper::Format("Popup {0} is not found", type));
            return nullptr;
        }
        const std::string& path = entry->second;
        if (!engine().HasTemplate(path)) {
            engine::Log::Error(KLOHelper::Format("Popup {0} has no template at '{1}'", type, path));
            return nullptr;
        }
        engine::Transform* parent = rootContainer ? &rootContainer->transform() : nullptr;
        engine::GameObject* popup = engine().Instantiate(path, parent);
        if (!popup) return nullptr;
        if (onInit) onInit(*popup);

        IPopup* component = popup->GetComponent<IPopup>();
        if (!component) {
            // It could never close itself and would hold its type open for good.
            engine::Log::Error(KLOHelper::Format("Popup {0} at '{1}' has no popup component", type, path));
            engine().Destroy(popup);
            return nullptr;
        }

        auto* watcher = popup->GetComponent<DestroyCallback>();
        if (!watcher) watcher = popup->AddComponent<DestroyCallback>();
        engine::Ref<UIManagerBase> self(this);
        AddOnClose(*watcher, [self, type] {
            if (UIManagerBase* manager = self.Get()) manager->ClosePopup(type);
        });

        auto* canvas = popup->GetComponent<engine::Canvas>();
        if (!canvas) canvas = popup->AddComponent<engine::Canvas>();
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(SortingOrder(type));

        _popupDic.push_back({type, engine::Ref<engine::GameObject>(popup)});
        return popup;
    }

    bool IsAnyPopup() const { return !_popupDic.empty(); }
    bool IsShowing(T type) const { return _popupDic.count(type) != 0; }

    // Asks every open popup to close; each leaves the table when its object is destroyed. The popup
    // component is looked up on the object each time: one destroyed on its own (its object still up)
    // could never close itself, so its object is destroyed instead.
    void CloseAllPopup() {
        std::vector<OpenPopup> snapshot = _popupDic.items;
        for (const auto& open : snapshot) {
            engine::GameObject* go = open.object.Get();
            if (!go) continue;
            if (IPopup* popup = go->GetComponent<IPopup>())
                popup->Close();
            else
                engine().Destroy(go);
        }
    }

    // Run by the popup's destroy callback.
    void ClosePopup(T type) {
        if (!_popupDic.erase(type)) return;
        if (_popupDic.empty() && onEmptyPopup) onEmptyPopup();
    }

    bool HasPopup(T type) const { return FindPath(type) != _resourcePathDic.end(); }
    // The drawing order of a type: its place in the registration order.
    int SortingOrder(T type) const {
        for (size_t i = 0; i < _resourcePathDic.size(); ++i)
            if (_resourcePathDic[i].first == type) return static_cast<int>(i);
        return -1;
    }

protected:
    // Records the path; a type registered twice logs "Popup {0} is dupplicate" and keeps the first path.
    bool RegisterPopup(T type, std::string path) {
        if (HasPopup(type)) {
            engine::Log::Error(KLOHelper::Format("Popup {0} is dupplicate", type));
            return false;
        }
        _resourcePathDic.emplace_back(type, std::move(path));
        return true;
    }

private:
    struct OpenPopup {
        T type;
        engine::Ref<engine::GameObject> object;
    };
    // Few types, so plain lists kept in order.
    struct OpenTable {
        std::vector<OpenPopup> items;
        size_t count(T type) const {
            for (const auto& item : items)
                if (item.type == type) return 1;
            return 0;
        }
        bool erase(T type) {
            for (auto it = items.begin(); it != items.end(); ++it)
                if (it->type == type) {
                    items.erase(it);
                    return true;
                }
            return false;
        }
        bool empty() const { return items.empty(); }
        void push_back(OpenPopup p) { items.push_back(std::move(p)); }
    };

    typename std::vector<std::pair<T, std::string>>::const_iterator FindPath(T type) const {
        for (auto it = _resourcePathDic.begin(); it != _resourcePathDic.end(); ++it)
            if (it->first == type) return it;
        return _resourcePathDic.end();
    }

    // onClose may already carry a callback of someone else's: keep it and run ours after it.
    template <class Watcher, class Callback>
    static void AddOnClose(Watcher& watcher, Callback callback) {
        if constexpr (requires { watcher.onClose.AddListener(callback); }) {
            watcher.onClose.AddListener(callback);
        } else {
            auto previous = std::move(watcher.onClose);
            watcher.onClose = [previous = std::move(previous), callback = std::move(callback)] {
                if (previous) previous();
                callback();
            };
        }
    }

    std::vector<std::pair<T, std::string>> _resourcePathDic;
    OpenTable _popupDic;
};

}  // namespace KLOFramework::MVC
