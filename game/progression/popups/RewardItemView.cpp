// A reward line's amount, refreshed and shaken on every assignment of its model's amount.
#include "game/progression/popups/RewardItemView.h"

#include <utility>

#include "engine/tween/Tweens.h"
#include "framework/StringHelper.h"
#include "framework/mvc/DataChangedEvent.h"
#include "framework/mvc/DataChangedListener.h"
#include "game/models/RewardModel.h"

namespace Zorvale {

using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::DataChangedListener;
using KLOFramework::MVC::EventBase;
using KLOFramework::MVC::ModelBase;

namespace {
constexpr const char* kAmountKey = "txtAmount-text";
}

void RewardItemView::Set(std::shared_ptr<RewardModel> model) {
    _model = std::move(model);
    if (IsInited()) NotifyAllDataChanged();
}

void RewardItemView::OnViewInit() {
    AddDataKeyListen<engine::Text>(kAmountKey, txtAmount.Get(), [this](engine::Text& label, const EventBase&) {
        if (_model) label.SetText(KLOFramework::StringHelper::ToDamage(_model->Amount()));
    });
    ListenDataChanged(RewardModel::dataChangedEvent, "Amount",
                      DataChangedListener::Callback([this](const DataChangedEvent& e) {
                          // Every reward line hears every reward's change; only its own shakes it.
                          if (!_model || e.sender() != static_cast<const ModelBase*>(_model.get())) return;
                          NotifyDataChanged(kAmountKey);
                          engine::Transform& t = transform();
                          // A shake still running ends on its start first, so quick claims never leave the
                          // line bigger or smaller than it was.
                          engine::DoKill(t, true);
                          engine::DoShakeScale(t, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness, true);
                      }));
}

}  // namespace Zorvale
