// One row of the quest board: the quest type's badge, its name, its description with the target in green,
// the food credits it pays, and either its progress bar or, once the target is reached, a claim button.
// A claim slides the row away and pays when the slide ends.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class QuestConfigItem;
class QuestController;
class QuestModel;

class QuestItemView : public KLOFramework::MVC::View<ZVGame> {
public:
    // Where the row template is registered; the quest popup instantiates it once per open quest.
    static constexpr const char* kPath = "Prefabs/QuestItem";
    static constexpr float kClaimSeconds = 0.25f;
    // A started quest never shows less fill than this.
    static constexpr float kMinFill = 0.1f;
    static constexpr const char* kTargetColour = "#3FE517";
    // The row's object name in the list, "quest@7" for quest 7.
    static std::string RowName(int questId) { return "quest@" + std::to_string(questId); }

    // Set by the template.
    engine::Ref<engine::CanvasGroup> cvgContent;
    engine::Ref<engine::Image> imgIcon;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtDesc;
    engine::Ref<engine::Text> txtAmount;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::Slider> sldProgress;
    engine::Ref<engine::Button> btnClaim;
    // Badge sprite paths by the numeric value of the quest type; all six types must be there.
    std::vector<std::string> sprIcons;

    // The quest shown; set by the popup right after it makes the row, before the row initialises.
    void Init(std::shared_ptr<QuestModel> questModel);
    QuestModel* Model() const { return model_.lock().get(); }

    // The description template of that quest type with its placeholder filled by the target in green.
    static std::string Describe(const std::string& descTemplate, int target);

    // Starts the claim: the row fades and slides out to the left, and pays when the slide ends. Only the
    // first tap of a row that can be claimed does anything.
    void OnClaim();
    // Pays a claim that has started and not yet paid, at once (the popup closing, the row going).
    void FinishClaim();
    bool IsClaiming() const { return claiming_; }

    // Moves the row to that height in the list (its anchored y) in `seconds`, easing out; a move under
    // way gives way to the new one from where the row stands, and a claim's slide to the left goes on.
    void MoveToY(float y, float seconds);
    bool IsMoving() const { return move_.IsActive(); }

    // The row template at kPath.
    static engine::Template BuildTemplate();

protected:
    // Fills the badge, name, description and reward, binds the progress and visibility keys and their
    // model listeners, and wires the claim button.
    void OnViewInit() override;
    // A claim under way is paid rather than lost with the row.
    void OnDestroy() override;

private:
    const QuestConfigItem* Config();
    QuestController* Controller() const;
    void ShowProgress(engine::Slider& slider);
    std::string VisibilityKey() const;

    std::weak_ptr<QuestModel> model_;
    engine::TweenHandle move_;
    const QuestConfigItem* _questConfig = nullptr;
    bool configLooked_ = false;
    bool claiming_ = false;
    bool paid_ = false;
};

}  // namespace Zorvale
