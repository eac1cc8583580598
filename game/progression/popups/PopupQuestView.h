// The quest board popup: every quest not claimed yet, the most advanced first, as rows in a vertical list
// that the finger scrolls when it is taller than the window, and the player's food credits. A claimed
// row leaves no hole: the rows below move up into its place in their order. It slides in and out with
// the PopupOpen and PopupClose sounds.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/mvc/IPopup.h"
#include "framework/mvc/View.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class QuestItemView;

class PopupQuestView : public KLOFramework::MVC::View<ZVGame>, public KLOFramework::MVC::IPopup {
public:
    // The list's own layout: the distance between row tops, and the margin above the first row and below
    // the last.
    static constexpr float kRowSpacing = 160.f;
    static constexpr float kListMargin = 12.f;
    static constexpr float kRowHeight = 148.f;
    // When a claimed row has gone, the rows below move up into its place, and the list shrinks, in this.
    static constexpr float kCloseGapSeconds = 0.25f;
    static constexpr const char* kTextEmpty = "All quests done!";

    // Set by the template.
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::CanvasGroup> cvgContent;
    engine::Ref<engine::RectTransform> trfContainer;
    engine::Ref<engine::RectTransform> viewPortQuest;
    engine::Ref<engine::ScrollRect> scrollQuest;
    engine::Ref<engine::Text> txtGold;
    engine::Ref<engine::Button> btnClose;
    // Shown in the window while no row is left to claim, so an empty board reads as done, not broken.
    engine::Ref<engine::Text> txtEmpty;
    // The row template's path.
    std::string questItemView;

    // The rows in the order they were laid out when the popup opened.
    const std::vector<engine::Ref<QuestItemView>>& Rows() const { return _rows; }

    // Slide pattern with the open sound.
    void Open() override;
    // Pays the claims still sliding, then the slide pattern with the close sound, then the popup is
    // destroyed. Once closing, taps do nothing.
    void Close() override;
    bool IsClosing() const { return closing_; }

    // Where the row at that index stands in the list (its anchored y, from the list's top), and how tall
    // a list of that many rows is.
    static float RowY(size_t index);
    static float ListHeight(size_t rows);

    // The template the popup manager opens for PopupType::Quest.
    static engine::Template BuildTemplate();

protected:
    // Binds the credit label and the empty note, wires the close button, lays out the rows, then opens.
    void OnViewInit() override;

private:
    void LoadQuests();
    bool AnyOpenRow() const;
    // The open rows, in their order, move to the places a fresh board would give them, and the list takes
    // their height: a claimed row leaves no hole.
    void CloseGaps();

    std::vector<engine::Ref<QuestItemView>> _rows;
    engine::TweenHandle listResize_;
    bool closing_ = false;
};

}  // namespace Zorvale
