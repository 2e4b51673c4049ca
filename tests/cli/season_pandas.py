"""A generated season exported in three commands and read by pandas with no cleaning: the
runners of every item, the races and the odds, joined on their keys.

Usage: season_pandas.py KEBARIO KEBARIO_GEN. Exits 77 (skipped) when pandas is missing."""
import io
import os
import subprocess
import sys
import tempfile

try:
    import pandas as pd
except ImportError:
    print("pandas is not installed")
    sys.exit(77)

KEBARIO, GENERATOR = sys.argv[1], sys.argv[2]
KEYS = ["日付", "場コード", "レース", "馬番"]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


with tempfile.TemporaryDirectory() as work:
    env = dict(os.environ, XDG_CONFIG_HOME=work, XDG_DATA_HOME=work, XDG_CACHE_HOME=work,
               QT_QPA_PLATFORM="offscreen")

    def export(*args):
        done = subprocess.run([KEBARIO, *args], capture_output=True, env=env)
        check(done.returncode == 0, "%s: status %d %s" % (args, done.returncode, done.stderr))
        return io.BytesIO(done.stdout)

    season = os.path.join(work, "season")
    subprocess.run([GENERATOR, "--season", "6", "--out", season], check=True,
                   stdout=subprocess.DEVNULL)
    items = pd.read_csv(export("--items"))
    check(list(items["番号"]) == list(range(56)), "56 items")

    runners = pd.read_csv(export("--table", "--all", "--tidy", "--columns", "all", season),
                          dtype={"馬コード": str})
    races = pd.read_csv(export("--races", "--tidy", season))
    odds = pd.read_csv(export("--odds", "--all", "--tidy", season))

    check(runners["日付"].nunique() == 6, "six days")
    check(runners["日付"].is_monotonic_increasing, "rows in date order")
    check(not runners.duplicated(KEYS).any(), "the keys name each runner once")
    # Every item is a column, and a number item is read as numbers.
    for _, item in items.iterrows():
        name = item["名前"]
        if item["番号"] < 2:
            continue
        check(name in runners.columns, "item %d (%s) is a column" % (item["番号"], name))
        if name in runners.columns and item["種類"] == "数":
            check(pd.api.types.is_numeric_dtype(runners[name]), "%s is numeric" % name)

    joined = runners.merge(races, on=["日付", "場コード", "場名", "レース"], how="left",
                           validate="many_to_one")
    check(joined["頭数"].notna().all(), "every runner has its race")
    win = odds[odds["券種"] == "単勝"].drop(columns=["券種", "相手馬番"])
    with_odds = runners.merge(win, on=KEYS + ["場名"], validate="one_to_one")
    check(len(with_odds) == len(win) > 0, "the win odds join on the keys")
    check(pd.api.types.is_float_dtype(odds.iloc[:, -1]), "odds are numbers")

print("%d runners, %d races, %d odds" % (len(runners), len(races), len(odds)))
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
