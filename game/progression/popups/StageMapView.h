// One node of the stage map: a stage's disc, won, current or locked, with its number (bosses have none)
// and its markers. A tap on a node that is not locked starts that stage's battle.
#pragma once

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class StageMapView : public KLOFramework::MVC::View<ZVGame> {
public:
    enum class StageType { Done = 0, Focus = 1, Lock = 2 };

    // Where the node template is registered; the popup manager's stage node slot names it.
    static constexpr const char* kPath = "Prefabs/StageNode";
    // The node's name in the map, "stage@7" for stage 7.
    static std::string NodeName(int stageId) { return "stage@" + std::to_string(stageId); }

    // Set by the template.
    engine::Ref<engine::Button> btnStage;
    engine::Ref<engine::Image> imgStage;
    engine::Ref<engine::Text> txtStage;
    engine::Ref<engine::GameObject> goFocus;
    engine::Ref<engine::GameObject> goLock;
    engine::Ref<engine::GameObject> goDone;
    engine::Ref<engine::GameObject> goBoss;
    // Sprite paths by stage type (Done, Focus, Lock).
    std::array<std::string, 3> sprStages;
    std::array<std::string, 3> sprBossStages;

    // The stage's mapId.
    int stageId = 0;

    // Before the focus stage Done, the focus stage Focus, after it Lock; with every stage won, Done.
    static StageType GetStageType(int stageId);
    StageType Type() const { return GetStageType(stageId); }
    bool IsBossStage() const;

    // The node template at kPath.
    static engine::Template BuildTemplate();

protected:
    // Wires the tap and binds the text, sprite and interactable keys.
    void OnViewInit() override;

private:
    void OnStage();
    void ShowType(engine::Image& image) const;
};

}  // namespace Zorvale
