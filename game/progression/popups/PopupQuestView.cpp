// The quest board popup and its template.
#include "game/progression/popups/PopupQuestView.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "framework/KLOHelper.h"
#include "game/models/CurrencyModel.h"
#include "game/models/ModelManager.h"
#include "game/models/QuestListModel.h"
#include "game/models/QuestModel.h"
#include "game/progression/popups/PopupTransition.h"
#include "game/progression/popups/QuestItemView.h"
#include "game/shell/Palette.h"
#include "game/shell/UiBuild.h"
#include "game/shell/UiFields.h"

namespace Zorvale {

using KLOFramework::KLOHelper;
using KLOFramework::MVC::DataChangedEvent;
using KLOFramework::MVC::EventBase;

namespace {

using namespace UiAnchor;
// The frame's art: 660 x 1000 with its window for the list 588 x 780, centred 40 px below the middle.
constexpr engine::Vec2 kPanelSize{660.f, 1000.f};
// In panel coordinates the window runs from y 350 down to -430, which leaves 150 above it for the
// ribbon and credits and 70 below. The size must match the hole in the frame's art.
constexpr engine::Vec2 kViewOffset{0.f, -40.f};
constexpr engine::Vec2 kViewSize{588.f, 780.f};
constexpr engine::Vec2 kRibbonOffset{0.f, 10.f};
constexpr engine::Vec2 kRibbonSize{400.f, 104.f};
constexpr int kTitleFontSize = 38;
constexpr engine::Vec2 kCloseOffset{-14.f, -14.f};
constexpr engine::Vec2 kCloseSize{96.f, 96.f};
// The credits stand centred between the ribbon and the window.
constexpr engine::Vec2 kCreditOffset{-46.f, -104.f};
constexpr engine::Vec2 kCreditSize{56.f, 56.f};
constexpr engine::Vec2 kGoldOffset{34.f, -104.f};
constexpr engine::Vec2 kGoldSize{120.f, 52.f};
constexpr int kGoldFontSize = 36;

}  // namespace

void PopupQuestView::OnViewInit() {
    // The handler ignores the event and reads the model again, so the label shows the current
    // credits whatever raised the key. Without an app or a currency model it shows 0.
    AddDataKeyListen<engine::Text>("txtFoodCreate-text", txtGold.Get(), [this](engine::Text& label, const EventBase&) {
        const ModelManager* models = app() ? app()->models() : nullptr;
        const CurrencyModel* currency = models ? models->currencyModel : nullptr;
        label.SetText(KLOHelper::Format("{0}", currency ? currency->FoodCreate() : 0));
    });
    // Two steps: the model's change raises the label's key, and the key runs the handler above.
    // The text is therefore made in one place.
    ListenDataChanged(CurrencyModel::dataChangedEvent, "FoodCreate",
                      [this](const DataChangedEvent&) { NotifyDataChanged("txtFoodCreate-text"); });

    AddDataKeyListen<engine::GameObject>(
        "txtEmpty-active", txtEmpty ? &txtEmpty->gameObject() : nullptr,
        [this](engine::GameObject& note, const EventBase&) { note.SetActive(!AnyOpenRow()); });
    // No check is made for which quest changed. Both reactions work from the state of all the
    // rows, so they give the right result for any claim, also when several come close together.
    ListenDataChanged(QuestModel::dataChangedEvent, "IsClaim", [this](const DataChangedEvent&) {
        NotifyDataChanged("txtEmpty-active");
        // A board on its way out keeps its rows where they are.
        if (!closing_) CloseGaps();
    });

    engine::Ref<PopupQuestView> self(this);
    if (engine::Button* b = btnClose.Get())
        b->onClick().AddListener([self] {
            PopupQuestView* view = self.Get();
            if (!view || view->closing_) return;
            PopupTransition::PlayEffect(AudioType::Button);
            view->Close();
        });
    // The rows are laid out before Open, so the panel slides in with its list complete.
    LoadQuests();
    // Not in the design's initialisation: without it the board would pop up silently where the
    // template put it, unlike every other sliding popup.
    Open();
}

// Clearing _rows drops the handles, not the row objects, so this suits the single call from
// OnViewInit. When the quest list or the row template is missing it logs and leaves the board
// without rows.
void PopupQuestView::LoadQuests() {
    _rows.clear();
    engine::RectTransform* container = trfContainer.Get();
    const ModelManager* models = app() ? app()->models() : nullptr;
    const QuestListModel* quests = models ? models->questListModel : nullptr;
    if (!quests) {
        engine::Log::Error("PopupQuestView: no quest list; the board is empty");
        return;
    }
    const engine::Template* tmpl = engine().FindTemplate(questItemView);
    if (!tmpl) {
        engine::Log::Error("PopupQuestView: no quest row template at \"" + questItemView + "\"; the board is empty");
        return;
    }
    // Rows hold the list's own handles, so a row outliving a reload of the list shows nothing stale.
    for (QuestModel* quest : quests->GetQuestsClaimed(false)) {
        std::shared_ptr<QuestModel> shared;
        // GetQuestsClaimed gives plain pointers, so the owning handle is found by comparing
        // addresses. If no entry matches, shared stays null and the row is initialised without a
        // quest.
        for (const auto& entry : quests->QuestList())
            if (entry.get() == quest) shared = entry;
        engine::GameObject* go = engine().Instantiate(*tmpl);
        go->SetName(QuestItemView::RowName(quest->Id()));
        QuestItemView* row = go->GetComponent<QuestItemView>();
        if (!row) row = go->AddComponent<QuestItemView>();
        if (container) {
            go->transform().SetParent(&container->transform(), false);
            if (auto* rect = go->GetComponent<engine::RectTransform>()) {
                // Anchored to the list's top, so a row's y does not depend on the list's height
                // and the rows stay put while CloseGaps shrinks the list.
                rect->SetAnchors(kTop, kTop);
                // The row is not in _rows yet, so the size is its own index: 0 for the first row,
                // 1 for the second.
                rect->SetAnchoredPosition({0.f, RowY(_rows.size())});
            }
        }
        row->Init(std::move(shared));
        _rows.emplace_back(row);
    }
    // Runs after the loop, when _rows holds the final count. Only the height changes; the width
    // stays as the template set it.
    if (container) container->SetSizeDelta({container->SizeDelta().x, ListHeight(_rows.size())});
}

// The y of the row's centre, negative because the list runs downwards: row 0 stands at -12 - 74 =
// -86, with its top edge 12 below the list's top, and row 1 at -246. Spacing is counted from top
// to top, so 160 - 148 = 12 stays free between rows.
float PopupQuestView::RowY(size_t index) {
    return -kListMargin - kRowHeight / 2.f - kRowSpacing * static_cast<float>(index);
}

// Three rows give 24 + 2 * 160 + 148 = 492. Four rows (652) fit the window's 780; five (812) have
// to scroll. Zero is handled apart, because rows - 1 would wrap round in an unsigned type.
float PopupQuestView::ListHeight(size_t rows) {
    return rows > 0 ? 2.f * kListMargin + static_cast<float>(rows - 1) * kRowSpacing + kRowHeight : 0.f;
}

// Claimed rows stay in _rows and are only passed over in the count. With three rows and the second
// claimed, the first is sent to -86 where it already stands, the third moves from -406 to -246,
// and the list goes from 492 to 332.
void PopupQuestView::CloseGaps() {
    // By the models, like AnyOpenRow: a row still sliding out keeps its place until its claim is paid.
    size_t index = 0;
    for (const engine::Ref<QuestItemView>& ref : _rows) {
        QuestItemView* row = ref.Get();
        const QuestModel* quest = row ? row->Model() : nullptr;
        if (!quest || quest->IsClaim()) continue;
        row->MoveToY(RowY(index), kCloseGapSeconds);
        ++index;
    }
    // The list shrinks with the rows, so the scroll view's ends follow as they move.
    engine::RectTransform* container = trfContainer.Get();
    if (!container) return;
    // A second claim within the quarter second would otherwise leave two tweens writing the same
    // height towards different ends. The new one goes on from the height reached so far.
    listResize_.Kill();
    listResize_ = engine::DoTo(
        *container, [container] { return container->SizeDelta().y; },
        [container](float h) { container->SetSizeDelta({container->SizeDelta().x, h}); }, ListHeight(index),
        kCloseGapSeconds);
}

// Read from the models, not the rows' objects: a row hides itself on the same change, in either order.
bool PopupQuestView::AnyOpenRow() const {
    // A row that is gone or has no quest counts as not open. With no rows at all the answer is
    // false, so the empty note is shown.
    for (const engine::Ref<QuestItemView>& row : _rows) {
        const QuestItemView* r = row.Get();
        const QuestModel* quest = r ? r->Model() : nullptr;
        if (quest && !quest->IsClaim()) return true;
    }
    return false;
}

void PopupQuestView::Open() {
    PopupTransition::PlayEffect(AudioType::PopupOpen);
    PopupTransition::SlideOpen(cvgContent.Get(), content.Get());
}

void PopupQuestView::Close() {
    if (closing_) return;
    // Set before the claims are paid below: paying one can raise the IsClaim change, and its
    // listener checks this flag to leave the rows alone while the board slides out.
    closing_ = true;
    // A claim still sliding is paid now, so closing mid-claim loses nothing.
    for (const engine::Ref<QuestItemView>& row : _rows)
        if (QuestItemView* r = row.Get()) r->FinishClaim();
    // The close button and the rows sit under this group, so they stop taking input during the
    // slide.
    if (engine::CanvasGroup* group = cvgContent.Get()) group->SetInteractable(false);
    PopupTransition::PlayEffect(AudioType::PopupClose);
    PopupTransition::SlideClose(gameObject(), cvgContent.Get(), content.Get());
}

// The nodes nest as panel, fading group, scroll window, viewport and list. Everything is built on
// p, the group's object, so it moves with the panel and fades with the group.
engine::Template PopupQuestView::BuildTemplate() {
    return {"PopupQuest", [](engine::GameObject& root) {
                engine::Engine& e = root.engine();
                UiFields<PopupQuestView> fields;
                const std::string content = ZV_FIELD(fields, content);
                const std::string group = ZV_FIELD(fields, cvgContent);
                engine::GameObject& p =
                    PopupTransition::BuildSlidingFrame(root, content, group, "Sprites/Quest/frame", kPanelSize);

                UiBuild::TitleRibbon(e, p, "Sprites/UI/ribbon", "Quests", kTitleFontSize, kTop, kRibbonOffset,
                                     kRibbonSize);

                auto* credit = UiBuild::Node(e, p, "imgCredit", kTop, kCreditOffset, kCreditSize);
                // The icon is only a picture, so it lets touches through.
                UiBuild::Image(credit->gameObject(), "Sprites/UI/foodCredit")->SetRaycastTarget(false);
                auto* gold = UiBuild::Node(e, p, ZV_FIELD(fields, txtGold), kTop, kGoldOffset, kGoldSize);
                engine::Text* goldLabel = UiBuild::Label(gold->gameObject(), "0", kGoldFontSize);
                goldLabel->SetOutline(false);
                goldLabel->SetColor(Palette::kInkText);
                goldLabel->SetAlignment(engine::Text::Alignment::MiddleLeft);

                // The window's backdrop takes the drags that start between rows.
                auto* scroll = UiBuild::Node(e, p, ZV_FIELD(fields, scrollQuest), kCentre, kViewOffset, kViewSize);
                UiBuild::Image(scroll->gameObject(), "", engine::Color{1.f, 1.f, 1.f, 0.f});
                auto* viewport = UiBuild::Fill(e, scroll->gameObject(), ZV_FIELD(fields, viewPortQuest));
                viewport->Set({0.f, 0.f}, {1.f, 1.f}, kTop, {}, {});
                // Viewport and list share a top pivot: the list's local y is then its scroll offset.
                auto* list = UiBuild::Node(e, viewport->gameObject(), ZV_FIELD(fields, trfContainer), kTop, {},
                                           {kViewSize.x, kViewSize.y});
                // The height is only a start value, since LoadQuests sets it from the number of
                // rows. The width is kept from here on.
                list->Set(kTop, kTop, kTop, {}, {kViewSize.x, kViewSize.y});
                auto* scrollRect = scroll->gameObject().AddComponent<engine::ScrollRect>();
                scrollRect->SetHorizontal(false);
                scrollRect->SetVertical(true);
                scrollRect->SetViewport(viewport);
                scrollRect->SetContent(list);

                // Placed under the scroll window and not in the list, so the note stays in the
                // middle of the window wherever the list is scrolled and whatever its height.
                auto* empty = UiBuild::Node(e, scroll->gameObject(), ZV_FIELD(fields, txtEmpty), kCentre, {},
                                            {kViewSize.x, 80.f});
                engine::Text* emptyLabel = UiBuild::Label(empty->gameObject(), kTextEmpty, kGoldFontSize);
                emptyLabel->SetOutline(false);
                emptyLabel->SetColor(Palette::kInkText);
                // Starts hidden; the "txtEmpty-active" handler in OnViewInit decides when it
                // shows.
                empty->gameObject().SetActive(false);

                auto* close = UiBuild::Node(e, p, ZV_FIELD(fields, btnClose), kTopRight, kCloseOffset, kCloseSize);
                UiBuild::Image(close->gameObject(), "Sprites/UI/close");
                close->gameObject().AddComponent<engine::Button>();

                auto* view = root.AddComponent<PopupQuestView>();
                fields.Fill(*view);
                // A plain path and not a node, so it is set by hand. LoadQuests finds the row
                // template by it, so it must be in place before OnViewInit runs.
                view->questItemView = QuestItemView::kPath;
            }};
}

}  // namespace Zorvale
