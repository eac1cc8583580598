// The factory upgrade rule: pieces bought with stage wins raise the factory level, which is the level of
// every newly bought food item.
#pragma once

#include "framework/mvc/MVCBase.h"
#include "game/shell/ZVGame.h"

namespace Zorvale {

class FactoryConfigItem;

class FactoryController : public KLOFramework::MVC::MVCBase<ZVGame> {
public:
    ~FactoryController() override;

    // The pieces the upgrade from the current level costs (the row of the current level). 0, logged, when
    // the table has no row for that level.
    int GetPiecesNeedUpgrade() const;
    // The current level is the table's top.
    bool IsMaxLevel() const;
    // Enough pieces, not at the top, and a row for the current level.
    bool CanUpgradeFactory() const;
    // Spends the cost of the current level and raises the level by one, then writes the factory. It does
    // not ask CanUpgradeFactory (its caller does); only a level without a row is refused, logged, since
    // an upgrade of unknown cost would be free.
    void UpgradeFactory();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const FactoryConfigItem* CurrentRow() const;
};

}  // namespace Zorvale
