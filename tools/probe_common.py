# Shared parts of the save probes (tools/kill-test, tools/soak): finding the binary and the game's tables,
# seeding and reading a save folder's store, and running one scripted session of the binary.
import csv
import json
import os
import re
import signal
import sqlite3
import subprocess
import time
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_BINARY = REPO / "build" / "test" / "zorvale"
CONFIGS = REPO / "assets" / "Game" / "Configs"

BOARD_SLOTS = range(0, 12)
EAT_SPOTS = {100: "Hp", 101: "Attack", 102: "Armor"}
BEGIN_FOOD_CREATE = 60
STATS = ("Hp", "Attack", "Armor")

FOOD_KEY = "KLO_MVC_FOODLISTMODEL"
PET_KEY = "KLO_MVC_PETLISTMODEL"
CURRENCY_KEY = "KLO_MVC_CURRENCYMODEL"
QUEST_KEY = "KLO_MVC_QUESTLISTMODEL"
FACTORY_KEY = "KLO_MVC_FACTORYMODEL"

# What the sanitizers print when they find something; any of these on stderr fails a run.
SANITIZER_PATTERNS = [
    re.compile(r"ERROR: AddressSanitizer"),
    re.compile(r"ERROR: LeakSanitizer"),
    re.compile(r"runtime error:"),  # UndefinedBehaviorSanitizer
    re.compile(r"SUMMARY: (Address|Undefined|Leak)Sanitizer"),
    re.compile(r"==\d+==ERROR"),
]
# The engine log's error lines on stderr: "[error] text".
ERROR_LINE = re.compile(r"^\[error\] (.*)$", re.M)
# The kill-after-commit aid's last words (app/KillAtCommit).
AID_KILL_LINE = re.compile(r"^test aid: killed after commit (\d+)$", re.M)


def read_csv(name):
    with open(CONFIGS / name, newline="") as f:
        return list(csv.DictReader(f))


class Tables:
    """The rows the invariants need: experience per food level, per stat level, and quest rewards."""

    def __init__(self):
        self.food_exp = {int(r["lv"]): int(float(r["exp"])) for r in read_csv("Export_Food.csv")}
        self.stat_exp = {}
        for stat in STATS:
            self.stat_exp[stat] = {int(r["level"]): float(r["exp"]) for r in read_csv("Export_%s.csv" % stat)}
        self.quests = {int(r["id"]): (r["questType"], int(r["value"]), int(r["reward"]))
                       for r in read_csv("Export_Quest.csv")}

    def total_exp(self, stat, level, exp):
        """All experience a stat has been fed: every level it passed plus what it holds now."""
        rows = self.stat_exp[stat]
        return sum(rows.get(lv, 0.0) for lv in range(1, level)) + exp


def seed_save(save_dir, records):
    """Makes a save folder's store (the game's own table shape) and puts these records in."""
    save_dir.mkdir(parents=True, exist_ok=True)
    con = sqlite3.connect(save_dir / "prefs.sqlite3")
    try:
        con.execute("PRAGMA journal_mode=WAL")
        con.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)")
        for key, value in records.items():
            con.execute("INSERT OR REPLACE INTO prefs(key, value) VALUES(?, ?)", (key, value))
        con.commit()
    finally:
        con.close()


def read_store(save_dir):
    """Every row of the store as the next start of the game would read it (a killed run's log included)."""
    path = save_dir / "prefs.sqlite3"
    if not path.exists():
        return {}
    con = sqlite3.connect(path)
    try:
        return dict(con.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        con.close()


def parse_records(store):
    """(parsed records, problems): every KLO_MVC_ record must be a JSON object."""
    parsed, problems = {}, []
    for key, text in sorted(store.items()):
        if not key.startswith("KLO_MVC_"):
            continue
        try:
            value = json.loads(text)
        except ValueError as e:
            problems.append("%s does not parse as JSON (%s): %r" % (key, e, text[:200]))
            continue
        if not isinstance(value, dict):
            problems.append("%s is not a JSON object: %r" % (key, text[:200]))
            continue
        parsed[key] = value
    return parsed, problems


def board_problems(food_record):
    """(range problems, duplicate problems) of a stored food list."""
    out_of_range, duplicated = [], []
    seen = {}
    for item in (food_record or {}).get("_models", []):
        slot, level = item.get("_slotId"), item.get("_level")
        if not isinstance(slot, int) or not isinstance(level, int) or level < 1:
            out_of_range.append("food entry %s has no usable slot or level" % json.dumps(item))
            continue
        if slot in EAT_SPOTS:
            continue  # several items may be on their way into the pet at once
        if slot not in BOARD_SLOTS:
            out_of_range.append("food of level %d in slot %d, which is no board slot or eating spot" % (level, slot))
            continue
        if slot in seen:
            duplicated.append("slot %d holds two items (levels %d and %d)" % (slot, seen[slot], level))
        seen[slot] = level
    return out_of_range, duplicated


class Run:
    """The outcome of one run of the binary."""

    def __init__(self):
        self.returncode = None
        self.killed_by_probe = False  # the probe's wall-clock kill
        self.killed_by_aid = None  # the commit the test aid died after
        self.timed_out = False
        self.seconds = 0.0
        self.stdout = ""
        self.stderr = ""

    def sanitizer_reports(self):
        return [p.pattern for p in SANITIZER_PATTERNS if p.search(self.stderr)]

    def error_lines(self):
        return ERROR_LINE.findall(self.stderr)

    def crashed(self):
        """A signal or exit code the probe did not cause (the aid's and the probe's SIGKILL are planned)."""
        if self.timed_out or self.killed_by_probe or self.killed_by_aid is not None:
            return False
        return self.returncode != 0


def run_binary(binary, save_dir, script_path, seed, ads="ready", kill_after=None, kill_at_commit=None,
               timeout=120.0, bot_minutes=None):
    """Runs one headless session: the script, or with script_path None and bot_minutes the bot for that
    many minutes of game time. kill_after: seconds of wall clock after which the probe sends SIGKILL;
    kill_at_commit: arms the test aid. A run past `timeout` is killed and reported as a hang."""
    env = dict(os.environ)
    env.setdefault("SDL_AUDIODRIVER", "dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env.pop("ZORVALE_TEST_KILL_AT_COMMIT", None)
    if kill_at_commit is not None:
        env["ZORVALE_TEST_KILL_AT_COMMIT"] = str(kill_at_commit)
    cmd = [str(binary), "--headless", "--seed", str(seed), "--ads", ads, "--save-dir", str(save_dir)]
    cmd += ["--script", str(script_path)] if script_path is not None else ["--bot", "--minutes", "%g" % bot_minutes]
    run = Run()
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, text=True,
                            errors="replace")
    limit = timeout if kill_after is None else min(timeout, kill_after)
    try:
        run.stdout, run.stderr = proc.communicate(timeout=limit)
    except subprocess.TimeoutExpired:
        proc.send_signal(signal.SIGKILL)
        run.stdout, run.stderr = proc.communicate()
        if kill_after is not None and kill_after <= timeout:
            run.killed_by_probe = True
        else:
            run.timed_out = True
    run.seconds = time.monotonic() - start
    run.returncode = proc.returncode
    m = AID_KILL_LINE.search(run.stderr)
    if m and proc.returncode == -signal.SIGKILL:
        run.killed_by_aid = int(m.group(1))
    return run
