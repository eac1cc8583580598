// Pickup: the item draws above its neighbours while lifted.
#include "game/training/STFoodPickup.h"

#include "game/training/Food.h"
#include "game/training/FoodView.h"

namespace Zorvale {

void STFoodPickup::Enter() {
    if (FoodView* view = agent.view.Get()) view->Pickup();
}

void STFoodPickup::Exit() {
    if (FoodView* view = agent.view.Get()) view->Placedown();
}

}  // namespace Zorvale
