#!/usr/bin/env python3
# Writes every SVG sprite of the game under assets/Sprites/ (run from anywhere; not part of the build).
#   python3 tools/art/make_sprites.py [--out DIR] [--food-levels N]
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import adreward  # noqa: E402
import battle  # noqa: E402
import effects  # noqa: E402
import factory  # noqa: E402
import food  # noqa: E402
import guide  # noqa: E402
import pets  # noqa: E402
import quest  # noqa: E402
import stagemap  # noqa: E402
import ui  # noqa: E402

PET_IDS = ["Pet1", "Pet2", "Pet3", "Pet4", "Pet5", "Pet6"]


def build(out, food_levels):
    written = []

    def put(rel, svg):
        path = os.path.join(out, rel)
        svg.save(path)
        written.append(rel)

    for level in range(1, food_levels + 1):
        put("Food/food (%d).svg" % level, food.make_food(level))

    for pid in PET_IDS:
        for form, fn in enumerate(pets.FORMS[pid], start=1):
            put("Pets/%s_%d.svg" % (pid, form), fn())
        put("Pets/Icons/%s.svg" % pid, pets.icon(pid))
        put("Effects/Bullet_%s.svg" % pid, effects.bullet(pid))
        put("Effects/Explosion_%s.svg" % pid, effects.explosion(pid))

    put("Board/background.svg", effects.background())
    put("Board/board.svg", effects.board())
    put("Board/slot.svg", effects.slot())
    put("Board/hpSlot.svg", effects.eating_spot("hp"))
    put("Board/attackSlot.svg", effects.eating_spot("attack"))
    put("Board/armorSlot.svg", effects.eating_spot("armor"))
    put("Board/hintArrow.svg", effects.hint_arrow())
    put("Board/hintGlow.svg", effects.hint_glow())
    put("Board/hintGlowHp.svg", effects.hint_glow("#FF8A8A"))
    put("Board/hintGlowAttack.svg", effects.hint_glow("#FFC29A"))
    put("Board/hintGlowArmor.svg", effects.hint_glow("#7FB8F0"))
    put("Board/focus.svg", effects.focus())
    put("Board/merge.svg", effects.merge_effect())
    put("Board/evolution.svg", effects.evolution_effect())
    put("Board/star.svg", effects.star(True))
    put("Board/starEmpty.svg", effects.star(False))
    put("Board/levelTag.svg", effects.level_tag())

    put("UI/panel.svg", ui.panel())
    put("UI/popupFrame.svg", ui.popup_frame())
    put("UI/ribbon.svg", ui.ribbon())
    for name in ("btnGreen", "btnBlue", "btnYellow", "btnGrey", "btnRed"):
        put("UI/%s.svg" % name, ui.button(name))
    put("UI/btnAds.svg", ui.button("btnYellow", ads=True))
    put("UI/btnRound.svg", ui.round_button())
    put("UI/btnRoundGreen.svg", ui.round_button("#7ED957", "#4FAE3A"))
    put("UI/badge.svg", ui.badge())
    put("UI/card.svg", ui.card())
    put("UI/cardGlow.svg", ui.card_glow())
    put("UI/textGlow.svg", ui.text_glow())
    put("UI/toggleOn.svg", ui.toggle(True))
    put("UI/toggleOff.svg", ui.toggle(False))
    put("UI/spinner.svg", ui.spinner())
    put("UI/barBg.svg", ui.bar())
    put("UI/barFill.svg", ui.bar("#7ED957"))
    put("UI/barFillHp.svg", ui.bar("#FF6B6B"))
    put("UI/barFillAttack.svg", ui.bar("#FFB085"))
    put("UI/barFillArmor.svg", ui.bar("#6EC6FF"))
    put("UI/chestClosed.svg", ui.chest(False))
    put("UI/chestOpen.svg", ui.chest(True))
    for name in ui.ICONS:
        put("UI/%s.svg" % name, ui.icon(name))
    for n in range(1, 7):
        put("UI/Dice%d.svg" % n, ui.dice(n))

    for n in sorted(battle.TINTS):
        put("Battle/arena%d.svg" % n, battle.arena(n))
        put("Battle/arenaBoss%d.svg" % n, battle.arena(n, boss=True))
    put("Battle/diceRoll1.svg", battle.dice_roll(1))
    put("Battle/diceRoll2.svg", battle.dice_roll(2))
    put("Battle/diceLand.svg", battle.dice_land())
    put("Battle/energyOrb.svg", battle.energy_orb())
    put("Battle/charge.svg", battle.charge())
    put("Battle/gaugeFrame.svg", battle.gauge_frame())
    put("Battle/gaugeEmpty.svg", battle.gauge_segment(False))
    put("Battle/gaugeFull.svg", battle.gauge_segment(True))
    put("Battle/gaugeSteps.svg", battle.gauge_steps())
    put("Battle/gaugeGlow.svg", battle.gauge_glow())
    put("Battle/rewardAttackExp.svg", battle.reward_exp("attack"))
    put("Battle/rewardArmorExp.svg", battle.reward_exp("armor"))
    put("Battle/rewardPieces.svg", battle.reward_pieces())
    put("Battle/bossBadge.svg", battle.boss_badge())
    put("Battle/damageOverlay.svg", battle.damage_overlay())
    put("Battle/popupWin.svg", battle.popup_frame(battle.WIN_TRIM, studs="#FF6B6B"))
    put("Battle/popupLose.svg", battle.popup_frame(battle.LOSE_TRIM))
    put("Battle/ribbonWin.svg", battle.ribbon("#7ED957"))
    put("Battle/ribbonLose.svg", battle.ribbon("#8F9BB3"))
    put("Battle/ribbonChest.svg", battle.ribbon("#9B5DE5"))
    put("Battle/statusPlate.svg", battle.status_plate())
    for name in sorted(battle.OWNER_TABS):
        put("Battle/%s.svg" % name, battle.owner_tab(name))

    for rel, svg in stagemap.sprites():
        put(rel, svg)
    for rel, svg in adreward.sprites():
        put(rel, svg)
    for rel, svg in quest.sprites():
        put(rel, svg)
    for rel, svg in factory.sprites():
        put(rel, svg)
    for rel, svg in guide.sprites():
        put(rel, svg)
    return written


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "Sprites"))
    ap.add_argument("--food-levels", type=int, default=40)
    a = ap.parse_args()
    written = build(os.path.normpath(a.out), a.food_levels)
    print("wrote %d sprites under %s" % (len(written), os.path.normpath(a.out)))


if __name__ == "__main__":
    main()
