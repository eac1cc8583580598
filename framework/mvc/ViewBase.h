// Base of every view: named data keys bind a control to a refresh callback and, optionally, to event
// types on the bus. Keys refresh once after initialisation, on each later enable, on their events and
// on request by name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "framework/mvc/EventBase.h"
#include "framework/mvc/MVCBase.h"

namespace KLOFramework::MVC {

class ViewBase : public MVCBase<> {
public:
    class DataKeyBase {
    public:
        explicit DataKeyBase(std::string key) : key_(std::move(key)) {}
        virtual ~DataKeyBase() = default;
        DataKeyBase(const DataKeyBase&) = delete;
        DataKeyBase& operator=(const DataKeyBase&) = delete;

        // An opaque name, such as "txtLevel-text"; never split.
        const std::string& key() const { return key_; }
        // The bound object (a transform reads as its game object), or nullptr once it is destroyed.
        virtual engine::Object* control() const = 0;
        virtual void Dispose() {}
        // Refreshes the control for this event.
        virtual void Notify(const EventBase& eventBase) = 0;

    private:
        std::string key_;
    };

    // Binds any engine object (a component, a game object, the view itself) or a transform.
    template <class Control>
    class DataKey : public DataKeyBase {
    public:
        using NotifyCallback = std::function<void(Control&, const EventBase&)>;

        DataKey(std::string key, Control* control, NotifyCallback notifyCallback)
            : DataKeyBase(std::move(key)), notifyCallback_(std::move(notifyCallback)) {
            if constexpr (std::is_same_v<std::remove_const_t<Control>, engine::Transform>) {
                transform_ = control;
                if (control) owner_ = &control->gameObject();
            } else {
                static_assert(std::is_base_of_v<engine::Object, Control>,
                              "a data key binds an engine object or a transform");
                control_ = control;
            }
        }

        Control* typedControl() const {
            if constexpr (std::is_same_v<std::remove_const_t<Control>, engine::Transform>)
                return owner_ ? transform_ : nullptr;
            else
                return control_.Get();
        }
        engine::Object* control() const override {
            if constexpr (std::is_same_v<std::remove_const_t<Control>, engine::Transform>)
                return owner_.Get();
            else
                return const_cast<std::remove_const_t<Control>*>(control_.Get());
        }
        const NotifyCallback& notifyCallback() const { return notifyCallback_; }

        // A control whose object was destroyed is skipped.
        void Notify(const EventBase& eventBase) override {
            Control* target = typedControl();
            if (!target || !notifyCallback_) return;
            notifyCallback_(*target, eventBase);
        }

    private:
        NotifyCallback notifyCallback_;
        engine::Ref<Control> control_;
        engine::Ref<engine::GameObject> owner_;
        Control* transform_ = nullptr;
    };

    bool IsInited() const { return _isInited; }

    // The bus listener: refreshes, in order, every key bound to the event's type.
    void NotifyEvent(const EventBase& eventBase);

    const EventTypeBase& eventTypeNotify() const { return _eventTypeNotify; }
    size_t DataKeyCount() const { return _keyDataKeyList.size(); }

protected:
    ViewBase() : _eventTypeNotify("Notify") {}

    // Run by the start hook: empty maps, OnViewInit, one refresh of every key, then inited.
    void ViewInit();
    // The subclass wires its controls and declares its keys here.
    virtual void OnViewInit() {}

    // Declares a key. An existing key is returned unchanged and the new arguments are ignored.
    template <class T>
    DataKeyBase* AddDataKeyListen(const std::string& key, T* control,
                                  typename DataKey<T>::NotifyCallback notifyCallback,
                                  const std::vector<EventTypeBase>& eventTypes = {}) {
        if (auto it = _keyDataKeyDic.find(key); it != _keyDataKeyDic.end()) return it->second;
        auto binding = std::make_unique<DataKey<T>>(key, control, std::move(notifyCallback));
        DataKeyBase* raw = binding.get();
        _keyDataKeyList.push_back(std::move(binding));
        _keyDataKeyDic.emplace(key, raw);
        for (const auto& eventType : eventTypes) RegisterEventListenner(eventType, raw);
        return raw;
    }

    // Binds a key to one more event type; the view listens once per type however many keys use it.
    void RegisterEventListenner(const EventTypeBase& eventType, DataKeyBase* dataKeyBase);

    // Refreshes one key with a "Notify" record sent by the view; an unknown key logs
    // "Key notify {0} not found".
    void NotifyDataChanged(const std::string& key);
    // Refreshes every key in the order the keys were added, one record each.
    void NotifyAllDataChanged();

    void Start() override;
    void OnEnable() override;
    // The MVCBase step first (every bus listener goes), then every key is disposed and forgotten.
    void OnDestroy() override;

private:
    bool _isInited = false;
    std::unordered_map<EventTypeBase, std::vector<DataKeyBase*>> _eventDataKeyDic;
    // Keys in insertion order, and the index by name.
    std::vector<std::unique_ptr<DataKeyBase>> _keyDataKeyList;
    std::unordered_map<std::string, DataKeyBase*> _keyDataKeyDic;
    EventTypeBase _eventTypeNotify;
};

}  // namespace KLOFramework::MVC
