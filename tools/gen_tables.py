#!/usr/bin/env python3
"""Writes the eight balancing tables of assets/Game/Configs and estimates how long a new player needs.

The tables are committed; the build never runs this script. Run it after changing a curve:
    python3 tools/gen_tables.py            # rewrite the tables, print the pacing estimate
    python3 tools/gen_tables.py --check    # only print the estimate (about a minute)

The estimate plays a simple, careful player against the rules of the game: one credit per food item,
merges of equal levels, feeding the weakest stat, dice to 12 with three free rolls a round, strikes of
ceil(attack (x4 on a critical last strike) / (1 + armor x 0.06)). Taps and drags are timed as a
casual player does them (see TIME_*). The random source is seeded, so the numbers repeat.
"""

import math
import os
import random
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Game", "Configs")

BOARD_SLOTS = 12
FOOD_LEVELS = 40
STAT_LEVELS = 300
FACTORY_LEVELS = 15
STAGES = 60

# ---------------------------------------------------------------- curves

FOOD_BASE = 10
FOOD_RATIO = 2.3  # > 2: two items of a level are worth less than the merged item


def food_exp(lv):
    return int(round(FOOD_BASE * FOOD_RATIO ** (lv - 1)))


def stat_exp(level):
    # Early levels come every one or two feeds; later ones follow the food curve slowly.
    return int(round(16 * 1.1 ** (level - 1) + 6 * (level - 1)))


def hp_value(level):
    return int(round(100 + 22 * (level - 1) + 0.08 * (level - 1) ** 2))


def attack_value(level):
    return int(round(10 + 2.5 * (level - 1) + 0.012 * (level - 1) ** 2))


def armor_value(level):
    return int(round(1.2 * (level - 1)))


def factory_pieces(lv):
    return int(round(30 + 20 * (lv - 1) + 4 * (lv - 1) ** 2))


PETS = [
    ("Pet1", ["Emberling", "Hornscale", "Blazewing"], "Ember"),
    ("Pet2", ["Droplet", "Finjelly", "Tidecrown"], "Bubble"),
    ("Pet3", ["Sproutlet", "Bushwalker", "Bloomwarden"], "Leaf"),
    ("Pet4", ["Pebbling", "Boulderfist", "Crystal Titan"], "Rock"),
    ("Pet5", ["Zapbun", "Cracklehop", "Thunderhare"], "Spark"),
    ("Pet6", ["Shadekit", "Wisptail", "Nightfang"], "Shadow"),
]
FORM_LEVELS = [1, 10, 25]


# Stage 1 is the guided first fight: an enemy that a new pet (one feed into HP) beats with most of its HP
# when it does what the guide shows. It stops at 6 to 11 (never 12 or over, so it never strikes a critical
# hit) and takes a share of its level's HP and attack. The rows after it are the ladder as before.
FIRST_FIGHT_DESIRE, FIRST_FIGHT_RISKY = 6, 0
FIRST_FIGHT_FACTORS = (0.25, 0.38, 1.0)  # HP 25, attack 4, armor 0 at level 1

LATE_BOSS_FROM = 40
LATE_BOSS_LEVEL_STEP = 0.9  # of the early bosses' level step
LATE_BOSS_HP_FACTOR = 1.3   # against 1.8 for bosses 10 to 30


def is_boss(stage):
    return stage % 10 == 0


