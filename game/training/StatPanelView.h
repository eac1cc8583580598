// One stat panel of the training scene: the current pet's level of one stat, the stat's value at that
// level and the experience towards the next level, as a percentage and a bar. A level-up bursts the
// panel's star and plays the level-up sound. HpStatView, AttackStatView and ArmorStatView pick the stat.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/data/StatType.h"
#include "game/shell/ZVGame.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace Zorvale {

class ExpConfigItem;
class PetModel;

class StatPanelView : public KLOFramework::MVC::View<ZVGame> {
public:
    static constexpr float kSliderSeconds = 0.2f;
    static constexpr float kStarScaleBy = 3.5f;
    static constexpr float kStarSeconds = 0.3f;

    engine::Ref<engine::Text> txtLv;
    engine::Ref<engine::Text> txtStat;
    engine::Ref<engine::Text> txtExpPercent;
    engine::Ref<engine::Slider> sldExp;
    engine::Ref<engine::Image> imgStar;

    StatType GetStatType() const { return statType_; }
    // The model's data names of this panel's level and experience ("LvHp", "ExpHp").
    const std::string& LevelDataName() const { return levelDataName_; }
    const std::string& ExpDataName() const { return expDataName_; }

    // The percentage of a ratio: ratio x 100 rounded to two decimals, halves to even, in the shortest
    // form ("45.5%", "100%", "33.33%").
    static std::string PercentText(double ratio);

    // Builds a panel of that stat under parent, centred at offset from the parent's top centre, with its
    // view (an HpStatView, AttackStatView or ArmorStatView). nullptr for a stat without a panel.
    static StatPanelView* Build(engine::Engine& e, engine::GameObject& parent, StatType statType, engine::Vec2 offset);

protected:
    explicit StatPanelView(StatType statType);
    void OnViewInit() override;

private:
    const PetModel* CurrentPet() const;
    const ExpConfigItem* Row(const PetModel& pet) const;
    void RefreshLevel(engine::Text& label);
    void RefreshStat(engine::Text& label);
    void RefreshExp(engine::Text& label);
    void StarBurst();

    StatType statType_;
    std::string levelDataName_;
    std::string expDataName_;
};

}  // namespace Zorvale