def stage_row(n):
    """mapId, modelId, lvHp, lvAttack, lvArmor, powerDesire, risky, factoryPieces, expAttack, expArmor,
    foodCreate, rHp, rAttack, rArmor"""
    boss = is_boss(n)
    pet = PETS[(n - 1) % 6][0] if not boss else PETS[(n // 10 + 2) % 6][0]
    form = 1 if n <= 20 else (2 if n <= 40 else 3)
    if boss:
        form = min(3, form + 1)
    # The enemy follows the level a player reaches by that stage, a little behind in the first ten.
    base = 2.0 + 0.8 * (n - 1) + 0.035 * (n - 1) ** 2
    # From boss 40 on the player's levels grow slowest (each stat level costs 1.1 times the one before,
    # while the factory, and so the food, climbs only with new stages won), so a boss steps less far
    # over the stage before it. With the step of bosses 10 to 30 the estimate's player never won
    # boss 40 in four hours, and the bot without working ads lost it 11 times in 17 battles.
    late_boss = boss and n >= LATE_BOSS_FROM
    step = LATE_BOSS_LEVEL_STEP if late_boss else 1.0
    lv_hp = max(1, int(round(base * (1.25 * step if boss else 1.0))))
    lv_att = max(1, int(round(base * 0.9 * (1.2 * step if boss else 1.0))))
    lv_arm = max(1, int(round(base * 0.8 * (1.1 * step if boss else 1.0))))
    # Early enemies stop low (weak but never silly); later ones aim at 9 and gamble less.
    if boss:
        desire, risky = 9, 25
    elif n <= 5:
        desire, risky = 7, 60
    elif n <= 20:
        desire, risky = 8, 45
    else:
        desire, risky = 8, 30
    pieces = int(round((10 + 3 * n) * (3 if boss else 1)))
    exp_att = round(12 * 1.16 ** (n - 1) * (2.5 if boss else 1))
    exp_arm = round(8 * 1.16 ** (n - 1) * (2.5 if boss else 1))
    food = int(round((16 + 4 * n) * (2 if boss else 1)))
    if boss:
        r = (LATE_BOSS_HP_FACTOR if late_boss else 1.8, 1.25, 1.2)
    else:
        r = (1.0, 1.0, 1.0)
    if n == 1:
        lv_hp = lv_att = lv_arm = 1
        desire, risky = FIRST_FIGHT_DESIRE, FIRST_FIGHT_RISKY
        r = FIRST_FIGHT_FACTORS
    return [n, f"{pet}_{form}", lv_hp, lv_att, lv_arm, desire, risky, pieces, float(exp_att), float(exp_arm),
            food, r[0], r[1], r[2]]


QUESTS = []  # (type, value, reward), written in this order with ids 1..


def build_quests():
    q = []
    for v, r in [(2, 10), (5, 20), (10, 30), (15, 45), (25, 70)]:
        q.append(("PetLevel", v, r))
    for v, r in [(1, 10), (3, 20), (6, 30), (10, 50)]:
        q.append(("WatchAds", v, r))
    for v, r in [(1, 10), (5, 20), (15, 40), (30, 60), (60, 90)]:
        q.append(("PlayBattle", v, r))
    for v, r in [(1, 15), (5, 30), (10, 60), (20, 90), (40, 150)]:
        q.append(("WinBattle", v, r))
    for v, r in [(1, 10), (5, 25), (15, 45), (40, 80)]:
        q.append(("Roll12", v, r))
    for v, r in [(10, 10), (30, 20), (80, 40), (200, 70), (500, 120)]:
        q.append(("Feed", v, r))
    # Interleave the types so the board shows a mix, keeping each type's targets rising.
    by_type = {}
    for t, v, r in q:
        by_type.setdefault(t, []).append((v, r))
    out = []
    depth = max(len(x) for x in by_type.values())
    order = ["Feed", "PlayBattle", "WinBattle", "PetLevel", "Roll12", "WatchAds"]
    for i in range(depth):
        for t in order:
            if i < len(by_type[t]):
                out.append((t,) + by_type[t][i])
    return out


def fmt(x):
    if isinstance(x, float):
        s = f"{x:.2f}".rstrip("0").rstrip(".")
        return s
    return str(x)


def write(name, header, rows):
    with open(os.path.join(OUT, name + ".csv"), "w", newline="\n") as f:
        f.write(",".join(header) + "\n")
        for row in rows:
            f.write(",".join(fmt(c) for c in row) + "\n")


def write_tables():
    os.makedirs(OUT, exist_ok=True)
    write("Export_Food", ["lv", "exp"], [[lv, food_exp(lv)] for lv in range(1, FOOD_LEVELS + 1)])
    write("Export_Hp", ["level", "exp", "value"],
          [[lv, stat_exp(lv), hp_value(lv)] for lv in range(1, STAT_LEVELS + 1)])
    write("Export_Attack", ["level", "exp", "value"],
          [[lv, stat_exp(lv), attack_value(lv)] for lv in range(1, STAT_LEVELS + 1)])
    write("Export_Armor", ["level", "exp", "value"],
          [[lv, stat_exp(lv), armor_value(lv)] for lv in range(1, STAT_LEVELS + 1)])
    write("Export_Factory", ["lv", "pieces"], [[lv, factory_pieces(lv)] for lv in range(1, FACTORY_LEVELS + 1)])
    evo = []
    for pet, names, element in PETS:
        for i, (lv, name) in enumerate(zip(FORM_LEVELS, names)):
            evo.append([pet if i == 0 else "", lv, f"{pet}_{i + 1}", name, f"Bullet_{pet}",
                        f"Explosion_{pet}"])
    write("Export_Evolution", ["petId", "lv", "modelId", "name", "bulletId", "exploseId"], evo)
    write("Export_Stage", ["mapId", "modelId", "lvHp", "lvAttack", "lvArmor", "powerDesire", "risky",
                           "factoryPieces", "expAttack", "expArmor", "foodCreate", "rHp", "rAttack", "rArmor"],
          [stage_row(n) for n in range(1, STAGES + 1)])
    write("Export_Quest", ["id", "questType", "value", "reward"],
          [[i + 1, t, v, r] for i, (t, v, r) in enumerate(build_quests())])


# ---------------------------------------------------------------- pacing estimate

TIME_BUY = 0.6      # tap the buy button
TIME_MERGE = 1.2    # drag one item onto its twin
TIME_FEED = 1.6     # drag to an eating spot
TIME_ROLL = 1.3     # tap roll, the die flies, power adds, 0.5 s wait
TIME_ROUND = 2.5    # round start, count-down, pauses around the strikes
TIME_STRIKE = 1.6   # charge, shot, idle
TIME_BATTLE = 14.0  # scene loads, chest, win popup and claim
MERGE_DEPTH = 3     # a casual player feeds items three merges up (8 credits each)


def damage(attack, armor, crit):
    num = attack * 4 if crit else attack
    return math.ceil(num / (1 + armor * 0.06))


def player_power(rng):
    p, rolls = 0, 0
    while rolls < 3 and p < 8:
        p += rng.randint(1, 6)
        rolls += 1
        if p > 12:
            return 6, rolls
    return p, rolls


def enemy_power(rng, desire, risky):
    p = 0
    while True:
        p += rng.randint(1, 6)
        if p > 12:
            return 6
        if p == 12:
            return 12
        if p > desire or (p == desire and rng.randint(1, 100) > risky):
            return p


def fight(rng, me, foe, desire, risky):
    """me, foe: (hp, attack, armor). Returns (won, seconds, twelves)."""
    hp_me, hp_foe = me[0], foe[0]
    t, twelves = 0.0, 0
    for _ in range(200):
        pm, rolls = player_power(rng)
        pe = enemy_power(rng, desire, risky)
        twelves += pm == 12
        t += TIME_ROUND + rolls * TIME_ROLL
        if pm == pe:
            continue
        strikes = abs(pm - pe)
        crit_possible = max(pm, pe) == 12
        for i in range(strikes):
            crit = crit_possible and i + 1 == strikes
            t += TIME_STRIKE
            if pm > pe:
                hp_foe -= damage(me[1], foe[2], crit)
                if hp_foe <= 0:
                    return True, t, twelves
            else:
                hp_me -= damage(foe[1], me[2], crit)
                if hp_me <= 0:
                    return False, t, twelves
    return False, t, twelves


def enemy_stats(row):
    _, _, lh, la, lr = row[:5]
    rh, ra, rr = row[11:14]
    return (math.ceil(rh * hp_value(lh)), math.ceil(ra * attack_value(la)), math.ceil(rr * armor_value(lr)))


def win_chance(rng, me, row, n=300):
    wins = 0
    for _ in range(n):
        wins += fight(rng, me, enemy_stats(row), row[5], row[6])[0]
    return wins / n


class Player:
    def __init__(self):
        self.t = 0.0
        self.credits = 60
        self.factory = 1
        self.pieces = 0
        self.lv = [1, 1, 1]
        self.exp = [0.0, 0.0, 0.0]
        self.won = set()
        self.feeds = 0
        self.battles = 0
        self.twelves = 0
        self.claimed = set()

    def stats(self):
        return (hp_value(self.lv[0]), attack_value(self.lv[1]), armor_value(self.lv[2]))

    def add_exp(self, s, amount):
        self.exp[s] += amount
        while self.lv[s] < STAT_LEVELS and self.exp[s] >= stat_exp(self.lv[s]):
            self.exp[s] -= stat_exp(self.lv[s])
            self.lv[s] += 1

    def feed_one(self):
        # Buy 2^k items and merge them into one of factory + k, then feed the weakest stat.
        k = MERGE_DEPTH
        while k > 0 and self.credits < 2 ** k:
            k -= 1
        n = 2 ** k
        self.credits -= n
        self.t += n * TIME_BUY + (n - 1) * TIME_MERGE + TIME_FEED
        weights = (self.lv[0] * 0.9, self.lv[1], self.lv[2] * 1.1)
        s = weights.index(min(weights))
        self.add_exp(s, food_exp(self.factory + k))
        self.feeds += 1

    def claim_quests(self, quests):
        for i, (t, v, r) in enumerate(quests):
            if i in self.claimed:
                continue
            have = {"Feed": self.feeds, "PlayBattle": self.battles, "Roll12": self.twelves,
                    "WinBattle": len(self.won), "PetLevel": self.lv[0], "WatchAds": 0}[t]
            if have >= v:
                self.claimed.add(i)
                self.credits += r
                self.t += 2.0

    def battle(self, rng, row):
        won, secs, tw = fight(rng, self.stats(), enemy_stats(row), row[5], row[6])
        self.t += secs + TIME_BATTLE
        self.battles += 1
        self.twelves += tw
        if won:
            n = row[0]
            self.add_exp(1, round(row[8]))
            self.add_exp(2, round(row[9]))
            self.credits += row[10]
            if n not in self.won:
                self.pieces += row[7]
                self.won.add(n)
            while self.factory < FACTORY_LEVELS and self.pieces >= factory_pieces(self.factory):
                self.pieces -= factory_pieces(self.factory)
                self.factory += 1
        return won


ESTIMATE_HOURS = 6  # past four hours, so the bosses after 30 are in sight


def median_or_none(values, runs):
    """The middle of `runs` runs, a run that never got there counting as later than any that did; None when
    most never got there."""
    ordered = sorted(values) + [None] * (runs - len(values))
    return ordered[runs // 2]


def play(seed=7, runs=20, hours=ESTIMATE_HOURS):
    """Plays `runs` careful players for `hours` each. For every run, the seconds at which it first won each
    stage it won, and at which its pet reached each evolution form after the first (numbered from 2)."""
    rows = [stage_row(n) for n in range(1, STAGES + 1)]
    quests = build_quests()
    out = []
    for run in range(runs):
        rng = random.Random(seed + run)
        p = Player()
        first, forms = {}, {}
        while p.t < hours * 3600 and len(p.won) < STAGES:
            nxt = len(p.won) + 1
            row = rows[nxt - 1]
            chance = win_chance(rng, p.stats(), row, 60)
            if chance >= 0.55 or (p.credits == 0 and not p.won):
                if p.battle(rng, row):
                    first[nxt] = p.t
            elif p.credits > 0:
                p.feed_one()
            else:
                p.battle(rng, rows[max(p.won) - 1])  # farm the last won stage for credits
            p.claim_quests(quests)
            for form, lv in enumerate(FORM_LEVELS[1:], start=2):
                if p.lv[0] >= lv:
                    forms.setdefault(form, p.t)
        out.append({"stages": first, "forms": forms})
    return out


def estimate(seed=7, runs=20, verbose=True, hours=ESTIMATE_HOURS):
    """The pacing estimate: play() summed up. Returns, for stage 1 and every boss, the seconds at which each
    run that got there first won it."""
    played = play(seed, runs, hours)
    marks = {n: [r["stages"][n] for r in played if n in r["stages"]] for n in range(1, STAGES + 1)
             if n == 1 or is_boss(n)}
    # A boss's first win after the first win of the stage before it.
    gaps = {n: [r["stages"][n] - r["stages"][n - 1] for r in played if n in r["stages"] and n - 1 in r["stages"]]
            for n in marks}
    if verbose:
        fresh = win_chance(random.Random(seed), Player().stats(), stage_row(1), 2000)
        print(f"fresh level-1 pet wins stage 1 in {fresh * 100:.0f}% of fights")
        for k, v in marks.items():
            at = median_or_none(v, runs)
            name = f"boss {k:2d}" if is_boss(k) else f"stage {k:2d}"
            if at is None:
                print(f"{name} not won within {hours} h by most runs ({len(v)} of {runs} won it)")
                if not v:
                    break
                continue
            after = f", {sorted(gaps[k])[len(gaps[k]) // 2] / 60:4.1f} min after stage {k - 1}" if gaps[k] else ""
            print(f"{name} first won after {at / 60:5.1f} min{after} (median of {runs} runs, {len(v)} won it)")
    return marks


if __name__ == "__main__":
    if "--check" not in sys.argv:
        write_tables()
    estimate()
